#include "RefusedStart.h"

#include "IMessageBoxHost.h"
#include "LangKeys.h"
#include "LangText.h"
#include "platform/files/accounts.h"
#include "platform/files/shell_word.h"
#include "platform/files/shown_name.h"

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Fault = platform::OwnFolderFault;

// Characters on a line of the box's path: as many of the widest (CJK) fit a box on a screen 800
// pixels wide. Three such lines under the head, and the reason under them, are the five lines a
// box holds above what to do.
constexpr size_t kPathLine = 48;
constexpr size_t kPathLines = 3;

// What the user can do: the same advice, worded for the line and for the box.
enum class Advice {
    OwnTemporaryFolder,  // another temporary folder, of the user's own
    MakeRoom,            // room made on a full disk, or another temporary folder
    Remove,              // what is in the way removed by the user
    AskAdministrator,    // removed by root, or another temporary folder
    AskOwner,            // removed by its owner or root, or another temporary folder
    Close,               // the user's folder closed to others
};

// A full disk, or a full share of it, as the folder's making found it.
bool Full(const StartRefusal& refusal)
{
    return refusal.fault == Fault::System && (refusal.error == ENOSPC || refusal.error == EDQUOT);
}

// A command offered to paste: the path one word of the shell, whatever it holds.
std::string Command(const std::string& command, const std::string& path)
{
    return command + " " + platform::ShellWord(path);
}

// Only its owner or root may remove what is in the way: the folder that holds it is another's
// with the sticky bit, or the user's own (where another user may have put it).
Advice AdviceFor(const StartRefusal& refusal)
{
    if (Full(refusal))
        return Advice::MakeRoom;
    if (refusal.fault != Fault::InTheWay)
        return Advice::OwnTemporaryFolder;
    const uid_t owner = refusal.found.st_uid;
    // Inside a user namespace that maps only the user, everyone else shows as one number: no one
    // to ask by it.
    if (owner != refusal.user && owner == platform::SystemAccounts().UnmappedOwner())
        return Advice::AskAdministrator;
    if (owner == refusal.user && S_ISDIR(refusal.found.st_mode))
        return Advice::Close;
    if (owner == refusal.user || refusal.user == 0)
        return Advice::Remove;
    return owner == 0 ? Advice::AskAdministrator : Advice::AskOwner;
}

// The temporary folder that holds the one at fault.
std::string TemporaryFolderOf(const StartRefusal& refusal)
{
    if (refusal.place == StartRefusal::Place::ToolkitFolder)
        return refusal.folder;
    const std::string::size_type slash = refusal.folder.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : refusal.folder.substr(0, slash);
}

std::string LineAdvice(const StartRefusal& refusal)
{
    const std::string own_folder = "start Rivozor with TMPDIR set to a folder of your own";
    switch (AdviceFor(refusal)) {
    case Advice::OwnTemporaryFolder:
        return own_folder + " that only you can change";
    case Advice::MakeRoom:
        return "make room on the disk of " + TemporaryFolderOf(refusal) + ", or " + own_folder + " on another disk";
    case Advice::Remove:
        return "remove it and start Rivozor again";
    case Advice::AskAdministrator:
        return "ask the administrator to remove it, or " + own_folder;
    case Advice::AskOwner:
        return "ask user " + std::to_string(refusal.found.st_uid) + " or the administrator to remove it, or " +
               own_folder;
    case Advice::Close:
        return "close it to others (" + Command("chmod 700", refusal.folder) + ") or remove it, and start Rivozor again";
    }
    return {};
}

std::wstring BoxAdvice(const StartRefusal& refusal)
{
    switch (AdviceFor(refusal)) {
    case Advice::OwnTemporaryFolder: return GetLangText(IDS_START_DO_OWN_TMPDIR);
    case Advice::MakeRoom: return GetLangText(IDS_START_DO_MAKE_ROOM);
    case Advice::Remove: return GetLangText(IDS_START_DO_REMOVE);
    case Advice::AskAdministrator: return GetLangText(IDS_START_DO_ASK_ADMIN);
    case Advice::AskOwner:
        return ReplaceLangArg1(GetLangText(IDS_START_DO_ASK_USER), std::to_wstring(refusal.found.st_uid));
    case Advice::Close: return GetLangText(IDS_START_DO_CLOSE);
    }
    return {};
}

std::wstring BoxWhy(const StartRefusal& refusal)
{
    if (Full(refusal))
        return GetLangText(IDS_START_WHY_FULL);
    switch (refusal.fault) {
    case Fault::Above:
        return GetLangText(IDS_START_WHY_ABOVE);
    case Fault::InTheWay:
        break;
    case Fault::None:
    case Fault::System:
        return ReplaceLangArg1(GetLangText(IDS_START_WHY_SYSTEM), platform::ShownNameText(refusal.why));
    }
    const struct stat& found = refusal.found;
    if (S_ISLNK(found.st_mode))
        return GetLangText(IDS_START_WHY_LINK);
    if (!S_ISDIR(found.st_mode))
        return GetLangText(IDS_START_WHY_NOT_FOLDER);
    if (found.st_uid != refusal.user)
        return ReplaceLangArg1(GetLangText(IDS_START_WHY_OTHER_USER), std::to_wstring(found.st_uid));
    wchar_t mode[8];
    std::swprintf(mode, std::size(mode), L"%04o", static_cast<unsigned>(found.st_mode & 07777));
    return ReplaceLangArg1(GetLangText(IDS_START_WHY_MODE), mode);
}

}  // namespace

std::string RefusedStartLine(const StartRefusal& refusal)
{
    const std::string what = refusal.place == StartRefusal::Place::LockFolder
                                 ? "cannot keep the running-copy lock in "
                                 : "cannot make a runtime folder for the toolkit in ";
    // The folders named, in the advice and in the reason too, are shown as every name is: a
    // command's word is already shown as itself.
    return platform::ShownName("rivozor: " + what + refusal.folder + ": " + refusal.why + ": " + LineAdvice(refusal));
}

void SayRefusedStart(const StartRefusal& refusal)
{
    std::fprintf(stderr, "%s\n", RefusedStartLine(refusal).c_str());
    std::fflush(stderr);
}

void ShowRefusedStart(const StartRefusal& refusal)
{
    vudo::IMessageBoxHost* host = vudo::GetMessageBoxHost();
    if (host == nullptr)
        return;
    const std::wstring& head =
        refusal.place == StartRefusal::Place::LockFolder ? IDS_START_LOCK_FOLDER : IDS_START_TOOLKIT_FOLDER;
    // On lines of its own, as the user may have to find it, broken where a box of the smallest
    // screen holds each line whole; a path longer than a few such lines is shortened in its
    // middle. Why and what to do follow it whole.
    const std::vector<std::wstring> lines = {
        GetLangText(head), platform::ShownNameLines(refusal.folder, kPathLine, kPathLines), BoxWhy(refusal)};
    host->ShowLinesMessage(nullptr, lines, [](size_t) { return std::wstring(); }, 0, BoxAdvice(refusal));
}
