// Text decoded and cut into lines block by block: whatever the blocks, the same code points
// and lines as the whole text gives, each character searched once.
#include "platform/text/codepage.h"
#include "platform/text/text_stream.h"
#include "platform/text/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;

// The text fed in blocks of that size.
std::wstring DecodeInBlocks(platform::TextStreamDecoder decoder, const std::string& bytes, size_t block)
{
    std::wstring out;
    for (size_t at = 0; at < bytes.size(); at += block)
        decoder.Append(std::string_view(bytes).substr(at, block), out);
    decoder.Finish(out);
    return out;
}

// That many of one ASCII character in UTF-16LE.
std::string Utf16Le(size_t count, char c)
{
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes += {c, '\0'};
    return bytes;
}

TEST(TextStream, DecodersCutAnywhereGiveTheWholeTextsCodePoints)
{
    const struct {
        const char* what;
        bool utf16;
        UINT code_page;
        std::string bytes;
    } cases[] = {
        {"UTF-16 with a pair and CJK", true, 0, "a\0\x3D\xD8\x00\xDE\n\0\x2D\x4E"s},
        {"UTF-16 lone surrogates", true, 0, "\x00\xDC" "a\0\x3D\xD8" "b\0\x3D\xD8"s},
        {"UTF-16 odd last byte", true, 0, "a\0b\0c"s},
        {"UTF-16 long runs around a pair and lone surrogates", true, 0,
         Utf16Le(20, 'a') + "\x3D\xD8\x00\xDE"s + Utf16Le(14, 'b') + "\x00\xDC"s + Utf16Le(15, 'c') + "\x3D\xD8"s +
             Utf16Le(17, 'd')},
        {"UTF-8 lines and a cut sequence", false, CP_UTF8, "\xE4\xB8\xAD\n\xE7\xA1\nx\xF0\x9F\x98\x80\xE4"s},
        {"UTF-8 malformed", false, CP_UTF8, "\xC0\xAF\n\xFF\xED\xA0\x80\n"s},
        {"GBK", false, 936, "\xD6\xD0\xCE\xC4\n\xD6\n\xB9"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring whole = c.utf16 ? platform::Utf16ToWide(platform::Utf16LeUnits(c.bytes))
                                           : platform::DecodeCodePage(c.code_page, c.bytes);
        for (size_t block = 1; block <= c.bytes.size(); ++block) {
            const auto decoder = c.utf16 ? platform::TextStreamDecoder::Utf16Le()
                                         : platform::TextStreamDecoder::CodePage(c.code_page);
            EXPECT_EQ(DecodeInBlocks(decoder, c.bytes, block), whole) << "blocks of " << block;
        }
    }
}

// A line far longer than what the decoder holds goes out in parts, each cut between
// characters: the same code points as the whole line gives.
TEST(TextStream, ALongLineIsDecodedInPartsCutBetweenCharacters)
{
    std::string cjk;
    while (cjk.size() < 200000)
        cjk += "\xE4\xB8\xAD\xF0\x9F\x98\x80x";
    std::string gbk;
    while (gbk.size() < 200000)
        gbk += "\xD6\xD0\xCE\xC4 ";
    const struct {
        const char* what;
        UINT code_page;
        std::string bytes;
    } cases[] = {
        {"UTF-8", CP_UTF8, cjk},
        {"UTF-8 malformed", CP_UTF8, cjk + "\xE4\xB8" + cjk.substr(1)},
        {"UTF-8 of trail bytes only", CP_UTF8, std::string(200000, '\x80')},
        {"GBK with spaces", 936, gbk},
        {"GBK without a space", 936, std::string(200000, '\xD6')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring whole = platform::DecodeCodePage(c.code_page, c.bytes);
        for (const size_t block : {1000u, 4096u, 65536u, 70001u})
            EXPECT_EQ(DecodeInBlocks(platform::TextStreamDecoder::CodePage(c.code_page), c.bytes, block), whole)
                << "blocks of " << block;
    }
}

TEST(TextStream, LinesKeepTheirLineFeedAndLongOnesGoInPieces)
{
    const struct {
        const char* what;
        size_t limit;
        std::wstring text;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"lines", 100, L"ab\r\n\ncd", {L"ab\r\n", L"\n", L"cd"}},
        {"pieces of four", 4, L"abcdefghij\nxy\n", {L"abcd", L"efgh", L"ij\n", L"xy\n"}},
        {"a line feed at the limit", 4, L"abc\nd", {L"abc\n", L"d"}},
        {"exactly full", 4, L"abcd", {L"abcd"}},
        {"no limit", std::wstring::npos, L"abcdefghij", {L"abcdefghij"}},
        {"nothing", 4, L"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t block = 1; block <= std::max<size_t>(c.text.size(), 1); ++block) {
            std::vector<std::wstring> lines;
            platform::LineSplitter splitter(c.limit, [&](std::wstring_view line, size_t) { lines.emplace_back(line); });
            for (size_t at = 0; at < c.text.size(); at += block)
                splitter.Append(std::wstring_view(c.text).substr(at, block));
            splitter.Finish();
            EXPECT_EQ(lines, c.lines) << "blocks of " << block;
            EXPECT_EQ(splitter.scanned(), c.text.size()) << "blocks of " << block;
        }
    }
}

// Where each piece's first character that no text holds is, whatever the blocks: in a piece
// that spans them, past a run of text longer than the ones searched at once, and after the
// line feed, where it belongs to the next piece.
TEST(TextStream, EachPieceTellsItsFirstCharacterThatIsNoText)
{
    const std::wstring run(40, L'x');
    constexpr size_t kNone = std::wstring::npos;
    const struct {
        const char* what;
        size_t limit;
        std::wstring text;
        std::vector<std::pair<std::wstring, size_t>> pieces;
    } cases[] = {
        {"none", 100, L"ab\ncd", {{L"ab\n", kNone}, {L"cd", kNone}}},
        {"the first of two", 100, L"a\uFFFDb\0c\n"s, {{L"a\uFFFDb\0c\n"s, 1}}},
        {"after the line feed", 100, L"ab\n\0"s, {{L"ab\n", kNone}, {L"\0"s, 0}}},
        {"in pieces of four", 4, L"a\0bcd\nef\uFFFD\n"s, {{L"a\0bc"s, 1}, {L"d\n", kNone}, {L"ef\uFFFD\n", 2}}},
        {"past a long run", 100, run + L"\uFFFD" + run + L"\0\n"s, {{run + L"\uFFFD" + run + L"\0\n"s, 40}}},
        {"at the end of a long run", 100, run + L"\0"s, {{run + L"\0"s, 40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t block = 1; block <= c.text.size(); ++block) {
            std::vector<std::pair<std::wstring, size_t>> pieces;
            platform::LineSplitter splitter(c.limit, [&](std::wstring_view piece, size_t not_text) {
                pieces.emplace_back(piece, not_text);
            });
            for (size_t at = 0; at < c.text.size(); at += block)
                splitter.Append(std::wstring_view(c.text).substr(at, block));
            splitter.Finish();
            EXPECT_EQ(pieces, c.pieces) << "blocks of " << block;
            EXPECT_EQ(splitter.scanned(), c.text.size()) << "blocks of " << block;
        }
    }
}

// One long run without a line feed, fed in small blocks: each character is searched once and
// only one piece is ever held.
TEST(TextStream, ALongRunIsSearchedOnceAndHeldOnePieceAtATime)
{
    const std::wstring run(100000, L'x');
    size_t pieces = 0;
    platform::LineSplitter splitter(511, [&](std::wstring_view line, size_t) {
        EXPECT_LE(line.size(), 511u);
        ++pieces;
    });
    for (size_t at = 0; at < run.size(); at += 300)
        splitter.Append(std::wstring_view(run).substr(at, 300));
    splitter.Finish();
    EXPECT_EQ(pieces, (run.size() + 510) / 511);
    EXPECT_EQ(splitter.scanned(), run.size());
    EXPECT_LE(splitter.largest_held(), 511u);
}

}  // namespace
