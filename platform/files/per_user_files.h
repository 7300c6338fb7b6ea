#pragma once
// Files written below an installed program's folder (one that holds the install rules' marker
// file "installed") or below one that the user cannot write: such a file goes to the same
// relative path under the user's own store, $XDG_CONFIG_HOME/rivozor (~/.config/rivozor), and
// is read from there first, so that nothing is written below an installed program's folder at
// run time, by root neither. An unmarked program folder the user can write (a build tree)
// keeps its files in place, and the store is not looked at. platform::NativePath applies this
// to every path the program names, so the callers stay as they are.
//
// Below such a folder a path is the user's copy when one exists, the program's own entry when
// that exists, and otherwise the user's copy to be made: its folder is made in the store when
// the program folder has that folder. A folder listing (a pattern with '*' or '?') shows the
// program folder's own entries. A file the program ships and then writes would stay where it
// is and the write would fail; the program writes none.

#include <string>

namespace platform {

// $XDG_CONFIG_HOME/rivozor, else $HOME/.config/rivozor (a relative value counts as unset); empty
// when neither names an absolute folder.
std::string PerUserFolder();

// The folder above the program folder, which holds it and its language files, with a trailing
// '/' (empty when the executable's place is unknown); installed: the install rules marked the
// program folder (else it is a build tree or a copy).
struct ProgramTree {
    std::string folder;
    bool installed = false;
};
ProgramTree TheProgramTree();

namespace detail {

// Where a native path (separators '/') is for this user.
std::string PerUserPath(const std::string& native_path);
// The program folder or what the user may do there changed.
void ForgetProgramFolder();

}  // namespace detail

}  // namespace platform
