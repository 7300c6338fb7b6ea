// A refused start's words about a folder whose name is outside input: safe to show on a terminal
// and in the box, the command in the advice safe to paste, and the box whole however long the
// name.
#include "AnsweredBox.h"
#include "CDialogPopup.h"
#include "LangText.h"
#include "ProcessSetup.h"
#include "RefusedStart.h"
#include "ShellFixture.h"
#include "platform/files/shell_word.h"
#include "platform/files/shown_name.h"
#include "textkeys/LangKeys.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace shelltest {
namespace {

namespace fs = std::filesystem;

constexpr int kLanguages[] = {1033, 2052};

std::string Language(int id) { return id == 2052 ? "zh" : "en"; }

// The process set up in a language while it lasts, as a start that shows a box has it.
class InLanguage {
public:
    explicit InLanguage(int id)
    {
        App().SetCommandLine(L"-l" + std::to_wstring(id));
        ProcessInit();
    }
    ~InLanguage()
    {
        ProcessFini();
        App().SetCommandLine(L"");
    }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
};

// Shows the refusal's box in the language set up, photographs it and presses OK.
SeenBox ShowBox(const StartRefusal& refusal, int language, const std::string& state)
{
    SeenBox shown;
    AnswerTheBox(shown, std::string(RIVOZOR_SHOT_DIR) + "/167-refused-start-" + state + "-" + Language(language) + ".png");
    ShowRefusedStart(refusal);
    EXPECT_TRUE(shown.done);
    EXPECT_EQ(CDialogPopup::GetModalCount(), 0u);
    return shown;
}

std::vector<std::wstring> Lines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(L'\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A lock folder of the user's own, open to others, in a TMPDIR whose name orders the terminal
// (a title), holds a stray byte, a right-to-left override, a space and a command after ";".
class HostileFolderName : public testing::Test {
protected:
    void SetUp() override
    {
        scratch_ = fs::path(testing::TempDir()) / "refused-start-words";
        fs::remove_all(scratch_);
        temporary_ = scratch_ / "a\x1B]0;OWNED\x07 b\xFF\xE2\x80\xAE;touch PWNED;c";
        lock_ = temporary_ / ("rivozor-" + std::to_string(::geteuid()));
        fs::create_directories(lock_);
        ::chmod(lock_.c_str(), 0755);
        refusal_ = {StartRefusal::Place::LockFolder, lock_.string(), "its mode is 0755, not 0700",
                    platform::OwnFolderFault::InTheWay, {}, ::geteuid()};
        refusal_.found.st_mode = S_IFDIR | 0755;
        refusal_.found.st_uid = ::geteuid();
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // Every name under the scratch folder, from it.
    std::set<std::string> Everything() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(scratch_))
            names.insert(fs::relative(entry.path(), scratch_).string());
        return names;
    }

    fs::path scratch_;
    fs::path temporary_;
    fs::path lock_;
    StartRefusal refusal_;
};

TEST_F(HostileFolderName, TheLineOrdersNoTerminalAndItsCommandActsOnThatFolderAlone)
{
    const std::string line = RefusedStartLine(refusal_);
    for (const char c : line)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << "a control byte in " << line;
    EXPECT_EQ(line.find("\xE2\x80\xAE"), std::string::npos) << line;
    EXPECT_EQ(platform::ShownLine(line), line) << "every byte shown as itself";
    const std::string shown = platform::ShownName(lock_.string());
    EXPECT_NE(shown.find("a\\u001B]0;OWNED\\u0007 b\\xFF\\u202E;touch PWNED;c/rivozor-"), std::string::npos) << shown;
    EXPECT_TRUE(line.starts_with("rivozor: cannot keep the running-copy lock in " + shown + ": ")) << line;

    // The command offered, pasted into a shell in the scratch folder.
    const size_t open = line.find("(chmod 700 ");
    const size_t close = line.rfind(") or remove it");
    ASSERT_TRUE(open != std::string::npos && close != std::string::npos && open < close) << line;
    const std::string command = line.substr(open + 1, close - open - 1);
    const std::set<std::string> before = Everything();
    const std::string run = "cd " + platform::ShellWord(scratch_.string()) + " && " + command;
    const int status = std::system(("sh -c " + platform::ShellWord(run)).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    struct stat lock {};
    ASSERT_EQ(::stat(lock_.c_str(), &lock), 0);
    EXPECT_EQ(lock.st_mode & 07777, 0700u) << command;
    EXPECT_EQ(Everything(), before) << "no PWNED file, nothing else made: " << command;
}

TEST_F(HostileFolderName, TheBoxShowsTheNameMarked)
{
    for (const int language : kLanguages) {
        SCOPED_TRACE(Language(language));
        const InLanguage set_up(language);
        const SeenBox box = ShowBox(refusal_, language, "hostile-name");
        EXPECT_TRUE(box.fits) << "the text within the box";
        for (const wchar_t c : box.text)
            EXPECT_FALSE((c < 0x20 && c != L'\n') || (c >= 0x7F && c < 0xA0) || c == 0x202E || c == 0xFFFD)
                << "U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_NE(box.text.find(L"a\\u001B]0;OWNED\\u0007 b\\xFF\\u202E;touch PWNED;c/rivozor-"), std::wstring::npos);
    }
}

// A lock folder's path longer than the box's width, in a folder of many names, in one long name
// and in Chinese: the path wraps on lines of its own (shortened in its middle past three of them)
// and the reason and the advice follow it whole; the line on standard error names all of it.
TEST(RefusedStartLongPath, WrapsAndWhyAndWhatToDoStay)
{
    std::string many = "/tmp";
    for (int i = 0; i < 30; ++i)
        many += "/abcdefghijklm";
    std::string chinese = "/home/u";
    for (int i = 0; i < 3; ++i) {
        chinese += "/";
        for (int j = 0; j < 40; ++j)
            chinese += "\xE6\x97\xA5\xE5\xBF\x97";  // 日志
    }
    const struct {
        const char* state;
        std::string temporary;
    } rows[] = {
        {"long-path", many},
        {"long-name", "/tmp/" + std::string(250, 'a')},
        {"long-chinese-path", chinese},
    };
    for (const auto& row : rows) {
        const std::string folder = row.temporary + "/rivozor-1000";
        ASSERT_GE(folder.size(), 250u);
        StartRefusal refusal{StartRefusal::Place::LockFolder, folder, "No space left on device",
                             platform::OwnFolderFault::System, {}, 1000, ENOSPC};
        EXPECT_NE(RefusedStartLine(refusal).find(folder), std::string::npos);
        for (const int language : kLanguages) {
            SCOPED_TRACE(std::string(row.state) + ", " + Language(language));
            const InLanguage set_up(language);
            const SeenBox box = ShowBox(refusal, language, row.state);
            EXPECT_TRUE(box.fits) << "the text within the box";
            const std::vector<std::wstring> lines = Lines(box.text);
            ASSERT_GE(lines.size(), 5u);
            EXPECT_EQ(lines.front(), GetLangText(IDS_START_LOCK_FOLDER));
            EXPECT_EQ(lines[lines.size() - 2], GetLangText(IDS_START_WHY_FULL));
            EXPECT_EQ(lines.back(), GetLangText(IDS_START_DO_MAKE_ROOM));
            std::wstring path;
            for (size_t i = 1; i + 2 < lines.size(); ++i)
                path += lines[i];
            EXPECT_GE(lines.size() - 3, 2u) << "the path on lines of its own";
            EXPECT_LE(lines.size() - 3, 3u);
            EXPECT_TRUE(path.starts_with(platform::ShownNameText(folder.substr(0, 20)))) << "where it is";
            EXPECT_TRUE(path.ends_with(L"/rivozor-1000")) << "what it is";
        }
    }
}

}  // namespace
}  // namespace shelltest
