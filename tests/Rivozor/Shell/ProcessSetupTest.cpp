// The process set-up, the language choice and the running-copy lock.
#include "LangText.h"
#include "ProcessSetup.h"
#include "RunningGuard.h"
#include "ShellFixture.h"
#include "textkeys/LangKeys.h"
#include "platform/files/file_problems.h"
#include "platform/files/files.h"
#include "platform/windows/event_loop.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace shelltest {
namespace {

TEST(ProcessSetup, CommandLineLanguage)
{
    const struct {
        const wchar_t* arguments;
        int id;
    } cases[] = {
        {L"", 0},          {L"-l2052", 2052},     {L"-L2052", 2052},       {L"-l0", 0},
        {L"-l", 0},        {L"-lx -l2052", 0},    {L"-l -l2052", 2052},    {L"x -l1041 -l2052", 1041},
        {L"-l12ab", 12},   {L"--l2052", 0},       {L"a  -l1033", 1033},    {L"-l99999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCmdLineLangID(c.arguments), c.id) << c.arguments;
}

TEST(ProcessSetup, FaceByPrimaryLanguage)
{
    const struct {
        int id;
        const wchar_t* face;
    } cases[] = {{2052, L"Times New Roman"}, {4, L"Times New Roman"}, {1033, L"Calibri"}, {3082, L"Calibri"},
                 {1041, L"Arial Unicode MS"}, {1042, L"Arial Unicode MS"}, {1031, L"Calibri"}, {0, L"Calibri"}};
    for (const auto& c : cases)
        EXPECT_EQ(FaceOfLanguage(c.id), c.face) << c.id;
}

// Command line first, then the choice file, then the system's language.
TEST(ProcessSetup, LanguageChoiceOrder)
{
    const char* saved = std::getenv("LC_ALL");
    const std::string keep = saved != nullptr ? saved : "";
    // A program folder of its own: the click tables of this binary, which ctest may run at the
    // same time, store and remove the choice in the shared one.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rivozor-language-choice-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    platform::SetProgramFolder(folder.string());
    App().SetCommandLine(L"-l1041");
    InitLanguageId();
    EXPECT_EQ(GetCurrentLangID(), 1041);
    EXPECT_TRUE(IsCmdLineLanguage());

    App().SetCommandLine(L"-l0");
    ASSERT_TRUE(SaveLangID(2052));
    InitLanguageId();
    EXPECT_EQ(GetCurrentLangID(), 2052);
    EXPECT_FALSE(IsCmdLineLanguage());

    std::filesystem::remove(folder / "RivozorCfg" / "LangID.ini");
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    InitLanguageId();
    EXPECT_EQ(GetCurrentLangID(), 1041);
    setenv("LC_ALL", keep.c_str(), 1);
    App().SetCommandLine(L"");
    platform::SetProgramFolder("");
    std::filesystem::remove_all(folder);
}

// Nothing is released until the last ProcessFini.
TEST(ProcessSetup, ReferenceCounted)
{
    App().SetCommandLine(L"-l1033");
    ProcessInit();
    ProcessInit();
    ProcessFini();
    EXPECT_FALSE(GetLangText(IDS_OK).empty());
    ProcessFini();
    EXPECT_TRUE(GetLangText(IDS_OK).empty());
    ProcessFini();  // one too many changes nothing
    App().SetCommandLine(L"");
}

// A file that cannot be used is told in a box once a window can show one: what start-up met
// waits for the process set-up, each file once, a later reason joining its file's box.
TEST(ProcessSetup, UnusableFilesAreToldInABoxOnceEach)
{
    platform::ForgetFileProblems();
    platform::ReportFileProblem("/lab/Lang/English.txt", "line 2: not UTF-8 text");
    App().SetCommandLine(L"-l1033");
    ProcessInit();
    AnsweringMessageBox box;
    vudo::SetMessageBoxHost(&box);
    platform::ReportFileProblem("/lab/DServer/DServer_en.ini", "line 4: servernum=-1 does not fit");
    platform::ReportFileProblem("/lab/DServer/DServer_en.ini", "line 9: found later");
    platform::ReportFileProblem("/lab/DServer/DServer_en.ini", "line 9: found later");
    platform::ProcessEvents(50);
    EXPECT_EQ(box.asked, (std::vector<std::wstring>{L"/lab/Lang/English.txt\nline 2: not UTF-8 text",
                                                    L"/lab/DServer/DServer_en.ini\nline 4: servernum=-1 does not fit"
                                                    L"\nline 9: found later"}));
    ProcessFini();
    vudo::SetMessageBoxHost(nullptr);
    platform::ForgetFileProblems();
    App().SetCommandLine(L"");
}

class RunningCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() / ("rivozor-run-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        // A runtime folder others may enter makes the toolkit warn.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        const char* saved = std::getenv("XDG_RUNTIME_DIR");
        saved_ = saved != nullptr ? saved : "";
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
    void TearDown() override
    {
        if (saved_.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }
    // Holds the lock as a running copy would.
    int HoldLock()
    {
        const int fd = ::open(RunningGuard::LockPath().c_str(), O_RDWR | O_CREAT, 0600);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        return fd;
    }

    std::filesystem::path folder_;
    std::string saved_;
};

TEST_F(RunningCopy, SecondGuardIsNotTheFirstAndTheLockGoesWithAnException)
{
    {
        RunningGuard first;
        EXPECT_TRUE(first.IsFirstInstance());
        RunningGuard second;
        EXPECT_FALSE(second.IsFirstInstance());
    }
    try {
        RunningGuard guard;
        EXPECT_TRUE(guard.IsFirstInstance());
        throw std::runtime_error("main loop");
    } catch (const std::runtime_error&) {
    }
    RunningGuard after;
    EXPECT_TRUE(after.IsFirstInstance()) << "released when the exception left";
    EXPECT_TRUE(GetLangText(IDS_OK).size() > 0);
}

// The program itself, while another copy holds the lock: it ends at once with status 0 and
// opens no window (so it never searches either).
TEST_F(RunningCopy, SecondProgramEndsSilently)
{
    const int fd = HoldLock();
    const char* argv[] = {RIVOZOR_PROGRAM, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, RIVOZOR_PROGRAM, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    int status = 0;
    bool ended = false;
    ASSERT_TRUE(uidrive::WaitUntil([&] { return ended || (ended = waitpid(pid, &status, WNOHANG) == pid); }, 20000));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::close(fd);
}

// Run as root without a session, or with a runtime folder others may enter, the program takes
// a private runtime folder before the toolkit looks for one, so the toolkit prints nothing; its
// lock stays where the session's folder puts it, so a second copy still ends.
TEST_F(RunningCopy, ProgramWithoutAUsableRuntimeFolderIsQuietAndKeepsItsLock)
{
    for (const bool unset : {true, false}) {
        if (unset)
            unsetenv("XDG_RUNTIME_DIR");
        else
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                                      std::filesystem::perms::others_exec,
                                         std::filesystem::perm_options::replace);
        const int fd = HoldLock();
        const std::string printed = (folder_ / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const char* argv[] = {RIVOZOR_PROGRAM, nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, RIVOZOR_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        bool ended = false;
        ASSERT_TRUE(uidrive::WaitUntil([&] { return ended || (ended = waitpid(pid, &status, WNOHANG) == pid); }, 20000));
        ::close(fd);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second copy ends at once";
        std::ifstream in(printed);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(text.find("QStandardPaths"), std::string::npos) << (unset ? "unset: " : "0755: ") << text;
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
}

}  // namespace
}  // namespace shelltest
