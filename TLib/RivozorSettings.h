#pragma once

// The program's settings file, RivozorCfg/Rivozor.ini beside the executable: lines of
// "Name=Value"; blank lines, lines starting with ';' or '#' and section lines ("[...]") are
// skipped, white space around names and values is dropped; a value keeps at most 259
// characters (a longer one is reported). A setting that is missing, empty or unreadable gives
// the caller's default; a path that is no regular file is reported. The file is read once, in
// one pass, at the first call: the program never writes it.

#include <string>

std::string ReadRivozorSetting(const std::string& name, const std::string& fallback);

// The file's path as the file system takes it.
std::string RivozorSettingsPath();

// The file that ReadRivozorSetting reads, read afresh at the next call; an empty path restores
// the default. For tests.
void SetRivozorSettingsFile(const std::string& path);
