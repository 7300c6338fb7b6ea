#include "fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

namespace {

// Families that draw Chinese in simplified forms, by kind. Left to the font configuration, the
// CJK characters a Latin family lacks would take the first CJK family it lists, whose forms may
// be Japanese ones, and whose style may be another than the Latin's: a Chinese system draws the
// Chinese of a serif face in a Song face, of a sans-serif face in a sans-serif one.
const std::initializer_list<const char*> kSerifCjk = {"Noto Serif CJK SC", "Noto Sans CJK SC"};
const std::initializer_list<const char*> kSansCjk = {"Noto Sans CJK SC"};

struct FaceKind {
    std::initializer_list<const char*> faces;      // lower case
    std::initializer_list<const char*> installed;  // families that serve them, best first
    std::initializer_list<const char*> cjk;        // for the Chinese of those that lack it, best first
};

// Families drawn to the same widths and heights as a face the program names: a text set in
// one takes the room it took in the other.
struct MetricTwin {
    const char* face;  // lower case
    const char* family;
};
const MetricTwin kTwins[] = {
    {"calibri", "Carlito"},
    {"arial", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
};

// Faces the program names, by the kind of family that stands in for them here where they have
// no twin.
const FaceKind kKinds[] = {
    {{"simsun", "nsimsun", "\xe5\xae\x8b\xe4\xbd\x93", "mingliu", "pmingliu", "ms mincho", "batang"},
     {"Noto Serif CJK SC", "Noto Sans CJK SC", "DejaVu Serif"},
     kSerifCjk},
    {{"microsoft yahei", "\xe5\xbe\xae\xe8\xbd\xaf\xe9\x9b\x85\xe9\xbb\x91", "simhei", "\xe9\xbb\x91\xe4\xbd\x93",
      "microsoft jhenghei", "arial unicode ms", "ms gothic", "meiryo", "malgun gothic", "gulim"},
     {"Noto Sans CJK SC", "DejaVu Sans"},
     kSansCjk},
    {{"times new roman", "times", "georgia", "serif"},
     {"DejaVu Serif", "Liberation Serif", "Noto Serif CJK SC"},
     kSerifCjk},
    {{"courier new", "courier", "consolas", "lucida console", "monospace"},
     {"DejaVu Sans Mono", "Liberation Mono"},
     kSansCjk},
};
const FaceKind kSansSerif = {{}, {"DejaVu Sans", "Liberation Sans", "Noto Sans CJK SC"}, kSansCjk};

bool Names(const char* listed, const QByteArray& key) { return QByteArray(listed).toLower() == key; }

// The kind whose faces or families name this face or family (lower case); null for none.
const FaceKind* KindNaming(const QByteArray& key)
{
    for (const FaceKind& kind : kKinds) {
        for (const std::initializer_list<const char*>& names : {kind.faces, kind.installed}) {
            for (const char* name : names) {
                if (Names(name, key))
                    return &kind;
            }
        }
    }
    return nullptr;
}

QByteArray Key(const std::wstring& face) { return QString::fromStdWString(face).toLower().toUtf8(); }

// The font database needs the toolkit's application object; without one no family is known.
bool HaveDatabase() { return QGuiApplication::instance() != nullptr; }

bool Installed(const std::wstring& family)
{
    return HaveDatabase() &&
           QFontDatabase::families().contains(QString::fromStdWString(family), Qt::CaseInsensitive);
}

std::wstring Wide(const char* utf8) { return QString::fromUtf8(utf8).toStdWString(); }

const char* TwinOf(const QByteArray& key)
{
    for (const MetricTwin& twin : kTwins) {
        if (key == twin.face)
            return twin.family;
    }
    return nullptr;
}

}  // namespace

namespace platform {

bool FontFamilyExists(const std::wstring& face)
{
    if (face.empty())
        return false;
    const char* twin = TwinOf(Key(face));
    return Installed(face) || (twin != nullptr && Installed(Wide(twin)));
}

std::wstring FontFamilyAmong(const std::wstring& face, const std::function<bool(const std::wstring&)>& installed)
{
    if (installed(face))
        return face;
    const QByteArray key = Key(face);
    if (const char* twin = TwinOf(key); twin != nullptr && installed(Wide(twin)))
        return Wide(twin);
    std::initializer_list<const char*> candidates = kSansSerif.installed;
    for (const FaceKind& kind : kKinds) {
        for (const char* known : kind.faces) {
            if (key == known)
                candidates = kind.installed;
        }
    }
    for (const char* candidate : candidates) {
        if (installed(Wide(candidate)))
            return Wide(candidate);
    }
    return {};
}

std::wstring CjkFamilyAmong(const std::wstring& face, const std::wstring& family,
                            const std::function<bool(const std::wstring&)>& installed)
{
    if (QString::fromStdWString(family).contains(QStringLiteral("CJK"), Qt::CaseInsensitive))
        return {};
    // The face tells its kind where the program names it; a family it does not know (one
    // installed under the face's own name) by the family that draws it.
    const FaceKind* kind = KindNaming(Key(face));
    if (kind == nullptr)
        kind = KindNaming(Key(family));
    for (const char* cjk : (kind != nullptr ? kind : &kSansSerif)->cjk) {
        if (installed(Wide(cjk)))
            return Wide(cjk);
    }
    return {};
}

std::vector<std::wstring> FontFamiliesFor(const std::wstring& face)
{
    std::vector<std::wstring> families{FontFamilyFor(face)};
    if (const std::wstring cjk = CjkFamilyAmong(face, families.front(), &Installed); !cjk.empty())
        families.push_back(cjk);
    return families;
}

std::wstring FontFamilyFor(const std::wstring& face)
{
    if (!HaveDatabase())
        return face;
    const std::wstring family = FontFamilyAmong(face, &Installed);
    return family.empty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toStdWString() : family;
}

}  // namespace platform
