/*
 * Looks up the language texts for log codes and cuts a 14-character time into a date and a time of
 * day.
 */
#include "LogTexts.h"

#include "LangText.h"
#include "LogEvents.h"

namespace {

constexpr std::size_t kTimeLength = 14;

}  // namespace

std::wstring GetLogTypeText(std::uint32_t type)
{
    return GetLangText(LogTypeKey(type));
}

std::wstring GetLogSourceText(std::uint32_t source)
{
    return GetLangText(LogSourceKey(source));
}

std::wstring GetLogEventName(std::uint32_t code)
{
    return GetLangText(LogEventNameKey(code));
}

std::wstring GetLogEventTemplate(std::uint32_t code)
{
    return GetLangText(LogEventTemplateKey(code));
}

std::string FormatLogDate(const std::string& time)
{
    // Characters 0 to 7 are split 4, 2 and 2. Only the length is checked, not the digits.
    if (time.size() != kTimeLength)
        return {};
    return time.substr(0, 4) + "-" + time.substr(4, 2) + "-" + time.substr(6, 2);
}

std::string FormatLogTime(const std::string& time)
{
    // Characters 8 to 13 form three pairs, so "235959" at the end reads "23:59:59".
    if (time.size() != kTimeLength)
        return {};
    return time.substr(8, 2) + ":" + time.substr(10, 2) + ":" + time.substr(12, 2);
}
