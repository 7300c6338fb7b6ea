#pragma once
// The texts an operator reads for a log entry: the names of its type, source and event, the
// event's message template, and its date and time columns.

#include <cstdint>
#include <string>

// The language texts of a type bit, a source bit or an event code; empty for any value without
// a key (0 included).
std::wstring GetLogTypeText(std::uint32_t type);
std::wstring GetLogSourceText(std::uint32_t source);
std::wstring GetLogEventName(std::uint32_t code);
std::wstring GetLogEventTemplate(std::uint32_t code);

// "YYYY-MM-DD" and "hh:mm:ss" of a time string "YYYYMMDDhhmmss"; empty unless it has exactly 14
// characters.
std::string FormatLogDate(const std::string& time);
std::string FormatLogTime(const std::string& time);
