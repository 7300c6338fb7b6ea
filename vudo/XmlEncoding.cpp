#include "XmlEncoding.h"

#include "platform/text/codepage.h"

#include <algorithm>
#include <string>
#include <strings.h>
#include <tinyxml.h>

namespace vudo {

namespace {

constexpr std::string_view kUtf8Marker = "\xEF\xBB\xBF";

// As the parser compares it: the name begins so, in any case.
bool NamesUtf8(const char* encoding)
{
    return encoding != nullptr && (strncasecmp(encoding, "UTF-8", 5) == 0 || strncasecmp(encoding, "UTF8", 4) == 0);
}

// A conversion never fails: bytes that are no character come back changed, so only text that
// decodes survives the way there and back unchanged.
bool Decodes(std::string_view text, UINT code_page)
{
    const std::string bytes(text);
    return platform::EncodeCodePage(code_page, platform::DecodeCodePage(code_page, bytes)) == bytes;
}

std::string CodePageName(UINT code_page)
{
    return code_page == CP_UTF8 ? "UTF-8" : "text of the ANSI code page " + std::to_string(GetACP());
}

} // namespace

UINT XmlCodePage(std::string_view text, const TiXmlDocument& document)
{
    if (text.starts_with(kUtf8Marker))
        return CP_UTF8;
    // The parser takes the first declaration among the top-level nodes.
    for (const TiXmlNode* node = document.FirstChild(); node != nullptr; node = node->NextSibling()) {
        if (const TiXmlDeclaration* declaration = node->ToDeclaration(); declaration != nullptr)
            return NamesUtf8(declaration->Encoding()) ? CP_UTF8 : CP_ACP;
    }
    return CP_ACP;
}

std::string XmlUndecodable(std::string_view text, UINT code_page)
{
    if (text.starts_with(kUtf8Marker))
        text.remove_prefix(kUtf8Marker.size());
    const bool zero = text.find('\0') != std::string_view::npos;
    if (!zero && Decodes(text, code_page))
        return {};
    // Line by line only once the whole text is known to hold a fault: the conversions start afresh
    // for each call.
    size_t line = 1;
    for (size_t start = 0; start <= text.size(); ++line) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view row = text.substr(start, end - start);
        if (row.find('\0') != std::string_view::npos)
            return "line " + std::to_string(line) + " holds a zero byte, which no XML text holds";
        if (!Decodes(row, code_page))
            return "line " + std::to_string(line) + " holds bytes that are not " + CodePageName(code_page);
        start = end + 1;
    }
    return {};
}

} // namespace vudo
