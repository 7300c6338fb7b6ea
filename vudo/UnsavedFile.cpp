#include "UnsavedFile.h"

#include "LangText.h"

#include "platform/files/shown_name.h"
#include "platform/text/codepage.h"
#include "textkeys/LangKeys.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A name longer than this is shortened in the middle: its folder's start and its own end say
// where it is and what it is, and a box or a balloon keeps it on a line or two. Standard error
// has a terminal's lines, which wrap.
constexpr size_t kLongestShownName = 80;
constexpr size_t kLongestPrintedName = 255;
constexpr size_t kLongestShownFolder = 48;

std::wstring Reason(int error)
{
    switch (error) {
    case ENOSPC: return GetLangText(IDS_SAVE_NO_SPACE);
    // The disk may have room while the user's share of it has none.
    case EDQUOT: return GetLangText(IDS_SAVE_QUOTA_FULL);
    case EACCES:
    case EPERM: return GetLangText(IDS_SAVE_NOT_PERMITTED);
    case EROFS: return GetLangText(IDS_SAVE_READ_ONLY);
    default: return FormatLangText(IDS_SAVE_SYSTEM_REASON, platform::DecodeCodePage(CP_ACP, std::strerror(error)));
    }
}

// The reason, met in the temporary folder where the file was assembled, worded as the file's
// own: that folder's disk wants room, or the folder refuses it. The folder shares the reason's
// line, so it is shortened sooner than the file's name.
std::wstring TemporaryFolderReason(int error, const std::string& folder)
{
    const std::wstring shown = platform::ShownNameText(folder, kLongestShownFolder);
    switch (error) {
    case ENOSPC: return FormatLangText(IDS_SAVE_TEMPORARY_NO_SPACE, shown);
    case EDQUOT: return FormatLangText(IDS_SAVE_TEMPORARY_QUOTA_FULL, shown);
    case EACCES:
    case EPERM: return FormatLangText(IDS_SAVE_TEMPORARY_NOT_PERMITTED, shown);
    case EROFS: return FormatLangText(IDS_SAVE_TEMPORARY_READ_ONLY, shown);
    default:
        return FormatLangText2(IDS_SAVE_TEMPORARY_REFUSED, shown, platform::DecodeCodePage(CP_ACP, std::strerror(error)));
    }
}

}  // namespace

std::wstring TellUnsavedFile(const std::wstring& headline_key, const std::string& native_path, int error,
                             const std::string& temporary_folder)
{
    if (error == 0)
        error = EIO;
    const std::string where = temporary_folder.empty() ? std::string()
                                                       : "in the temporary folder " +
                                                             platform::ShownName(temporary_folder, kLongestPrintedName) +
                                                             ": ";
    std::fprintf(stderr, "rivozor: cannot save %s: %s%s\n", platform::ShownName(native_path, kLongestPrintedName).c_str(),
                 where.c_str(), std::strerror(error));
    return GetLangText(headline_key) + L"\n" + platform::ShownNameText(native_path, kLongestShownName) + L"\n" +
           (temporary_folder.empty() ? Reason(error) : TemporaryFolderReason(error, temporary_folder));
}
