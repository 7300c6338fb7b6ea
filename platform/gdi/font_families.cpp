#include "fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace {

struct FaceKind {
    std::initializer_list<const char*> faces;       // lower case
    std::initializer_list<const char*> installed;   // families that serve them, best first
};

// Faces the program names, by the kind of family that stands in for them here.
const FaceKind kKinds[] = {
    {{"simsun", "nsimsun", "\xe5\xae\x8b\xe4\xbd\x93", "mingliu", "pmingliu", "ms mincho", "batang"},
     {"Noto Serif CJK SC", "Noto Sans CJK SC", "DejaVu Serif"}},
    {{"microsoft yahei", "\xe5\xbe\xae\xe8\xbd\xaf\xe9\x9b\x85\xe9\xbb\x91", "simhei", "\xe9\xbb\x91\xe4\xbd\x93",
      "microsoft jhenghei", "arial unicode ms", "ms gothic", "meiryo", "malgun gothic", "gulim"},
     {"Noto Sans CJK SC", "DejaVu Sans"}},
    {{"times new roman", "times", "georgia", "serif"}, {"DejaVu Serif", "Liberation Serif", "Noto Serif CJK SC"}},
    {{"courier new", "courier", "consolas", "lucida console", "monospace"}, {"DejaVu Sans Mono", "Liberation Mono"}},
};
const std::initializer_list<const char*> kSansSerif = {"DejaVu Sans", "Liberation Sans", "Noto Sans CJK SC"};

// The font database needs the toolkit's application object; without one no family is known.
bool HaveDatabase() { return QGuiApplication::instance() != nullptr; }

bool Installed(const QString& family)
{
    return HaveDatabase() && QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

}  // namespace

namespace platform {

bool FontFamilyExists(const std::wstring& face)
{
    return !face.empty() && Installed(QString::fromStdWString(face));
}

std::wstring FontFamilyFor(const std::wstring& face)
{
    const QString asked = QString::fromStdWString(face);
    if (!HaveDatabase() || Installed(asked))
        return face;
    const QByteArray key = asked.toLower().toUtf8();
    std::initializer_list<const char*> candidates = kSansSerif;
    for (const FaceKind& kind : kKinds) {
        for (const char* known : kind.faces) {
            if (key == known)
                candidates = kind.installed;
        }
    }
    for (const char* candidate : candidates) {
        if (Installed(QString::fromUtf8(candidate)))
            return QString::fromUtf8(candidate).toStdWString();
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toStdWString();
}

}  // namespace platform
