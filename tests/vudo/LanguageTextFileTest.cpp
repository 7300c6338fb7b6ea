#include "LanguageTextFile.h"
#include "TempFolder.h"
#include "thread_time.h"

#include "platform/text/codepage.h"

#include <gtest/gtest.h>

namespace {

using Table = std::map<std::wstring, std::wstring>;
using vudo::LanguageTextFile;

enum class Form { Utf8, Utf16Le, Ansi };

std::string Encode(const std::wstring& text, Form form)
{
    switch (form) {
    case Form::Utf8:
        return "\xEF\xBB\xBF" + platform::EncodeCodePage(CP_UTF8, text);
    case Form::Ansi:
        // The tests run in a UTF-8 locale, so the ANSI code set is UTF-8 without a marker.
        return platform::EncodeCodePage(CP_UTF8, text);
    case Form::Utf16Le: {
        std::string bytes = "\xFF\xFE";
        for (wchar_t c : text) {
            auto put = [&bytes](char16_t unit) {
                bytes.push_back(static_cast<char>(unit & 0xFF));
                bytes.push_back(static_cast<char>(unit >> 8));
            };
            if (c >= 0x10000) {
                put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            } else {
                put(static_cast<char16_t>(c));
            }
        }
        return bytes;
    }
    }
    return {};
}

std::wstring WithLineEnds(const std::vector<std::wstring>& lines, const std::wstring& end, bool final_end)
{
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || final_end)
            text += end;
    }
    return text;
}

Table LoadBytes(const std::string& bytes)
{
    vudo::test::TempFolder folder;
    folder.write("lang.txt", bytes);
    Table table;
    EXPECT_TRUE(LanguageTextFile::Load(folder.wide("lang.txt"), table));
    return table;
}

const std::vector<std::wstring> kLines = {
    L"// Language file",
    L"IDS_OK == OK",
    L"IDS_CANCEL==Cancel",
    L"  IDS_TITLE  ==  \tNVR \u914d\u7f6e  ",
    L"IDS_EQ == a == b",
    L"IDS_URL == see http://example.invalid/x",
    L"IDS_C//OMMENT == never",
    L"no separator here",
    L"IDS_OK == second OK",
    L"IDS_EMPTY ==",
    L"== empty key",
    L"IDS_BLANKS ==    ",
    L"IDS_EMOJI == \U0001F600 \u00e9",
    L"IDS_WIDE ==\u3000\u5168\u89d2 \u3000",
    L"IDS_LAST == last line",
};

const Table kExpected = {
    {L"IDS_OK", L"OK"},
    {L"IDS_CANCEL", L"Cancel"},
    {L"IDS_TITLE", L"NVR \u914d\u7f6e"},
    {L"IDS_EQ", L"a == b"},
    {L"IDS_URL", L"see http:"},
    {L"IDS_EMPTY", L""},
    {L"", L"empty key"},
    {L"IDS_BLANKS", L"    "},
    {L"IDS_EMOJI", L"\U0001F600 \u00e9"},
    {L"IDS_WIDE", L"\u5168\u89d2"},
    {L"IDS_LAST", L"last line"},
};

TEST(LanguageTextFile, EveryEncodingAndLineEndGivesTheSameTable)
{
    for (Form form : {Form::Utf8, Form::Utf16Le, Form::Ansi}) {
        for (const wchar_t* end : {L"\n", L"\r\n"}) {
            for (bool final_end : {false, true}) {
                const Table table = LoadBytes(Encode(WithLineEnds(kLines, end, final_end), form));
                EXPECT_EQ(table, kExpected) << "form " << static_cast<int>(form) << " CR LF "
                                            << (end[0] == L'\r') << " final " << final_end;
            }
        }
    }
}

TEST(LanguageTextFile, LinesSpanTheReadBlocks)
{
    // The reader takes 64 KiB at a time: the key line, its CJK characters and its line end are
    // put across that edge in every form.
    const std::wstring key_line = L"IDS_EDGE == \u8fb9\u754c text";
    for (Form form : {Form::Utf8, Form::Utf16Le, Form::Ansi}) {
        const size_t mark = form == Form::Utf8 ? 3 : form == Form::Utf16Le ? 2 : 0;
        const size_t unit = form == Form::Utf16Le ? 2 : 1;
        const size_t block = (64 * 1024 - mark) / unit;
        for (size_t filler = block - 26; filler <= block + 1; ++filler) {
            std::wstring text;
            while (text.size() + 108 <= filler)
                text += L"//" + std::wstring(100, L'x') + L"\r\n";
            text += L"//" + std::wstring(filler - text.size() - 4, L'y') + L"\r\n";
            text += key_line + L"\r\nIDS_AFTER == after";
            const Table table = LoadBytes(Encode(text, form));
            EXPECT_EQ(table, (Table{{L"IDS_EDGE", L"\u8fb9\u754c text"}, {L"IDS_AFTER", L"after"}}))
                << "form " << static_cast<int>(form) << " filler " << filler;
        }
    }
}

// A line longer than any text keeps what a text holds; the rest is dropped as it is read.
TEST(LanguageTextFile, ALongLineKeepsWhatATextHolds)
{
    const std::wstring long_text(3 * LanguageTextFile::kLineLimit, L'\u4e2d');
    const std::wstring key = L"IDS_LONG == ";
    EXPECT_EQ(LoadBytes(Encode(key + long_text + L"\nIDS_B == b", Form::Utf8)),
              (Table{{L"IDS_LONG", long_text.substr(0, LanguageTextFile::kLineLimit - key.size())}, {L"IDS_B", L"b"}}));
}

TEST(LanguageTextFile, ALongFileWithoutLineEndsIsReadInOnePass)
{
    // Each block is searched for line ends once: rescanning everything still pending would
    // make a file of one long line take time growing with the square of its size, so four
    // times the text would cost sixteen times as much instead of four.
    for (const std::string& head : {std::string("K == "), std::string("\xFF\xFEK\0=\0=\0", 8)}) {
        double seconds[2] = {};
        for (int i = 0; i < 2; ++i) {
            const std::string bytes = head + std::string((i == 0 ? 2 : 8) * 1024 * 1024, 'x');
            const double start = testharness::ThreadSeconds();
            const Table table = LoadBytes(bytes);
            seconds[i] = testharness::ThreadSeconds() - start;
            ASSERT_EQ(table.size(), 1u);
            EXPECT_EQ(table.begin()->first, L"K");
        }
        EXPECT_LT(seconds[1], 8 * seconds[0]) << seconds[0] << " s, then " << seconds[1] << " s";
    }
}

TEST(LanguageTextFile, ShortAndOddFiles)
{
    EXPECT_EQ(LoadBytes("\xFF\xFE"), Table{});
    EXPECT_EQ(LoadBytes("a="), Table{});
    EXPECT_EQ(LoadBytes("\xEF\xBB\xBF"), Table{});
    EXPECT_EQ(LoadBytes(Encode(L"K == v", Form::Utf16Le) + "\x41"), (Table{{L"K", L"v"}}));
    // Big-endian UTF-16 is not one of the encodings: it is read as ANSI and gives no "==".
    EXPECT_EQ(LoadBytes(std::string("\xFE\xFF\0K\0=\0=\0v", 10)), Table{});
    // Bytes that are no UTF-8 are replaced, never read past.
    EXPECT_EQ(LoadBytes("\xEF\xBB\xBFK == \xE4\xB8\n"), (Table{{L"K", L"\uFFFD"}}));

    vudo::test::TempFolder folder;
    Table table;
    EXPECT_FALSE(LanguageTextFile::Load(folder.wide("missing.txt"), table));
}

} // namespace
