/*
 * Builds the header and the entry rows of a log export as UTF-8 strings, and swaps file
 * extensions. Language texts pass through Clean before they are returned.
 */
#include "LogExportFields.h"

#include <algorithm>

#include "CodePages.h"
#include "LangKeys.h"
#include "LangText.h"
#include "LogCodecs.h"
#include "LogTemplate.h"
#include "LogTexts.h"

namespace {

// Replacing single bytes cannot damage UTF-8, whose multi-byte characters contain no ASCII bytes.
std::string Clean(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

}  // namespace

std::string ReplaceExtension(const std::string& path, const std::string& extension)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot in a folder name does not count: in "/a.b/log" it lies before the name, so the
    // extension is appended.
    const std::size_t end = dot == std::string::npos || dot < name ? path.size() : dot;
    return path.substr(0, end) + extension;
}

std::vector<std::string> LogExportHeader()
{
    std::vector<std::string> header;
    // The order must match the fields returned by LogExportFields, or headings and columns part.
    for (const std::wstring* key : {&IDS_LOG_DATE, &IDS_LOG_TIME, &IDS_LOG_TYPE, &IDS_LOG_EVENT, &IDS_LOG_SOURCE})
        header.push_back(Clean(WideToUtf8(GetLangText(*key))));
    return header;
}

std::vector<std::string> LogExportFields(const NVRLogRecord& record)
{
    // Time is copied by its full size, without looking for a terminator; Text is copied by
    // TextLength, and a null or empty one gives no arguments.
    const std::string time(reinterpret_cast<const char*>(record.Time), sizeof record.Time);
    const std::string arguments = record.Text && record.TextLength > 0
                                      ? std::string(reinterpret_cast<const char*>(record.Text), record.TextLength)
                                      : std::string();
    const std::wstring message = FillLogTemplate(GetLogEventTemplate(record.Event), Utf8ToWide(arguments));
    return {FormatLogDate(time), FormatLogTime(time), Clean(WideToUtf8(GetLogTypeText(record.Type))),
            Clean(WideToUtf8(message)), Clean(WideToUtf8(GetLogSourceText(record.Source)))};
}
