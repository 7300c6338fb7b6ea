#pragma once
// What the log export writes for one entry, in either output.

#include <string>
#include <vector>

struct NVRLogRecord;

// path with the extension of its file name (from the last "." after the last "/") replaced by
// extension; a name without one gets it appended.
std::string ReplaceExtension(const std::string& path, const std::string& extension);

// The five header texts: date, time, type, event and source, in UTF-8.
std::vector<std::string> LogExportHeader();

// Date, time, type text, message and source text of an entry, in UTF-8. An event without a
// template gives an empty message. TAB, CR and LF become spaces: they would shift the text
// file's columns or split its lines.
std::vector<std::string> LogExportFields(const NVRLogRecord& record);
