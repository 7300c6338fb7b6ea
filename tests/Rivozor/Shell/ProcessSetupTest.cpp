// The process set-up, the language choice and the running-copy lock.
#include "CDlgMessageBox.h"
#include "LangText.h"
#include "ProcessSetup.h"
#include "RunningGuard.h"
#include "ShellFixture.h"
#include "UnansweredStart.h"
#include "language_manager.h"
#include "textkeys/LangKeys.h"
#include "platform/files/file_problems.h"
#include "platform/files/files.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/show_requests.h"
#include "silent_socket.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <tuple>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// Nothing is released until the last ProcessFini; then only the program's own English is left.
TEST(ProcessSetup, ReferenceCounted)
{
    const auto loaded = [] { return !vudo::get_language_manager().cover(false, {IDS_OK}).path.empty(); };
    App().SetCommandLine(L"-l1033");
    ProcessInit();
    ProcessInit();
    ProcessFini();
    EXPECT_TRUE(loaded());
    ProcessFini();
    EXPECT_FALSE(loaded());
    EXPECT_EQ(GetLangText(IDS_OK), L"OK");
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
        std::filesystem::create_directories(folder_ / "tmp");
        // A runtime folder others may enter makes the toolkit warn.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        // The spawned programs' temporary folder: where they keep their lock without a usable runtime folder.
        setenv("TMPDIR", (folder_ / "tmp").c_str(), 1);
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::filesystem::remove_all(folder_);
    }
    // Holds the lock at path as a running copy does, its process id written in it.
    static int HoldLock(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        const std::string pid = std::to_string(getpid()) + "\n";
        EXPECT_EQ(::write(fd, pid.data(), pid.size()), static_cast<ssize_t>(pid.size()));
        return fd;
    }
    // Starts the program with standard error to a file of the folder; its process id.
    pid_t Spawn(const std::string& err)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, (folder_ / err).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const char* argv[] = {RIVOZOR_PROGRAM, nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, RIVOZOR_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    std::string Printed(const std::string& err) const
    {
        std::ifstream in(folder_ / err);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The exit status once pid ends within the bound, else -1.
    static int Ended(pid_t pid, unsigned ms)
    {
        int status = 0;
        bool ended = false;
        if (!uidrive::WaitUntil([&] { return ended || (ended = waitpid(pid, &status, WNOHANG) == pid); }, ms))
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::filesystem::path folder_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(RunningCopy, SecondGuardIsNotTheFirstKnowsTheFirstsProcessAndTheLockGoesWithAnException)
{
    {
        RunningGuard first;
        EXPECT_TRUE(first.IsFirstInstance());
        EXPECT_EQ(first.RunningProcess(), std::nullopt);
        RunningGuard second;
        EXPECT_FALSE(second.IsFirstInstance());
        EXPECT_EQ(second.RunningProcess(), std::optional<pid_t>(getpid())) << "as the lock tells it";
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

// The program itself, while a copy holds the lock (this test, its process id written in it)
// and a second start cannot bring it to the front: one line on standard error that tells why
// and what helps, naming the copy's process id, and a box, which a session's end closes too;
// status 1. It searches nothing, opening no start window. A copy that listens and does not
// answer (stopped) is waited for; nothing listening, something in the socket's place or a path
// too long for a socket never answers, and the user is told what to end and what to remove.
TEST_F(RunningCopy, SecondProgramThatIsNotAnsweredSaysWhyAndEndsWithStatusOne)
{
    const std::string running = std::to_string(getpid());
    const std::string copy = "rivozor: a copy of Rivozor is already running (process " + running + ") and ";
    const std::string socket_name = "/rivozor-" + std::to_string(geteuid()) + ".socket";
    // Long enough that the socket's path is one byte too long for a socket's address.
    const std::string long_name = std::string(107 - (folder_ / "long-").string().size() - socket_name.size() + 1, 'x');
    struct Row {
        std::string name;  // of the runtime folder that holds the lock and the socket
        std::function<int(const std::string& socket)> place;  // what is at the socket's path; a socket to close or -1
        std::function<std::string(const std::string& socket)> line;
        pid_t pid = 0;
        int lock = -1;
        int listening = -1;
    } rows[] = {
        {"silent", [](const std::string& at) { return rivozor::test::ListenSilently(at); },
         [&](const std::string&) {
             return copy + "does not answer: wait a moment and start Rivozor again, or end process " + running +
                    " first";
         }},
        {"nothing", [](const std::string&) { return -1; },
         [&](const std::string& at) {
             return copy + "cannot be reached: nothing listens for a second start at its socket " + at +
                    ": end process " + running + " and start Rivozor again";
         }},
        {"folder", [](const std::string& at) { return ::mkdir(at.c_str(), 0700) == 0 ? -1 : -2; },
         [&](const std::string& at) {
             return copy + "cannot be reached: a folder is in the place of its socket " + at + ": end process " +
                    running + ", then remove " + at + " and start Rivozor again";
         }},
        {"pipe", [](const std::string& at) { return ::mkfifo(at.c_str(), 0600) == 0 ? -1 : -2; },
         [&](const std::string& at) {
             return copy + "cannot be reached: a named pipe is in the place of its socket " + at + ": end process " +
                    running + ", then remove " + at + " and start Rivozor again";
         }},
        {"long-" + long_name, [](const std::string&) { return -1; },
         [&](const std::string& at) {
             return copy + "cannot be reached: the path of its socket " + at +
                    " is longer than a socket's path may be (107 bytes): end process " + running +
                    ", then start Rivozor again with a shorter XDG_RUNTIME_DIR";
         }},
    };
    // Side by side: each start waits its second for an answer.
    for (Row& row : rows) {
        const std::filesystem::path runtime = folder_ / row.name;
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        row.lock = HoldLock((runtime / ("rivozor-" + std::to_string(geteuid()) + ".lock")).string());
        row.listening = row.place((runtime.string() + socket_name));
        ASSERT_NE(row.listening, -2) << row.name;
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        row.pid = Spawn(row.name.substr(0, 8) + ".txt");
    }
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    for (Row& row : rows) {
        SCOPED_TRACE(row.name.substr(0, 8));
        const std::string err = row.name.substr(0, 8) + ".txt";
        const std::string line = row.line((folder_ / row.name).string() + socket_name) + "\n";
        EXPECT_TRUE(uidrive::WaitUntil([&] { return Printed(err).find('\n') != std::string::npos; }, 20000))
            << Printed(err);
        EXPECT_EQ(Printed(err), line);
        EXPECT_EQ(Ended(row.pid, 300), -1) << "the box waits for its user";
        kill(row.pid, SIGTERM);
        EXPECT_EQ(Ended(row.pid, 20000), 1);
        EXPECT_EQ(Printed(err), line) << "one line";
        ::close(row.lock);
        if (row.listening >= 0)
            ::close(row.listening);
    }
}

// Run as root without a session, or with a runtime folder others may enter, the program takes
// a private runtime folder before the toolkit looks for one, so the toolkit prints nothing; its
// lock and socket go to the user's own folder in the temporary folder, so a second copy still
// finds the running one and ends once it answers.
TEST_F(RunningCopy, ProgramWithoutAUsableRuntimeFolderIsQuietAndKeepsItsLock)
{
    const std::filesystem::path own = folder_ / "tmp" / ("rivozor-" + std::to_string(geteuid()));
    std::filesystem::create_directory(own);
    std::filesystem::permissions(own, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    const std::string name = own / ("rivozor-" + std::to_string(geteuid()));
    for (const bool unset : {true, false}) {
        if (unset)
            unsetenv("XDG_RUNTIME_DIR");
        else
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                                      std::filesystem::perms::others_exec,
                                         std::filesystem::perm_options::replace);
        const int fd = HoldLock(name + ".lock");
        int asked = 0;
        const platform::ShowRequestListener running(name + ".socket", [&] { ++asked; });
        ASSERT_TRUE(running.Listening()) << running.Problem();
        const pid_t pid = Spawn("stderr.txt");
        EXPECT_EQ(Ended(pid, 20000), 0) << "the second copy ends once answered: " << Printed("stderr.txt");
        ::close(fd);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(Printed("stderr.txt"), "") << (unset ? "unset" : "0755");
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
}

// In a temporary folder that others may write to and that has no sticky bit, another user can
// swap the user's lock folder for one of theirs at any moment: here between the folder's check
// and the lock's use, over and over. The lock is never taken in the other user's folder: such a
// temporary folder is refused, with one line that says why.
TEST_F(RunningCopy, ALockFolderSwappedByAnotherUserNeverHoldsTheLock)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to be another user";
    namespace fs = std::filesystem;
    const fs::path shared = folder_ / "shared";
    const std::string own = "rivozor-" + std::to_string(geteuid());
    const std::string lock = own + ".lock";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(0777), fs::perm_options::replace);
    fs::create_directory(shared / own);
    fs::permissions(shared / own, fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directory(shared / "theirs");
    fs::permissions(shared / "theirs", fs::perms(0777), fs::perm_options::replace);
    ASSERT_EQ(chown((shared / "theirs").c_str(), 65534, 65534), 0);
    setenv("TMPDIR", shared.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    const int holder = ::open(shared.c_str(), O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    const pid_t racer = ::fork();
    ASSERT_GE(racer, 0);
    if (racer == 0) {
        // Only system calls here: the child of a threaded process.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        for (;;)
            ::renameat2(holder, own.c_str(), holder, "theirs", RENAME_EXCHANGE);
    }
    // Where a lock went, each folder known by its owner whatever its name is now: the racer
    // stands still meanwhile.
    const auto in_theirs = [&] {
        int status = 0;
        ::kill(racer, SIGSTOP);
        ::waitpid(racer, &status, WUNTRACED);
        bool found = false;
        for (const std::string& name : {own, std::string("theirs")}) {
            const int folder = ::openat(holder, name.c_str(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat status_of {};
            if (folder >= 0 && ::fstat(folder, &status_of) == 0 && status_of.st_uid == 65534 &&
                ::faccessat(folder, lock.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0) {
                found = true;
                ::unlinkat(folder, lock.c_str(), 0);
            }
            ::close(folder);
        }
        ::kill(racer, SIGCONT);
        return found;
    };
    constexpr int kStarts = 500;
    int refused = 0;
    int taken = 0;
    int theirs = 0;
    std::string said;
    for (int i = 0; i < kStarts; ++i) {
        if (const std::optional<std::string> problem = RunningGuard::UseRuntimeFolder()) {
            ++refused;
            said = *problem;
            continue;
        }
        const RunningGuard guard;
        ++taken;
        theirs += in_theirs() ? 1 : 0;
    }
    int status = 0;
    EXPECT_EQ(::waitpid(racer, &status, WNOHANG), 0) << "the racer ended: " << status;
    ::kill(racer, SIGKILL);
    ::waitpid(racer, &status, 0);
    ::close(holder);
    std::printf("%d starts: %d refused, %d took the lock, %d of them in the other user's folder\n", kStarts, refused,
                taken, theirs);
    EXPECT_EQ(theirs, 0);
    EXPECT_EQ(refused, kStarts);
    EXPECT_EQ(said, "cannot keep the running-copy lock in " + (shared / own).string() + ": the folder that holds it, " +
                        shared.string() +
                        ", may be written by others and has no sticky bit, so another user could put a folder of "
                        "theirs in its place");
}

// The box of a second start that could not bring the running copy to the front, in the
// language of the run: what is wrong, the socket's path where it matters, and what to do, with
// the copy's process id; its OK ends it. The line on standard error.
struct UnansweredCase {
    const char* state;
    platform::ShowAnswer answer;
    std::string socket;
    std::string line;
    std::wstring en;
    std::wstring zh;
};

const std::string kSocket = "/tmp/rivozor-1000/rivozor-1000.socket";
const std::wstring kWideSocket = L"/tmp/rivozor-1000/rivozor-1000.socket";
// Over the 107 bytes a socket's path may have: the box shows its start and its end.
const std::string kLongSocket =
    "/home/site-user/a-rather-long-folder-for-the-temporary-files/of-this-site/for-its-users/rivozor-1000/"
    "rivozor-1000.socket";
const std::wstring kShownLongSocket =
    L"/home/site-user/a-rather-long-folder-for-the-temp\u2026ite/for-its-users/rivozor-1000/rivozor-1000.socket";
using Answer = platform::ShowAnswer::Kind;

const UnansweredCase kUnanswered[] = {
    {"no-answer", {Answer::Silent, std::nullopt}, kSocket,
     "rivozor: a copy of Rivozor is already running (process 4242) and does not answer: wait a moment and start "
     "Rivozor again, or end process 4242 first\n",
     L"A copy of Rivozor is already running and does not answer.\n"
     L"Wait a moment and start Rivozor again, or end process 4242 first.",
     L"Rivozor 已经在运行，但没有响应。\n请稍候再启动 Rivozor，或先结束进程 4242。"},
    {"in-the-way", {Answer::InTheWay, platform::InTheWay{platform::InTheWay::Kind::Folder}}, kSocket,
     "rivozor: a copy of Rivozor is already running (process 4242) and cannot be reached: a folder is in the place "
     "of its socket " + kSocket + ": end process 4242, then remove " + kSocket + " and start Rivozor again\n",
     L"A copy of Rivozor is already running and cannot be reached: a folder is in the place of its socket:\n" +
         kWideSocket + L"\nEnd process 4242, then remove it and start Rivozor again.",
     L"Rivozor 已经在运行，但无法联系到它：它的套接字的位置上有一个文件夹：\n" + kWideSocket +
         L"\n请先结束进程 4242，再删除它，然后重新启动 Rivozor。"},
    {"too-long", {Answer::PathTooLong, std::nullopt}, kLongSocket,
     "rivozor: a copy of Rivozor is already running (process 4242) and cannot be reached: the path of its socket " +
         kLongSocket +
         " is longer than a socket's path may be (107 bytes): end process 4242, then start Rivozor again with a "
         "shorter TMPDIR\n",
     L"A copy of Rivozor is already running and cannot be reached: its socket's path is over 107 bytes:\n" +
         kShownLongSocket + L"\nEnd process 4242, then start Rivozor again with a shorter TMPDIR.",
     L"Rivozor 已经在运行，但无法联系到它：它的套接字路径超过了 107 字节：\n" + kShownLongSocket +
         L"\n请先结束进程 4242，然后以更短的 TMPDIR 重新启动 Rivozor。"},
    {"not-listening", {Answer::NotListening, std::nullopt}, kSocket,
     "rivozor: a copy of Rivozor is already running (process 4242) and cannot be reached: nothing listens for a "
     "second start at its socket " + kSocket + ": end process 4242 and start Rivozor again\n",
     L"A copy of Rivozor is already running, but nothing listens for a second start at its socket:\n" + kWideSocket +
         L"\nEnd process 4242 and start Rivozor again.",
     L"Rivozor 已经在运行，但没有程序在它的套接字上等待再次启动的请求：\n" + kWideSocket +
         L"\n请先结束进程 4242，然后重新启动 Rivozor。"},
};

void PrintTo(const UnansweredCase& c, std::ostream* out) { *out << c.state; }

class UnansweredStartBox : public testing::TestWithParam<std::tuple<UnansweredCase, int>> {};

TEST_P(UnansweredStartBox, TellsWhyAndWhatHelps)
{
    const auto& [c, language_id] = GetParam();
    const std::string language = language_id == 2052 ? "zh" : "en";
    App().SetCommandLine(L"-l" + std::to_wstring(language_id));
    ProcessInit();
    struct Seen {
        bool done = false;
        std::wstring text;
    } seen;
    const std::string picture = std::string(RIVOZOR_SHOT_DIR) + "/167-second-start-" + c.state + "-" + language + ".png";
    platform::PostToUiThread([&seen, picture] {
        const size_t open = CDialogPopup::GetModalCount();
        auto* box = open > 0 ? dynamic_cast<CDlgMessageBox*>(CDialogPopup::GetModalAt(open - 1)) : nullptr;
        seen.done = true;
        if (box == nullptr) {
            ADD_FAILURE() << "no box";
            return;
        }
        seen.text = box->GetMessageText();
        EXPECT_TRUE(uidrive::SavePng(box->GetSafeHwnd(), picture));
        uidrive::Click(::GetDlgItem(box->GetSafeHwnd(), IDOK));
    });
    testing::internal::CaptureStderr();
    TellUnansweredStart(c.answer, c.socket, "TMPDIR", 4242);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(seen.done);
    EXPECT_EQ(CDialogPopup::GetModalCount(), 0u);
    EXPECT_EQ(seen.text, language_id == 2052 ? c.zh : c.en);
    EXPECT_EQ(told, c.line);
    ProcessFini();
    App().SetCommandLine(L"");
}

INSTANTIATE_TEST_SUITE_P(States, UnansweredStartBox,
                         testing::Combine(testing::ValuesIn(kUnanswered), testing::Values(1033, 2052)),
                         [](const testing::TestParamInfo<UnansweredStartBox::ParamType>& info) {
                             std::string name = std::string(std::get<0>(info.param).state) +
                                                (std::get<1>(info.param) == 1033 ? "_en" : "_zh");
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// What is in the socket's place, named in the line and in the box in its language.
TEST(UnansweredStart, NamesWhatIsInTheSocketsPlace)
{
    using Way = platform::InTheWay::Kind;
    const struct Row {
        platform::InTheWay in_the_way;
        std::string line;
        std::wstring en;
        std::wstring zh;
    } rows[] = {
        {{Way::Folder}, "a folder", L"a folder", L"一个文件夹"},
        {{Way::SymbolicLink}, "a symbolic link", L"a symbolic link", L"一个符号链接"},
        {{Way::NamedPipe}, "a named pipe", L"a named pipe", L"一个命名管道"},
        {{Way::NotASocket}, "a file that is no socket", L"a file that is no socket", L"一个不是套接字的文件"},
        {{Way::OtherUsersFile, 65534}, "a file of user 65534", L"a file of user 65534", L"用户 65534 的一个文件"},
    };
    AnsweringMessageBox box;
    for (const int language : {1033, 2052}) {
        App().SetCommandLine(L"-l" + std::to_wstring(language));
        ProcessInit();
        vudo::SetMessageBoxHost(&box);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.line);
            box.asked.clear();
            testing::internal::CaptureStderr();
            TellUnansweredStart({Answer::InTheWay, row.in_the_way}, "/s", "TMPDIR", 7);
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "rivozor: a copy of Rivozor is already running (process 7) and cannot be reached: " + row.line +
                          " is in the place of its socket /s: end process 7, then remove /s and start Rivozor again\n");
            ASSERT_EQ(box.asked.size(), 1u);
            const std::wstring& what = language == 2052 ? row.zh : row.en;
            EXPECT_NE(box.asked.front().find(language == 2052 ? L"位置上有" + what + L"：" : L": " + what + L" is in"),
                      std::wstring::npos)
                << language;
        }
        vudo::SetMessageBoxHost(nullptr);
        ProcessFini();
    }
    App().SetCommandLine(L"");
}

// Without the process id (a copy that has just taken the lock), whatever the answer: the box
// and the line say to wait, as the next start is told the rest.
TEST(UnansweredStart, WithoutTheProcessId)
{
    App().SetCommandLine(L"-l1033");
    ProcessInit();
    AnsweringMessageBox box;
    vudo::SetMessageBoxHost(&box);
    for (const Answer kind : {Answer::Silent, Answer::NotListening, Answer::PathTooLong}) {
        box.asked.clear();
        testing::internal::CaptureStderr();
        TellUnansweredStart({kind, std::nullopt}, kSocket, "TMPDIR", std::nullopt);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "rivozor: a copy of Rivozor is already running and does not "
                                                          "answer: wait a moment and start Rivozor again\n");
        EXPECT_EQ(box.asked, std::vector<std::wstring>{L"A copy of Rivozor is already running and does not answer.\n"
                                                       L"Wait a moment and start Rivozor again."});
    }
    vudo::SetMessageBoxHost(nullptr);
    ProcessFini();
    App().SetCommandLine(L"");
}

}  // namespace
}  // namespace shelltest
