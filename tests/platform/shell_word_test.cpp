// A path in a command offered to paste: given to a shell, the word names exactly that path and
// runs nothing else, and it prints no byte that orders a terminal or hides part of the name.
#include "platform/files/shell_word.h"
#include "platform/files/shown_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

class ShellWord : public testing::Test {
protected:
    void SetUp() override
    {
        scratch_ = fs::path(testing::TempDir()) / "shell-word";
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // The names in the scratch folder after sh ran `mkdir -- WORD` there.
    std::set<std::string> MadeBy(const std::string& word) const
    {
        const std::string command = "cd " + platform::ShellWord(scratch_.string()) + " && mkdir -- " + word;
        const int status = std::system(("sh -c " + platform::ShellWord(command)).c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(scratch_))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path scratch_;
};

TEST_F(ShellWord, NamesExactlyThePathAndRunsNothingElse)
{
    const struct {
        const char* what;
        std::string name;
        const char* word;  // where its form matters to a reader
    } rows[] = {
        {"plain", "rivozor-1000", "rivozor-1000"},
        {"a space", "a b", "'a b'"},
        {"a command after a semicolon", "a;touch PWNED;b", "'a;touch PWNED;b'"},
        {"a quote and a substitution", "it's$(touch PWNED)`touch PWNED`", nullptr},
        {"Chinese, shown as itself", "\xE4\xB8\xAD\xE6\x96\x87 x", "'\xE4\xB8\xAD\xE6\x96\x87 x'"},
        {"a terminal's order", "a\x1B]0;OWNED\x07;touch PWNED;b", "\"$(printf -- 'a\\033]0;OWNED\\007;touch PWNED;b')\""},
        {"a stray byte", "caf\xE9 x", "\"$(printf -- 'caf\\351 x')\""},
        {"a right-to-left override", "a\xE2\x80\xAEtxt.exe", "\"$(printf -- 'a\\342\\200\\256txt.exe')\""},
        {"a backslash, itself in quotes", "a\\b c", "'a\\b c'"},
        {"a no-break space, which passes for a space", "a\xC2\xA0" "b", "\"$(printf -- 'a\\302\\240b')\""},
        {"backslashes, percent signs and a quote beside a mark", "\\n%s%%\x01'", nullptr},
        {"a leading dash", "-n\x01", nullptr},
        {"a line end inside", "a\nb", nullptr},
        {"a line end at the end, named as a folder", "ab\n", "\"$(printf -- 'ab\\012/')\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string word = platform::ShellWord(row.name);
        if (row.word != nullptr) {
            EXPECT_EQ(word, row.word);
        }
        EXPECT_EQ(platform::ShownLine(word), word) << "a byte of the word would be shown otherwise";
        EXPECT_EQ(MadeBy(word), std::set<std::string>{row.name});
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
    }
}

}  // namespace
