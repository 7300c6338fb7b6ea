#include "RefusedStart.h"

#include "IMessageBoxHost.h"
#include "LangKeys.h"
#include "LangText.h"
#include "platform/files/path_names.h"
#include "platform/files/shell_word.h"
#include "platform/files/shown_name.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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
    FreeQuota,           // room made within the user's disk quota, or another temporary folder
    Remove,              // what is in the way removed by the user
    AskAdministrator,    // removed by root, or another temporary folder
    AskOwner,            // removed by its owner or root, or another temporary folder
    Close,               // the user's folder closed to others
    SetMode,             // the user's folder given mode 0700
    CloseToGroup,        // a folder above closed to its group, whose members cannot all be read
    RemoveOpen,          // the user's folder, which others could write, removed with what they put in it
    TmpdirInTmp,         // TMPDIR unset, or a folder of the user's own in /tmp
    OwnRights,           // the user's lock file made the user's to read and write again
    StartAgain,          // a start again, the administrator told if it is refused again
};

// A full disk as the folder's making found it.
bool Full(const StartRefusal& refusal) { return refusal.fault == Fault::System && refusal.error == ENOSPC; }

// The user's disk quota used up: the disk itself may have room, for others' files.
bool OverQuota(const StartRefusal& refusal) { return refusal.fault == Fault::System && refusal.error == EDQUOT; }

// Who else is in a group that may write a folder above cannot be read here.
bool GroupUnseen(const StartRefusal& refusal)
{
    return refusal.unread == platform::Unread::AccountNotInFiles || refusal.unread == platform::Unread::UnlistedSource;
}

// The user's own folder at the name, with a mode other than 0700: what others may have put in it
// goes with it; `chmod 700` leaves a folder's set-user-id and set-group-id bits, so a mode that
// has them is given whole.
Advice FolderModeAdvice(mode_t mode)
{
    if ((mode & (S_IWGRP | S_IWOTH)) != 0)
        return Advice::RemoveOpen;
    if (platform::FolderModeFault(mode) == platform::ModeFault::Open && (mode & 07000) == 0)
        return Advice::Close;
    return Advice::SetMode;
}

// The command that gives a folder mode 0700, special bits off.
std::string ModeCommand(mode_t mode) { return (mode & 07000) != 0 ? "chmod 00700" : "chmod 700"; }

// A command's words, which are ASCII, for a box.
std::wstring Widened(const std::string& words) { return {words.begin(), words.end()}; }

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
    if (OverQuota(refusal))
        return Advice::FreeQuota;
    // The lock file in a folder of the user's alone, which the user may mend: what else keeps it
    // from being taken (the system's resources, a fault of the disk, files renamed in its folder)
    // may pass.
    if (refusal.place == StartRefusal::Place::LockFile && refusal.fault == Fault::System)
        return refusal.error == EACCES ? Advice::OwnRights : Advice::StartAgain;
    // Inside a user namespace only the system's own folders on the way to /tmp are taken for
    // root's when their owner is unmapped.
    if (refusal.fault == Fault::Above && refusal.owner_unknown)
        return Advice::TmpdirInTmp;
    if (refusal.fault == Fault::Above && GroupUnseen(refusal))
        return Advice::CloseToGroup;
    if (refusal.fault != Fault::InTheWay)
        return Advice::OwnTemporaryFolder;
    // In a folder of the user's alone, whoever put it there.
    if (refusal.place == StartRefusal::Place::LockFile || refusal.place == StartRefusal::Place::Socket)
        return Advice::Remove;
    const uid_t owner = refusal.found.st_uid;
    // Inside a user namespace that maps only the user, everyone else shows as one number: no one
    // to ask by it.
    if (refusal.owner_unknown)
        return Advice::AskAdministrator;
    if (owner == refusal.user && S_ISDIR(refusal.found.st_mode))
        return FolderModeAdvice(refusal.found.st_mode);
    if (owner == refusal.user || refusal.user == 0)
        return Advice::Remove;
    return owner == 0 ? Advice::AskAdministrator : Advice::AskOwner;
}

// The temporary folder that holds the one at fault.
std::string TemporaryFolderOf(const StartRefusal& refusal)
{
    if (refusal.place == StartRefusal::Place::ToolkitFolder)
        return refusal.folder;
    return platform::HolderOf(refusal.folder);
}

std::string LineAdvice(const StartRefusal& refusal)
{
    const std::string own_folder = "start Rivozor with TMPDIR set to a folder of your own";
    switch (AdviceFor(refusal)) {
    case Advice::OwnTemporaryFolder:
        return own_folder + " that only you can change";
    case Advice::MakeRoom:
        return "make room on the disk of " + platform::ShownName(TemporaryFolderOf(refusal)) + ", or " + own_folder +
               " on another disk";
    case Advice::FreeQuota:
        return "make room within your disk quota on the disk of " + platform::ShownName(TemporaryFolderOf(refusal)) +
               " (remove files of yours there, or ask the administrator for a larger quota), or " + own_folder +
               " on another disk";
    case Advice::Remove:
        return "remove it and start Rivozor again";
    case Advice::AskAdministrator:
        return "ask the administrator to remove it, or " + own_folder;
    case Advice::AskOwner:
        return "ask user " + std::to_string(refusal.found.st_uid) + " or the administrator to remove it, or " +
               own_folder;
    case Advice::Close:
        return "close it to others (" + Command("chmod 700", refusal.folder) + ") or remove it, and start Rivozor again";
    case Advice::SetMode:
        return "give it mode 0700 (" + Command(ModeCommand(refusal.found.st_mode), refusal.folder) +
               ") or remove it, and start Rivozor again";
    case Advice::CloseToGroup:
        return "close the folder " + platform::ShownName(refusal.above) + " to its group (" +
               Command("chmod g-w", refusal.above) + "), or " + own_folder + " of mode 0700 that is not inside it";
    case Advice::RemoveOpen:
        return "remove it with all it holds, as another user may have put something in it, and start Rivozor again";
    case Advice::TmpdirInTmp:
        return "start Rivozor with TMPDIR unset, or set to a folder of your own in /tmp";
    case Advice::OwnRights:
        return "make it readable and writable by you (" + Command("chmod 600", refusal.folder) +
               ") and start Rivozor again";
    case Advice::StartAgain:
        return "start Rivozor again, and if it is refused again, show this to the administrator";
    }
    return {};
}

std::wstring BoxAdvice(const StartRefusal& refusal)
{
    switch (AdviceFor(refusal)) {
    case Advice::OwnTemporaryFolder: return GetLangText(IDS_START_DO_OWN_TMPDIR);
    case Advice::MakeRoom: return GetLangText(IDS_START_DO_MAKE_ROOM);
    case Advice::FreeQuota: return GetLangText(IDS_START_DO_FREE_QUOTA);
    case Advice::Remove: return GetLangText(IDS_START_DO_REMOVE);
    case Advice::AskAdministrator: return GetLangText(IDS_START_DO_ASK_ADMIN);
    case Advice::AskOwner:
        return ReplaceLangArg1(GetLangText(IDS_START_DO_ASK_USER), std::to_wstring(refusal.found.st_uid));
    case Advice::Close: return GetLangText(IDS_START_DO_CLOSE);
    case Advice::SetMode:
        return ReplaceLangArg1(GetLangText(IDS_START_DO_MODE),
                               Widened(ModeCommand(refusal.found.st_mode)));
    case Advice::CloseToGroup: return GetLangText(IDS_START_DO_CLOSE_TO_GROUP);
    case Advice::RemoveOpen: return GetLangText(IDS_START_DO_REMOVE_OPEN);
    case Advice::TmpdirInTmp: return GetLangText(IDS_START_DO_TMPDIR_IN_TMP);
    case Advice::OwnRights: return GetLangText(IDS_START_DO_OWN_RIGHTS);
    case Advice::StartAgain: return GetLangText(IDS_START_DO_AGAIN);
    }
    return {};
}

// What the place holds when all is well, and the words for a file of another kind there.
struct Kept {
    mode_t type;
    const std::wstring& other_kind;
};

Kept KeptAt(StartRefusal::Place place)
{
    switch (place) {
    case StartRefusal::Place::LockFile: return {S_IFREG, IDS_START_WHY_NOT_FILE};
    case StartRefusal::Place::Socket: return {S_IFSOCK, IDS_START_WHY_NOT_SOCKET};
    case StartRefusal::Place::LockFolder:
    case StartRefusal::Place::ToolkitFolder: break;
    }
    return {S_IFDIR, IDS_START_WHY_NOT_FOLDER};
}

// Who else may change the folder above is not known: which folder, and what could not be read.
std::wstring UnreadWhy(const StartRefusal& refusal)
{
    const std::wstring folder = platform::ShownNameText(refusal.above, kPathLine);
    const std::wstring system = platform::ShownNameText(std::strerror(refusal.error));
    switch (refusal.unread) {
    case platform::Unread::GroupMembers:
        return ReplaceLangArg2(ReplaceLangArg1(GetLangText(IDS_START_WHY_ABOVE_MEMBERS), folder), system);
    case platform::Unread::AccessList:
        return ReplaceLangArg2(ReplaceLangArg1(GetLangText(IDS_START_WHY_ABOVE_LIST), folder), system);
    case platform::Unread::AccountNotInFiles:
        return ReplaceLangArg1(GetLangText(IDS_START_WHY_ABOVE_NOT_IN_FILES), folder);
    case platform::Unread::UnlistedSource:
        return ReplaceLangArg2(ReplaceLangArg1(GetLangText(IDS_START_WHY_ABOVE_UNLISTED), folder),
                               platform::ShownNameText(refusal.source));
    case platform::Unread::ListKind:
    case platform::Unread::Nothing:
        break;
    }
    return ReplaceLangArg1(GetLangText(IDS_START_WHY_ABOVE_LIST_KIND), folder);
}

// What is wrong with the mode of the user's own folder.
const std::wstring& ModeWhy(mode_t mode)
{
    switch (platform::FolderModeFault(mode)) {
    case platform::ModeFault::NotUsers: return IDS_START_WHY_MODE_NOT_USERS;
    case platform::ModeFault::SpecialBits: return IDS_START_WHY_MODE_SPECIAL;
    case platform::ModeFault::Open:
    case platform::ModeFault::None: break;
    }
    return IDS_START_WHY_MODE;
}

std::wstring BoxWhy(const StartRefusal& refusal)
{
    if (Full(refusal))
        return GetLangText(IDS_START_WHY_FULL);
    if (OverQuota(refusal))
        return GetLangText(IDS_START_WHY_QUOTA);
    if (refusal.changing)
        return GetLangText(IDS_START_WHY_CHANGING);
    switch (refusal.fault) {
    case Fault::Above:
        if (refusal.unread != platform::Unread::Nothing)
            return UnreadWhy(refusal);
        return GetLangText(refusal.owner_unknown ? IDS_START_WHY_ABOVE_OUTSIDE : IDS_START_WHY_ABOVE);
    case Fault::InTheWay:
        break;
    case Fault::None:
    case Fault::System:
        return ReplaceLangArg1(GetLangText(IDS_START_WHY_SYSTEM), platform::ShownNameText(refusal.why));
    }
    const struct stat& found = refusal.found;
    if (S_ISLNK(found.st_mode))
        return GetLangText(IDS_START_WHY_LINK);
    if (const Kept kept = KeptAt(refusal.place); (found.st_mode & S_IFMT) != kept.type)
        return GetLangText(kept.other_kind);
    if (found.st_uid != refusal.user && refusal.owner_unknown)
        return GetLangText(IDS_START_WHY_OUTSIDE_USER);
    if (found.st_uid != refusal.user)
        return ReplaceLangArg1(GetLangText(IDS_START_WHY_OTHER_USER), std::to_wstring(found.st_uid));
    wchar_t mode[8];
    std::swprintf(mode, std::size(mode), L"%04o", static_cast<unsigned>(found.st_mode & 07777));
    return ReplaceLangArg1(GetLangText(ModeWhy(found.st_mode)), mode);
}

// What cannot be done, up to the path.
std::string LineHead(StartRefusal::Place place)
{
    switch (place) {
    case StartRefusal::Place::LockFolder: return "cannot keep the running-copy lock in ";
    case StartRefusal::Place::ToolkitFolder: return "cannot make a runtime folder for the toolkit in ";
    case StartRefusal::Place::LockFile: return "cannot use the running-copy lock ";
    case StartRefusal::Place::Socket: return "cannot use the socket for a second start ";
    }
    return {};
}

const std::wstring& BoxHead(StartRefusal::Place place)
{
    switch (place) {
    case StartRefusal::Place::LockFolder: return IDS_START_LOCK_FOLDER;
    case StartRefusal::Place::ToolkitFolder: return IDS_START_TOOLKIT_FOLDER;
    case StartRefusal::Place::LockFile: return IDS_START_LOCK_FILE;
    case StartRefusal::Place::Socket: return IDS_START_SOCKET;
    }
    return IDS_START_LOCK_FOLDER;
}

}  // namespace

std::string RefusedStartLine(const StartRefusal& refusal)
{
    const std::string what = LineHead(refusal.place);
    // The folders named, in the reason and the advice too, are shown as every name is; the reason
    // names them as they are. A command's word is to be pasted as it is, and shows as itself.
    return "rivozor: " + what + platform::ShownName(refusal.folder) + ": " + platform::ShownName(refusal.why) + ": " +
           LineAdvice(refusal);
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
    const std::wstring& head = BoxHead(refusal.place);
    // On lines of its own, as the user may have to find it, broken where a box of the smallest
    // screen holds each line whole; a path longer than a few such lines is shortened in its
    // middle. Why and what to do follow it whole.
    const std::vector<std::wstring> lines = {
        GetLangText(head), platform::ShownNameLines(refusal.folder, kPathLine, kPathLines), BoxWhy(refusal)};
    host->ShowLinesMessage(nullptr, lines, [](size_t) { return std::wstring(); }, 0, BoxAdvice(refusal));
}
