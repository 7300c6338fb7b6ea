#pragma once

// The program's settings file, RivozorCfg/Rivozor.ini beside the executable: lines of
// "Name=Value"; blank lines, lines starting with ';' or '#' and section lines ("[...]") are
// skipped, white space around names and values is dropped. A setting that is missing, empty or
// unreadable gives the caller's default; a path that is no regular file is reported. The file
// is read on every call: settings are few and read rarely, and a changed file counts at once.

#include <string>

std::string ReadRivozorSetting(const std::string& name, const std::string& fallback);

// The file's path as the file system takes it.
std::string RivozorSettingsPath();

// The file that ReadRivozorSetting reads; an empty path restores the default. For tests.
void SetRivozorSettingsFile(const std::string& path);
