/*
 * Turns each request for a file or folder into a FileDialogQuestion and passes it to Ask, which
 * returns a path or nothing for Cancel. Ask prefers the answerer, shared by the whole program, and
 * opens a toolkit dialog only when none is set. CFileDialog builds its question when constructed
 * and has a path only after DoModal returned IDOK.
 */
#include "ui/file_dialogs.h"

#include "ui/CWnd.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

namespace {

FileDialogAnswerer& Answerer()
{
    static FileDialogAnswerer answerer;
    return answerer;
}

QString ToQt(const std::wstring& text) { return QString::fromStdWString(text); }

// "Data File(*.dat)|*.dat|All|*.*||" -> "Data File(*.dat) (*.dat);;All (*.*)".
QString QtFilter(const std::wstring& filter)
{
    const QStringList parts = ToQt(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The closing "||" splits into empty parts, and the first empty name ends the list. An
        // empty filter gives a single part, so no entry is made.
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        // The toolkit separates patterns by spaces: "*.jpg;*.png" becomes "*.jpg *.png".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

std::optional<std::wstring> Ask(const FileDialogQuestion& question)
{
    if (Answerer())
        return Answerer()(question);
    QString chosen;
    switch (question.kind) {
    case FileDialogQuestion::Kind::Open:
        chosen = QFileDialog::getOpenFileName(nullptr, ToQt(question.title), ToQt(question.fileName),
                                              QtFilter(question.filter));
        break;
    case FileDialogQuestion::Kind::Save: {
        QFileDialog::Options options;
        // The toolkit asks before overwriting by default, so the question has to be switched off
        // when the flag is absent.
        if ((question.flags & OFN_OVERWRITEPROMPT) == 0)
            options |= QFileDialog::DontConfirmOverwrite;
        chosen = QFileDialog::getSaveFileName(nullptr, ToQt(question.title), ToQt(question.fileName),
                                              QtFilter(question.filter), nullptr, options);
        break;
    }
    case FileDialogQuestion::Kind::Folder:
        chosen = QFileDialog::getExistingDirectory(nullptr, ToQt(question.title));
        break;
    }
    // The toolkit reports Cancel as an empty string.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdWString();
}

}  // namespace

void SetFileDialogAnswerer(FileDialogAnswerer answerer) { Answerer() = std::move(answerer); }

CFileDialog::CFileDialog(BOOL open, LPCWSTR default_ext, LPCWSTR file_name, DWORD flags, LPCWSTR filter,
                         CWnd* parent)
{
    m_question.kind = open ? FileDialogQuestion::Kind::Open : FileDialogQuestion::Kind::Save;
    m_question.owner = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    // A std::wstring cannot be made from a null pointer, so null becomes empty text. The strings
    // are copied and need not outlive the constructor.
    m_question.fileName = file_name != nullptr ? file_name : L"";
    m_question.defaultExt = default_ext != nullptr ? default_ext : L"";
    m_question.filter = filter != nullptr ? filter : L"";
    m_question.flags = flags;
}

INT_PTR CFileDialog::DoModal()
{
    const std::optional<std::wstring> chosen = Ask(m_question);
    // An empty path from an answerer counts as Cancel too; the path of an earlier run is then
    // kept.
    if (!chosen || chosen->empty())
        return IDCANCEL;
    // Stored first, because GetFileExt looks at m_path. With the default "txt", "/tmp/report"
    // becomes "/tmp/report.txt", while "/tmp/report.csv" stays.
    m_path = *chosen;
    if (!m_question.defaultExt.empty() && GetFileExt().empty())
        m_path += L"." + m_question.defaultExt;
    return IDOK;
}

std::wstring CFileDialog::GetFileExt() const
{
    const size_t slash = m_path.find_last_of(L"/\\");
    const size_t dot = m_path.rfind(L'.');
    // A dot before the last separator belongs to a folder: in "/data.d/list" the dot is at 5 and
    // the slash at 7, so there is no extension.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return {};
    return m_path.substr(dot + 1);
}

std::optional<std::wstring> BrowseForFolder(HWND owner, const std::wstring& title, UINT flags)
{
    FileDialogQuestion question;
    question.kind = FileDialogQuestion::Kind::Folder;
    question.owner = owner;
    question.flags = flags;
    question.title = title;
    return Ask(question);
}
