#pragma once
// The words of a file that could not be saved, as the user reads them in the box or balloon:
// what could not be saved, the file's name, and the reason, one a line. A name longer than 80
// characters is shortened in the middle, so that the box shows where it is and what it is.
// And the obstacles a writer of a file the user chose meets, each with its reason.

#include "LangText.h"
#include "textkeys/LangKeys.h"
#include "platform/files/shown_name.h"
#include "platform/text/codepage.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace pagetest {

inline std::wstring UnsavedWords(const std::wstring& headline_key, const std::string& path, const std::wstring& reason)
{
    return GetLangText(headline_key) + L"\n" + platform::ShownNameText(path, 80) + L"\n" + reason;
}

// The reasons met in the temporary folder where the file was assembled, which name that folder.
inline std::wstring TemporaryFolderFull(const std::string& folder)
{
    return FormatLangText(IDS_SAVE_TEMPORARY_NO_SPACE, platform::ShownNameText(folder, 48));
}
inline std::wstring TemporaryFolderLocked(const std::string& folder)
{
    return FormatLangText(IDS_SAVE_TEMPORARY_NOT_PERMITTED, platform::ShownNameText(folder, 48));
}

// The reason of any other failure, in the system's own words.
inline std::wstring SystemReason(int error)
{
    return FormatLangText(IDS_SAVE_SYSTEM_REASON, platform::DecodeCodePage(CP_ACP, std::strerror(error)));
}

enum class SaveObstacle {
    FullDisk,       // the folder's disk is full
    ReadOnlyDisk,   // the folder's disk is mounted read-only
    MissingFolder,  // the chosen folder is not there
    LockedFolder,   // the user may not write the folder
    LockedFile,     // the user may not write the earlier file
};

struct SaveObstacleRow {
    const char* name;  // also the photograph's
    SaveObstacle obstacle;
    std::function<std::wstring()> reason;  // in the language of the moment
};

inline const std::vector<SaveObstacleRow>& SaveObstacles()
{
    static const std::vector<SaveObstacleRow> rows = {
        {"full-disk", SaveObstacle::FullDisk, [] { return GetLangText(IDS_SAVE_NO_SPACE); }},
        {"read-only-disk", SaveObstacle::ReadOnlyDisk, [] { return GetLangText(IDS_SAVE_READ_ONLY); }},
        {"missing-folder", SaveObstacle::MissingFolder, [] { return SystemReason(ENOENT); }},
        {"folder-not-writable", SaveObstacle::LockedFolder, [] { return GetLangText(IDS_SAVE_NOT_PERMITTED); }},
        {"file-not-writable", SaveObstacle::LockedFile, [] { return GetLangText(IDS_SAVE_NOT_PERMITTED); }},
    };
    return rows;
}

// A disk of its own is laid in a mount namespace, which needs root.
inline bool OnADisk(SaveObstacle obstacle)
{
    return obstacle == SaveObstacle::FullDisk || obstacle == SaveObstacle::ReadOnlyDisk;
}

}  // namespace pagetest
