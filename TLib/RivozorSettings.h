#pragma once

// The program's settings file, RivozorCfg/Rivozor.ini beside the executable: lines of
// "Name=Value"; blank lines, lines starting with ';' or '#' and section lines ("[...]") are
// skipped, white space around names and values is dropped; a value keeps at most 259
// characters. A setting that is missing, empty or unreadable gives the caller's default. The
// file is read once, in one pass, at the first call: the program never writes it. What is
// wrong with it (a path that is no regular file, bytes that are no text, lines that are no
// setting or too long) is told in one message, which a setting found wrong later joins.

#include <string>

std::string ReadRivozorSetting(const std::string& name, const std::string& fallback);

// Tells a setting found wrong where it is used, joining the file's one message with the line
// that holds it.
void ReportRivozorSetting(const std::string& name, const std::string& what);

// The file's path as the file system takes it.
std::string RivozorSettingsPath();

// The file that ReadRivozorSetting reads, read afresh at the next call; an empty path restores
// the default. For tests.
void SetRivozorSettingsFile(const std::string& path);
