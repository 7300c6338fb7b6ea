#include "XmlFile.h"

#include "FileOpen.h"
#include "XmlEncoding.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include <string>
#include <string_view>
#include <tinyxml.h>

namespace vudo {

namespace {

// Reads at most one byte more than kMaxXmlFileBytes: enough to know a file is too large, also
// one that grows while it is read.
bool ReadBounded(std::FILE* file, std::string& text)
{
    char block[4096];
    for (size_t got; text.size() <= kMaxXmlFileBytes &&
                     (got = std::fread(block, 1, std::min(sizeof block, kMaxXmlFileBytes + 1 - text.size()), file)) > 0;)
        text.append(block, got);
    return std::ferror(file) == 0;
}

// The deepest nesting of elements, counted as the parser meets their tags: comments, CDATA
// sections, declarations and quoted attribute values can hold '<' and '>' that open nothing.
// Stops counting once the limit is passed.
int NestingDepth(std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    size_t at = text.find('<');
    while (at != std::string_view::npos && deepest <= kMaxXmlDepth) {
        size_t end;
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            end = text.find("-->", at + 4);
            end = end == std::string_view::npos ? end : end + 2;
        } else if (rest.starts_with("<![CDATA[")) {
            end = text.find("]]>", at + 9);
            end = end == std::string_view::npos ? end : end + 2;
        } else if (rest.starts_with("<!") || rest.starts_with("<?")) {
            end = text.find('>', at + 2);
        } else {
            char quote = 0;
            for (end = at + 1; end < text.size(); ++end) {
                const char c = text[end];
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            const bool closing = rest.starts_with("</");
            const bool empty = end < text.size() && text[end - 1] == '/';
            if (closing)
                depth = depth > 0 ? depth - 1 : 0;
            else if (!empty && ++depth > deepest)
                deepest = depth;
            if (end >= text.size())
                break;
        }
        if (end == std::string_view::npos)
            break;
        at = text.find('<', end + 1);
    }
    return deepest;
}

// The line of a comment that runs to the end of the text: the parser takes it without a word,
// so a file cut inside its opening comment reads as an empty one. 0 when every comment ends.
size_t UnendedCommentLine(std::string_view text)
{
    for (size_t at = text.find("<!--"); at != std::string_view::npos; at = text.find("<!--", at)) {
        const size_t end = text.find("-->", at + 4);
        if (end == std::string_view::npos)
            return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at),
                                                      '\n'));
        at = end + 3;
    }
    return 0;
}

std::string TooLarge(uintmax_t size)
{
    return "holds " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxXmlFileBytes >> 20) +
           " MiB an XML file of the program may hold: not read";
}

// Why the bytes cannot be parsed as they are; empty when they can.
std::string RefusedBeforeParsing(std::FILE* file, std::string& text)
{
    struct stat status {};
    if (::fstat(::fileno(file), &status) == 0 && static_cast<uintmax_t>(status.st_size) > kMaxXmlFileBytes)
        return TooLarge(static_cast<uintmax_t>(status.st_size));
    if (!ReadBounded(file, text))
        return "cannot be read";
    if (text.size() > kMaxXmlFileBytes)
        return TooLarge(text.size());
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        return "is UTF-16 text: an XML file is read as UTF-8 or in the ANSI code page";
    if (NestingDepth(text) > kMaxXmlDepth)
        return "elements nest deeper than " + std::to_string(kMaxXmlDepth) + " levels";
    return {};
}

// Why the parser stopped. It knows no line for a file without any element, and says so in
// words of its own, which tell a user nothing of a file of no XML at all.
std::string NotParsed(std::string_view text, const TiXmlDocument& document)
{
    if (document.ErrorId() == TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY) {
        const size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos || text[first] == '\0')
            return "is empty: it holds no XML element";
        const auto lines = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(first), '\n');
        return "is not XML: line " + std::to_string(1 + lines) + " holds text where its first element should begin";
    }
    const int row = document.ErrorRow();
    return (row > 0 ? "line " + std::to_string(row) + ": " : std::string()) + document.ErrorDesc();
}

} // namespace

// TinyXML steps over a UTF-8 character by the length its first byte announces, so a file that
// ends inside a multi-byte character makes it read past the end of its buffer. The text is
// parsed from memory with zero bytes after it, more than the longest step, so that every such
// step ends inside them; line ends are made LF first, as the library's own file loading does.
bool ParseXmlText(std::string_view text, TiXmlDocument& document)
{
    std::string padded;
    padded.reserve(text.size() + kXmlPadding);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            padded.push_back(text[i]);
            continue;
        }
        padded.push_back('\n');
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    padded.append(kXmlPadding, '\0');
    document.Clear();
    document.Parse(padded.data(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

bool LoadXmlFile(const std::wstring& path, TiXmlDocument& document)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenFile(path, "rb"), &std::fclose);
    if (!file)
        return false;
    std::string text;
    if (const std::string refused = RefusedBeforeParsing(file.get(), text); !refused.empty()) {
        ReportBadFile(path, refused);
        return false;
    }
    if (!ParseXmlText(text, document)) {
        ReportBadFile(path, NotParsed(text, document));
        return false;
    }
    if (const size_t line = UnendedCommentLine(text); line != 0) {
        ReportBadFile(path, "line " + std::to_string(line) + ": a comment that never ends");
        return false;
    }
    if (const std::string undecodable = XmlUndecodable(text, XmlCodePage(text, document)); !undecodable.empty()) {
        ReportBadFile(path, undecodable);
        document.Clear();
        return false;
    }
    return true;
}

} // namespace vudo
