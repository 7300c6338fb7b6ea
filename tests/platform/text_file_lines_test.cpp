// The line reader's own rules, on small files: where a line ends, where a long one is cut,
// which bytes are no text, and the one message it gives a file.
#include "platform/files/file_problems.h"
#include "platform/files/text_file_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// One line as the callback saw it. The text is an owned copy, and the defaulted equality lets a
// whole vector of these be compared with a row's expected lines at once.
struct Seen {
    std::wstring text;
    bool cut;
    bool undecodable;
    bool operator==(const Seen&) const = default;
};

// Gives each test a scratch folder of its own and an empty list of reported problems. That list is
// global to the process and outlives a read, so it is cleared both before and after a test.
class LineReader : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable string and
        // holds the real name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "rivozor-lines-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        platform::ForgetFileProblems();
    }
    void TearDown() override
    {
        platform::ForgetFileProblems();
        std::filesystem::remove_all(folder_);
    }

    // The lines handed on, each used unless it holds "bad"; the message told, if any.
    std::vector<Seen> Read(const std::string& bytes, size_t limit, std::string& told, const std::string& usable = {})
    {
        const std::string path = folder_ + "/file.txt";
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the reader opens the file. Binary mode writes the bytes as the row gives them.
        std::ofstream(path, std::ios::binary) << bytes;
        std::vector<Seen> seen;
        size_t number = 0;
        platform::ReadLineFile(path, {platform::TextFileEncoding::kMarkedOrAnsi, limit, usable},
                               [&](const platform::TextLine& line) {
                                   // Numbers start at 1 and rise by one for each line handed on,
                                   // whether it turns out used, blank or bad.
                                   EXPECT_EQ(line.number, ++number);
                                   seen.push_back({std::wstring(line.text), line.cut, line.undecodable});
                                   if (line.text.find(L"bad") != std::wstring_view::npos)
                                       return platform::LineUse::Bad("a bad line");
                                   // A blank line is neither used nor faulty, which is why a file
                                   // of "\n\n" can still be told as holding no lines.
                                   return line.text.empty() ? platform::LineUse::Skipped() : platform::LineUse::Used();
                               });
        // However many lines are faulty, a file gives at most one problem, whose text gathers them
        // all.
        const std::vector<platform::FileProblem> problems = platform::ReportedFileProblems();
        EXPECT_LE(problems.size(), 1u);
        told = problems.empty() ? std::string() : problems.front().what;
        // The next row writes to the same path and must not find this row's message.
        platform::ForgetFileProblems();
        return seen;
    }

    std::string folder_;
};

TEST_F(LineReader, LinesEndsAndCuts)
{
    // Every row is read with a limit of four characters. "abcde\nx" gives "abcd" marked as cut,
    // the "e" is dropped, and "x" starts afresh as the next line. The line ending does not count
    // towards the limit, so "abcd\r\n" is whole. Rows with zero bytes need the s suffix, as a
    // plain literal would end at the first of them.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<Seen> lines;
    } cases[] = {
        {"LF, CR LF, a last line without", "a\nb\r\nc", {{L"a", false, false}, {L"b", false, false}, {L"c", false, false}}},
        {"a last CR", "a\r", {{L"a", false, false}}},
        {"a lone CR stays", "a\rb\n", {{L"a\rb", false, false}}},
        {"the limit exactly, with CR LF", "abcd\r\nx", {{L"abcd", false, false}, {L"x", false, false}}},
        {"one over the limit", "abcde\nx", {{L"abcd", true, false}, {L"x", false, false}}},
        {"one over the limit, with CR LF", "abcde\r\nx", {{L"abcd", true, false}, {L"x", false, false}}},
        {"far over, at the end", "abcdefghijklmnop", {{L"abcd", true, false}}},
        {"UTF-16 after its mark", "\xFF\xFE" "a\0\r\0\n\0b\0"s, {{L"a", false, false}, {L"b", false, false}}},
        {"UTF-8 after its mark", "\xEF\xBB\xBF\xE4\xB8\xAD\n", {{L"\u4e2d", false, false}}},
        {"bytes that are no UTF-8", "a\xFF\nb\n", {{L"a\uFFFD", false, true}, {L"b", false, false}}},
        {"a NUL", "a\0b\n"s, {{L"a\0b"s, false, true}}},
        {"no text past the limit", "abcd\xFF\nb\n", {{L"abcd", true, false}, {L"b", false, false}}},
    };
    for (const auto& c : cases) {
        std::string told;
        EXPECT_EQ(Read(c.bytes, 4, told), c.lines) << c.what;
    }
}

TEST_F(LineReader, OneMessageAFile)
{
    const struct {
        const char* what;
        std::string bytes;
        std::string usable;
        std::string told;
    } cases[] = {
        {"sound", "a\nb\n", "lines", ""},
        {"empty, nothing needed", "", "", ""},
        {"empty", "", "lines of a form", "holds no lines of a form"},
        {"blank lines only", "\n\n", "lines", "holds no lines"},
        {"one bad line", "a\nbad\n", "lines", "line 2: a bad line"},
        {"bad lines", "bad\nbad\nbad\n", "lines", "holds no lines\nline 1: a bad line\nand 2 more faulty lines"},
        {"no text, then bad", "a\xFF\nbad\n", "", "line 1: not UTF-8 text\nand 1 more faulty line"},
        {"no text past the limit", "abcd\xFF\n", "", "line 1: not UTF-8 text"},
        {"UTF-16 lone surrogate", "\xFF\xFE" "a\0\n\0\x00\xD8\n\0"s, "", "line 2: not UTF-16 text"},
        {"UTF-16 odd byte", "\xFF\xFE" "a\0\n\0b"s, "", "line 2: ends inside a UTF-16 character"},
    };
    for (const auto& c : cases) {
        std::string told;
        Read(c.bytes, 4, told, c.usable);
        EXPECT_EQ(told, c.told) << c.what;
    }
}

// What a line that is no text holds, in words that say how to mend it.
TEST_F(LineReader, SaysWhatItFound)
{
    const struct {
        const char* what;
        std::string bytes;
        std::string told;
    } cases[] = {
        {"a NUL in UTF-8 text", "\xEF\xBB\xBF" "a\nb\0c\n"s, "line 2: holds a zero byte"},
        {"a NUL in text of the locale", "a\0\n"s, "line 1: holds a zero byte"},
        {"a NUL and bytes of no text", "a\0\xFF\n"s, "line 1: not UTF-8 text"},
        {"a NUL in UTF-16 text", "\xFF\xFE" "a\0\0\0\n\0"s, "line 1: holds a NUL character"},
        {"UTF-16BE", "\xFE\xFF\0a\0\n\0b\0\n"s,
         "line 1: UTF-16BE text (it begins FE FF): save it as UTF-8 or UTF-16LE\nand 1 more faulty line"},
    };
    for (const auto& c : cases) {
        std::string told;
        // No usable text is given, so only faults in the lines can make up the message.
        Read(c.bytes, 4, told);
        EXPECT_EQ(told, c.told) << c.what;
    }
}

TEST_F(LineReader, AFileThatIsNotThereIsNotTold)
{
    // A missing file differs from an empty one: with "lines" needed, an empty file is reported as
    // holding none, while a missing one shows only in the returned flag and the callback never
    // runs.
    size_t lines = 0;
    const platform::TextFileRead read =
        platform::ReadLineFile(folder_ + "/none.txt", {platform::TextFileEncoding::kMarkedOrAnsi, 4, "lines"},
                               [&](const platform::TextLine&) { return ++lines, platform::LineUse::Used(); });
    EXPECT_TRUE(read.missing);
    EXPECT_EQ(lines, 0u);
    EXPECT_TRUE(platform::ReportedFileProblems().empty());
}

}  // namespace
