#pragma once
// The open and save file dialogs (CFileDialog) and the folder chooser (BrowseForFolder) over
// the toolkit's own dialogs. Tests answer them through SetFileDialogAnswerer instead, so no
// dialog opens.

#include "ui/messages.h"

#include <functional>
#include <optional>
#include <string>

class CWnd;

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_EDITBOX = 0x0010;
constexpr UINT BIF_BROWSEINCLUDEURLS = 0x0080;

// What a dialog would ask: for a file to open or to save, or for a folder.
struct FileDialogQuestion {
    enum class Kind { Open, Save, Folder } kind = Kind::Open;
    HWND owner = nullptr;
    std::wstring fileName;    // proposed name
    std::wstring defaultExt;  // appended by the dialog to a name without one; empty: none
    std::wstring filter;      // "Text|*.txt|All|*.*||"
    DWORD flags = 0;
    std::wstring title;
};

// Answers every dialog with a path, or nullopt for Cancel; an empty function restores the
// real dialogs.
using FileDialogAnswerer = std::function<std::optional<std::wstring>(const FileDialogQuestion&)>;
void SetFileDialogAnswerer(FileDialogAnswerer answerer);

class CFileDialog {
public:
    CFileDialog(BOOL open, LPCWSTR default_ext, LPCWSTR file_name, DWORD flags, LPCWSTR filter, CWnd* parent);

    // IDOK with a path chosen, IDCANCEL otherwise. A save dialog with OFN_OVERWRITEPROMPT asks
    // before an existing file is chosen.
    INT_PTR DoModal();
    std::wstring GetPathName() const { return m_path; }
    // The chosen name's extension without the dot; empty when it has none.
    std::wstring GetFileExt() const;

private:
    FileDialogQuestion m_question;
    std::wstring m_path;
};

// The chosen folder, or nullopt when the operator chose none.
std::optional<std::wstring> BrowseForFolder(HWND owner, const std::wstring& title, UINT flags);
