#pragma once
// A start refused for want of a folder of the user's alone (the running-copy lock's, or one for
// the toolkit's own files), or of the user's own lock file and socket in it, before the toolkit
// starts; or, once it has, for a lock that cannot be taken. A start from the menu shows nothing
// unless told in a box; a start from a terminal may have no display at all. So it is told in one
// line on standard error first, then, where a display answers, in a box in the run's language
// (which needs the process set-up); both say why and what the user can do about it.

#include "platform/files/own_folder.h"

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

struct StartRefusal {
    enum class Place {
        LockFolder,     // folder: the lock's, rivozor-<uid> in the temporary folder
        ToolkitFolder,  // folder: the temporary folder, where a runtime folder for the toolkit is made
        LockFile,       // folder: the lock file in the lock's folder, not the user's own or not to be taken
        Socket,         // folder: the socket beside the lock, where a second start asks the first
    };
    Place place = Place::LockFolder;
    std::string folder;
    std::string why;  // in a few English words, naming what is at fault (a folder as it is)
    platform::OwnFolderFault fault = platform::OwnFolderFault::System;
    struct stat found {};  // InTheWay: what is at the folder's name
    uid_t user = 0;        // who starts: what they may remove themselves
    int error = 0;         // System, or Above with unread: the system's number for why (ENOSPC: the disk
                           // is full; EDQUOT: the user's disk quota is)
    // The owner at fault is one that this user namespace does not map: nobody to name or ask.
    bool owner_unknown = false;
    // Above: who else may change the folder `above` on the way is not known, as what should tell
    // (its group's records, its access list) could not be read.
    platform::Unread unread = platform::Unread::Nothing;
    std::string above = {};
    // LockFile, System: other files took the lock's name each time it was locked (something
    // renames files in its folder).
    bool changing = false;
    // Above, UnlistedSource: the name service's source that need not list its users.
    std::string source = {};
};

// The line for standard error, with "rivozor: " and without its end.
std::string RefusedStartLine(const StartRefusal& refusal);
void SayRefusedStart(const StartRefusal& refusal);

// The box, with the process set-up done; its OK ends it.
void ShowRefusedStart(const StartRefusal& refusal);
