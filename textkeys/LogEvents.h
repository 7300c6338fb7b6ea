#pragma once
// Which language keys name the NVR's log types, log sources and log events.
//
// The log page and the log export turn the codes of a log entry into texts through these keys
// (GetLangText of the key). A code without a key gives an empty key, which GetLangText turns
// into an empty text without asking the language files.

#include <cstdint>
#include <span>
#include <string>

// The key of a log type bit (2 system, 4 network, 8 alarm, 16 record); empty for any other value.
const std::wstring& LogTypeKey(std::uint32_t type);

// The key of a log source bit (1 camera, 2 group, 4 user); empty for any other value.
const std::wstring& LogSourceKey(std::uint32_t source);

// The key that names an event in the event filter; empty for a code without a key (0 included).
const std::wstring& LogEventNameKey(std::uint32_t code);

// The key of an event's entry template (the name key with _W); empty for a code without a key.
const std::wstring& LogEventTemplateKey(std::uint32_t code);

// The event codes that the event filter offers for a log type, in filter order, beginning with
// 0 (all events): 36, 21, 7 and 16 entries for the types 2, 4, 8 and 16, and {0} for any other.
std::span<const std::uint32_t> LogEventsByType(std::uint32_t type);
