/*
 * Maps numeric log types, sources and event codes to language keys, and a type to the event codes
 * offered for it. Unknown values get an empty key or a list holding just 0, so callers need no
 * error check.
 */
#include "LogEvents.h"

#include <algorithm>

#include "LangKeys.h"

namespace {

struct LogEventKeys {
    std::uint32_t code;
    // Both pointers must be set, because the lookups dereference them unchecked.
    const std::wstring* name;
    const std::wstring* entry;
};

#include "LogEventData.inc"

constexpr std::uint32_t kAllEventsOnly[] = {0u};

// Returned by reference, so it has to outlive the calls.
const std::wstring kNoKey;

// Scans in order, so the first entry wins if a code occurs twice.
const LogEventKeys* FindEvent(std::uint32_t code)
{
    const auto* end = std::end(kLogEventKeys);
    const auto* it = std::find_if(std::begin(kLogEventKeys), end,
                                  [code](const LogEventKeys& e) { return e.code == code; });
    return it == end ? nullptr : it;
}

}  // namespace

const std::wstring& LogTypeKey(std::uint32_t type)
{
    // Values match whole: a combination such as 2 | 4 = 6 gets the empty key.
    switch (type) {
    case 2: return IDS_LOGTYPE_SYSTEM;
    case 4: return IDS_LOGTYPE_NETWORK;
    case 8: return IDS_LOGTYPE_ALARM;
    case 16: return IDS_LOGTYPE_RECORD;
    default: return kNoKey;
    }
}

const std::wstring& LogSourceKey(std::uint32_t source)
{
    switch (source) {
    case 1: return IDS_LOGSRC_CAM;
    case 2: return IDS_LOGSRC_GROUP;
    case 4: return IDS_LOGSRC_USER;
    default: return kNoKey;
    }
}

const std::wstring& LogEventNameKey(std::uint32_t code)
{
    const LogEventKeys* e = FindEvent(code);
    return e ? *e->name : kNoKey;
}

const std::wstring& LogEventTemplateKey(std::uint32_t code)
{
    const LogEventKeys* e = FindEvent(code);
    return e ? *e->entry : kNoKey;
}

std::span<const std::uint32_t> LogEventsByType(std::uint32_t type)
{
    switch (type) {
    case 2: return kEventsOfType2;
    case 4: return kEventsOfType4;
    case 8: return kEventsOfType8;
    case 16: return kEventsOfType16;
    default: return kAllEventsOnly;
    }
}
