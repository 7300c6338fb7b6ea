#pragma once
// A file the program was to save and could not (an export, a backup, the language choice): the
// user hears which file and why in the chosen language, the system's reason in plain words
// where there are some (no room, the user's disk quota used up, no permission, a read-only
// disk) and in its own otherwise.

#include <string>

// The headline's text, the file's name (shortened in the middle when long) and the reason, one
// a line, for a box or a balloon; also one line on standard error, "rivozor: cannot save
// <file>: <the system's words>". error is the errno of the failure. When it was met in the
// temporary folder where the file was assembled, the reason names that folder (and so does
// the line, before the system's words), as it is that folder's disk that wants room.
std::wstring TellUnsavedFile(const std::wstring& headline_key, const std::string& native_path, int error,
                             const std::string& temporary_folder = {});
