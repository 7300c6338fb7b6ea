// The process set-up, the language choice and the running-copy lock.
#include "AnsweredBox.h"
#include "CDialogPopup.h"
#include "LangText.h"
#include "ProcessSetup.h"
#include "RunningCopy.h"
#include "RunningGuard.h"
#include "ShellFixture.h"
#include "RefusedStart.h"
#include "UnansweredStart.h"
#include "language_manager.h"
#include "textkeys/LangKeys.h"
#include "platform/files/file_problems.h"
#include "platform/files/files.h"
#include "platform/files/own_folder.h"
#include "platform/files/shell_word.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/show_requests.h"
#include "c_locale.h"
#include "name_swapper.h"
#include "silent_socket.h"
#include "traffic_wait.h"

#include <algorithm>
#include <cerrno>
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
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
    rivozor::test::Rest();  // the boxes were posted
    EXPECT_EQ(box.asked, (std::vector<std::wstring>{L"/lab/Lang/English.txt\nline 2: not UTF-8 text",
                                                    L"/lab/DServer/DServer_en.ini\nline 4: servernum=-1 does not fit"
                                                    L"\nline 9: found later"}));
    ProcessFini();
    vudo::SetMessageBoxHost(nullptr);
    platform::ForgetFileProblems();
    App().SetCommandLine(L"");
}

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

// A session's runtime folder and the temporary folder are used as their paths resolve, and the
// toolkit pointed at what was checked: a link on the way, in a folder nobody else can change,
// leads where it led when checked. A runtime folder with a folder above it that others may
// write is passed over, for the lock as for the toolkit, as one that is not the user's alone is.
TEST_F(RunningCopy, FoldersAreUsedAsTheyResolveAndARuntimeFolderOnlyWhereNobodyElseCanSwapIt)
{
    namespace fs = std::filesystem;
    const fs::path found = fs::canonical(folder_);
    const std::string own = "rivozor-" + std::to_string(geteuid());
    for (const char* folder : {"real", "real/session", "open", "open/inner", "open/inner/session"})
        ASSERT_EQ(::mkdir((folder_ / folder).c_str(), 0755), 0);
    for (const char* folder : {"real/session", "open/inner/session"})
        fs::permissions(folder_ / folder, fs::perms::owner_all, fs::perm_options::replace);
    fs::permissions(folder_ / "open", fs::perms(0777), fs::perm_options::replace);
    fs::create_directory_symlink(folder_ / "real", folder_ / "link");
    fs::create_directory_symlink(folder_ / "tmp", folder_ / "tmp-link");
    const struct Row {
        const char* runtime;  // nullptr: unset
        const char* tmpdir;
        fs::path lock_folder;
        bool session;  // the toolkit keeps the session's runtime folder, as it resolves
    } rows[] = {
        {"link/session", "tmp", found / "real" / "session", true},
        {"open/inner/session", "tmp", found / "tmp" / own, false},
        {nullptr, "tmp-link", found / "tmp" / own, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.runtime != nullptr ? row.runtime : row.tmpdir);
        if (row.runtime != nullptr)
            setenv("XDG_RUNTIME_DIR", (folder_ / row.runtime).c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", (folder_ / row.tmpdir).c_str(), 1);
        ASSERT_FALSE(RunningGuard::UseRuntimeFolder(1, kCommandLine).has_value());
        EXPECT_EQ(RunningGuard::LockPath(), (row.lock_folder / (own + ".lock")).string());
        EXPECT_EQ(RunningGuard::SocketPath(), (row.lock_folder / (own + ".socket")).string());
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        ASSERT_NE(runtime, nullptr);
        if (row.session) {
            EXPECT_EQ(runtime, row.lock_folder.string());
        } else {
            if (row.runtime != nullptr) {
                EXPECT_NE(runtime, (folder_ / row.runtime).string());
            }
            EXPECT_EQ(platform::FindOwnFolder(runtime).path, runtime) << "a private one of the user's alone";
        }
    }
}

// With the session's runtime folder passed over (open to others, as some systems make it, or a
// link) the toolkit gets a private one, and the session's Wayland compositor, named relative to
// the session's folder (or by the default name), is named by its socket's whole path there: the
// compositor the session's other programs reach. A whole path, a platform that tries no Wayland
// and a runtime folder that is kept leave the name as it was.
TEST_F(RunningCopy, APassedOverRuntimeFoldersCompositorIsNamedByItsWholePath)
{
    namespace fs = std::filesystem;
    ASSERT_EQ(::mkdir((folder_ / "open").c_str(), 0700), 0);
    fs::permissions(folder_ / "open", fs::perms(0755), fs::perm_options::replace);
    ASSERT_EQ(::mkdir((folder_ / "own").c_str(), 0700), 0);
    fs::create_directory_symlink(folder_ / "own", folder_ / "link");
    const char* const wayland[] = {"rivozor", "-platform", "wayland", nullptr};
    const char* const offscreen[] = {"rivozor", "-platform", "offscreen", nullptr};
    const struct Row {
        const char* runtime;
        std::optional<std::string> named;  // WAYLAND_DISPLAY before; nothing: unset
        const char* const* argv;
        std::optional<std::string> after;
    } rows[] = {
        {"open", "wayland-0", wayland, (folder_ / "open" / "wayland-0").string()},
        {"link", std::nullopt, wayland, (folder_ / "link" / "wayland-0").string()},
        {"open", "/elsewhere/wayland-1", wayland, "/elsewhere/wayland-1"},
        {"open", "wayland-0", offscreen, "wayland-0"},
        {"own", "wayland-0", wayland, "wayland-0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.runtime) + " " + row.named.value_or("unset") + " " + row.argv[2]);
        setenv("XDG_RUNTIME_DIR", (folder_ / row.runtime).c_str(), 1);
        if (row.named)
            setenv("WAYLAND_DISPLAY", row.named->c_str(), 1);
        else
            unsetenv("WAYLAND_DISPLAY");
        ASSERT_FALSE(RunningGuard::UseRuntimeFolder(3, row.argv).has_value());
        const char* named = std::getenv("WAYLAND_DISPLAY");
        EXPECT_EQ(named != nullptr ? std::optional<std::string>(named) : std::nullopt, row.after);
        const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
        if (std::string(row.runtime) == "own")
            EXPECT_EQ(runtime, fs::canonical(folder_ / "own").string());
        else
            EXPECT_EQ(platform::FindOwnFolder(runtime).path, runtime) << "a private one of the user's alone";
    }
}

// Where another user can rename the user's lock folder, or a folder above it, and put one of
// theirs in its place (the folder that holds it open to all without the sticky bit; TMPDIR a
// folder of the user's in another user's folder, swapped for a link to a folder of theirs that
// all may write with the sticky bit), the swap, over and over while the program starts.
class SwappedLockFolder : public RunningCopy {
protected:
    struct Layout {
        const char* name;
        std::string tmpdir;
        std::filesystem::path swapped_in;  // the folder whose names are exchanged
        std::string first, second;
        std::filesystem::path mine;    // the user's folder, taken for the lock folder or above it
        std::filesystem::path theirs;  // the other user's folder put in its place
        std::string lock;              // where the lock is, from either
        std::string line;              // what the start says
    };

    std::vector<Layout> Layouts()
    {
        namespace fs = std::filesystem;
        const fs::path found = fs::canonical(folder_);
        const std::string own = "rivozor-" + std::to_string(geteuid());
        const std::string swap = ", so another user could put a folder of theirs in its place";
        const std::string own_tmpdir = ": start Rivozor with TMPDIR set to a folder of your own that only you can change";
        // The lock folder itself, in a folder all may write without the sticky bit.
        const fs::path open = folder_ / "open";
        MakeFolder(open, 0777, 0);
        MakeFolder(open / own, 0700, 0);
        MakeFolder(open / "theirs", 0777, 65534);
        // TMPDIR in a folder of the other user's, which all may write.
        const fs::path above = folder_ / "above";
        MakeFolder(above, 0777, 65534);
        MakeFolder(above / "mine", 0700, 0);
        MakeFolder(folder_ / "theirs", 01777, 65534);
        fs::create_directory_symlink(folder_ / "theirs", above / "link");
        return {
            {"the folder that holds it", open.string(), open, own, "theirs", open / own, open / "theirs", own + ".lock",
             "rivozor: cannot keep the running-copy lock in " + (open / own).string() + ": the folder " +
                 (found / "open").string() + " above it may be written by others and has no sticky bit" + swap + own_tmpdir},
            {"a folder above it", (above / "mine").string(), above, "mine", "link", above / "mine", folder_ / "theirs",
             own + "/" + own + ".lock",
             "rivozor: cannot keep the running-copy lock in " + (above / "mine" / own).string() + ": the folder " +
                 (found / "above").string() + " above it belongs to user 65534, who could put a folder of theirs "
                                              "in its place" + own_tmpdir},
        };
    }
    static void MakeFolder(const std::filesystem::path& folder, unsigned mode, uid_t owner)
    {
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    }
    // Whether a lock, or a socket beside it, is in a folder (open at fd); removed, so that each
    // start is told apart.
    static bool Took(int folder, const Layout& layout)
    {
        bool found = false;
        for (const std::string& name : {layout.lock, layout.lock.substr(0, layout.lock.size() - 4) + "socket"})
            found = ::unlinkat(folder, name.c_str(), 0) == 0 || found;
        return found;
    }
    // Each folder known by what it is, whatever its name is now.
    static int Open(const std::filesystem::path& folder)
    {
        return ::open(folder.c_str(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
};

// Started in-process, 500 times a layout, with the listener for a second start.
TEST_F(SwappedLockFolder, NeverHoldsTheLock)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to be another user";
    unsetenv("XDG_RUNTIME_DIR");
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        setenv("TMPDIR", layout.tmpdir.c_str(), 1);
        const int theirs_folder = Open(layout.theirs);
        // Another user's folder, or a link to one, for the user's.
        const testharness::NameSwapper swapper(layout.swapped_in, {{layout.first, layout.second}}, 65534);
        constexpr int kStarts = 500;
        int refused = 0;
        int taken = 0;
        int theirs = 0;
        std::string said;
        for (int i = 0; i < kStarts; ++i) {
            if (const std::optional<StartRefusal> refusal = RunningGuard::UseRuntimeFolder(1, kCommandLine)) {
                ++refused;
                said = RefusedStartLine(*refusal);
                continue;
            }
            const RunningGuard guard([] {});
            ++taken;
            theirs += swapper.Still([&] { return Took(theirs_folder, layout); }) ? 1 : 0;
        }
        ::close(theirs_folder);
        EXPECT_TRUE(swapper.Swapping());
        std::printf("%s: %d starts: %d refused, %d took the lock, %d of them in the other user's folder\n",
                    layout.name, kStarts, refused, taken, theirs);
        EXPECT_EQ(theirs, 0);
        EXPECT_EQ(refused, kStarts);
        EXPECT_EQ(said, layout.line);
    }
}

// The program itself, started 30 times while the folder above its lock folder is swapped: it
// ends at once with one line that names the folder and why, status 1, before the toolkit could
// warn of a runtime folder, and its lock and socket are never in the other user's folder.
TEST_F(SwappedLockFolder, ProgramEndsAtOnceSayingWhy)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to be another user";
    unsetenv("XDG_RUNTIME_DIR");
    const Layout layout = Layouts().back();
    setenv("TMPDIR", layout.tmpdir.c_str(), 1);
    const int mine = Open(layout.mine);
    const int theirs_folder = Open(layout.theirs);
    const testharness::NameSwapper swapper(layout.swapped_in, {{layout.first, layout.second}}, 65534);
    constexpr int kStarts = 30;
    int ran = 0;
    int theirs = 0;
    int toolkit = 0;
    int told = 0;
    for (int i = 0; i < kStarts; ++i) {
        const pid_t pid = Spawn("start.txt");
        int status = 0;
        bool ended = false;
        bool in_theirs = false;
        bool in_mine = false;
        // Until it ends, or its lock is found (a start that runs on).
        uidrive::WaitUntil(
            [&] {
                if (ended || in_theirs || in_mine || (ended = ::waitpid(pid, &status, WNOHANG) == pid))
                    return true;
                in_theirs = swapper.Still([&] { return Took(theirs_folder, layout); });
                in_mine = Took(mine, layout);
                return in_theirs || in_mine;
            },
            20000);
        if (!ended) {
            ++ran;
            ::kill(pid, SIGTERM);
            ended = Ended(pid, 20000) >= 0;
            in_theirs = swapper.Still([&] { return Took(theirs_folder, layout); }) || in_theirs;
            Took(mine, layout);
        }
        const std::string said = Printed("start.txt");
        theirs += in_theirs ? 1 : 0;
        toolkit += said.find("QStandardPaths") != std::string::npos ? 1 : 0;
        told += ended && WIFEXITED(status) && WEXITSTATUS(status) == 1 && said == layout.line + "\n" ? 1 : 0;
    }
    ::close(mine);
    ::close(theirs_folder);
    EXPECT_TRUE(swapper.Swapping());
    std::printf("%d starts: %d told the folder and ended with status 1, %d ran on, %d with the lock in the other "
                "user's folder, %d with a line of the toolkit's\n",
                kStarts, told, ran, theirs, toolkit);
    EXPECT_EQ(told, kStarts) << Printed("start.txt");
    EXPECT_EQ(theirs, 0);
    EXPECT_EQ(toolkit, 0);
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
    SeenBox seen;
    AnswerTheBox(seen, std::string(RIVOZOR_SHOT_DIR) + "/167-second-start-" + c.state + "-" + language + ".png");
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

// A session under LANG=C whose temporary folder is named in Chinese, with a byte of no character
// in its name: the line and the box name the socket as the file manager does.
TEST(UnansweredStart, ASocketsPathOutsideAUtf8Locale)
{
    App().SetCommandLine(L"-l1033");
    ProcessInit();
    AnsweringMessageBox box;
    vudo::SetMessageBoxHost(&box);
    std::string told;
    {
        testharness::UnderCLocale c_locale;
        EXPECT_TRUE(testharness::UnderCLocale::LacksChinese());
        testing::internal::CaptureStderr();
        TellUnansweredStart({Answer::NotListening, std::nullopt},
                            "/tmp/\xE4\xB8\xB4\xE6\x97\xB6\xFF/rivozor-1000/rivozor-1000.socket", "TMPDIR", 7);
        told = testing::internal::GetCapturedStderr();
    }
    vudo::SetMessageBoxHost(nullptr);
    ProcessFini();
    App().SetCommandLine(L"");
    EXPECT_NE(told.find(" at its socket /tmp/\u4E34\u65F6\\xFF/rivozor-1000/rivozor-1000.socket: "), std::string::npos)
        << told;
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_NE(box.asked.front().find(L"\n/tmp/\u4E34\u65F6\\xFF/rivozor-1000/rivozor-1000.socket\n"), std::wstring::npos)
        << box.asked.front();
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

// The box of a start refused for want of a folder of the user's alone, in the language of the
// run: the folder on a line of its own, why, and what the user can do about it (who may remove
// what is in the way, the mode to fix, room to make or a TMPDIR of the user's own); its OK ends
// it. The line on standard error says the same.
struct RefusedCase {
    const char* state;
    StartRefusal refusal;
    std::string line;
    std::wstring en;
    std::wstring zh;
};

struct stat Found(mode_t mode, uid_t owner)
{
    struct stat found {};
    found.st_mode = mode;
    found.st_uid = owner;
    return found;
}

using Place = StartRefusal::Place;
using Fault = platform::OwnFolderFault;
const std::string kLockLine = "rivozor: cannot keep the running-copy lock in /tmp/rivozor-1000: ";
const std::wstring kLockEn = L"Rivozor cannot start: the folder for its lock cannot be used:\n/tmp/rivozor-1000\n";
const std::wstring kLockZh = L"Rivozor 无法启动：无法使用存放其锁文件的文件夹：\n/tmp/rivozor-1000\n";
const std::string kOwnTmpdir = "start Rivozor with TMPDIR set to a folder of your own";
const std::wstring kOwnTmpdirEn = L"Start Rivozor with TMPDIR set to a folder of your own that only you can change.";
const std::wstring kOwnTmpdirZh = L"请将 TMPDIR 设为只有您自己能修改的文件夹，然后重新启动 Rivozor。";
const std::wstring kMakeRoomEn =
    L"There is no space left on its disk.\nMake room on that disk, or start Rivozor with TMPDIR set to a folder of "
    L"your own on another disk.";
const std::wstring kMakeRoomZh =
    L"它所在的磁盘已没有剩余空间。\n请清理该磁盘的空间，或将 TMPDIR 设为另一磁盘上您自己的文件夹，然后重新启动 Rivozor。";

const std::wstring kLockFileEn =
    L"Rivozor cannot start: its lock file cannot be used:\n/tmp/rivozor-1000/rivozor-1000.lock\n";
const std::wstring kLockFileZh = L"Rivozor 无法启动：无法使用它的锁文件：\n/tmp/rivozor-1000/rivozor-1000.lock\n";
const std::wstring kAgainEn = L"Start Rivozor again, and if it is refused again, show this message to the administrator.";
const std::wstring kAgainZh = L"请重新启动 Rivozor；如果仍被拒绝，请将此消息告知管理员。";

const RefusedCase kRefused[] = {
    {"other-users",
     {Place::LockFolder, "/tmp/rivozor-1000", "it belongs to user 1001", Fault::InTheWay, Found(S_IFDIR | 0700, 1001),
      1000},
     kLockLine + "it belongs to user 1001: ask user 1001 or the administrator to remove it, or " + kOwnTmpdir,
     kLockEn + L"It belongs to user 1001.\nAsk user 1001 or the administrator to remove it, or start Rivozor with "
               L"TMPDIR set to a folder of your own.",
     kLockZh + L"它属于用户 1001。\n请让用户 1001 或管理员删除它，或将 TMPDIR 设为您自己的文件夹，然后重新启动 Rivozor。"},
    {"roots-link",
     {Place::LockFolder, "/tmp/rivozor-1000", "it is a symbolic link", Fault::InTheWay, Found(S_IFLNK | 0777, 0), 1000},
     kLockLine + "it is a symbolic link: ask the administrator to remove it, or " + kOwnTmpdir,
     kLockEn + L"It is a symbolic link.\nAsk the administrator to remove it, or start Rivozor with TMPDIR set to a "
               L"folder of your own.",
     kLockZh + L"它是一个符号链接。\n请让管理员删除它，或将 TMPDIR 设为您自己的文件夹，然后重新启动 Rivozor。"},
    {"own-file",
     {Place::LockFolder, "/tmp/rivozor-1000", "it is not a folder", Fault::InTheWay, Found(S_IFREG | 0644, 1000), 1000},
     kLockLine + "it is not a folder: remove it and start Rivozor again",
     kLockEn + L"It is not a folder.\nRemove it and start Rivozor again.",
     kLockZh + L"它不是文件夹。\n请删除它，然后重新启动 Rivozor。"},
    {"open-to-others",
     {Place::LockFolder, "/tmp/rivozor-1000", "its mode is 0755, not 0700", Fault::InTheWay,
      Found(S_IFDIR | 0755, 1000), 1000},
     kLockLine + "its mode is 0755, not 0700: close it to others (chmod 700 /tmp/rivozor-1000) or remove it, and "
                 "start Rivozor again",
     kLockEn + L"Its group or other users have rights on it: its mode is 0755, not 0700.\nClose it to others (chmod "
               L"700) or remove it, and start Rivozor again.",
     kLockZh + L"它的组或其他用户对它有权限：它的权限是 0755，而不是 0700。\n请禁止其他用户访问它（chmod 700）或删除它，然后重新启动 Rivozor。"},
    // Others cannot use it, but the user cannot either: what is wrong is the user's own rights.
    {"closed-to-its-owner",
     {Place::LockFolder, "/tmp/rivozor-1000",
      "its mode is 0500, not 0700: it does not give you all of read, write and enter", Fault::InTheWay,
      Found(S_IFDIR | 0500, 1000), 1000},
     kLockLine + "its mode is 0500, not 0700: it does not give you all of read, write and enter: give it mode 0700 "
                 "(chmod 700 /tmp/rivozor-1000) or remove it, and start Rivozor again",
     kLockEn + L"It does not give you all of read, write and enter: its mode is 0500, not 0700.\nGive it mode 0700 "
               L"(chmod 700) or remove it, and start Rivozor again.",
     kLockZh + L"它没有给您读取、写入和进入的全部权限：它的权限是 0500，而不是 0700。\n请将它的权限设为 0700（chmod 700）或删除它，然后重新启动 Rivozor。"},
    // `chmod 700` leaves a folder's set-group-id bit: the mode is given whole.
    {"set-group-id",
     {Place::LockFolder, "/tmp/rivozor-1000", "its mode is 2700, not 0700: it has the set-group-id bit",
      Fault::InTheWay, Found(S_IFDIR | 02700, 1000), 1000},
     kLockLine + "its mode is 2700, not 0700: it has the set-group-id bit: give it mode 0700 (chmod 00700 "
                 "/tmp/rivozor-1000) or remove it, and start Rivozor again",
     kLockEn + L"It has the set-user-id, set-group-id or sticky bit: its mode is 2700, not 0700.\nGive it mode 0700 "
               L"(chmod 00700) or remove it, and start Rivozor again.",
     kLockZh + L"它带有设置用户 ID、设置组 ID 或粘滞位：它的权限是 2700，而不是 0700。\n请将它的权限设为 0700（chmod 00700）或删除它，然后重新启动 Rivozor。"},
    {"folder-above",
     {Place::LockFolder, "/tmp/rivozor-1000",
      "the folder /tmp above it may be written by others and has no sticky bit, so another user could put a folder "
      "of theirs in its place",
      Fault::Above, {}, 1000},
     kLockLine +
         "the folder /tmp above it may be written by others and has no sticky bit, so another user could put a "
         "folder of theirs in its place: " + kOwnTmpdir + " that only you can change",
     kLockEn + L"A folder above it could be changed by other users, who could put a folder of theirs in its place.\n" +
         kOwnTmpdirEn,
     kLockZh + L"它上级的某个文件夹可被其他用户修改，他们可以用自己的文件夹替换它。\n" + kOwnTmpdirZh},
    {"not-permitted",
     {Place::LockFolder, "/tmp/rivozor-1000", "Permission denied", Fault::System, {}, 1000, EACCES},
     kLockLine + "Permission denied: " + kOwnTmpdir + " that only you can change",
     kLockEn + L"The system says: Permission denied\n" + kOwnTmpdirEn,
     kLockZh + L"系统提示：Permission denied\n" + kOwnTmpdirZh},
    {"lock-folder-full",
     {Place::LockFolder, "/tmp/rivozor-1000", "No space left on device", Fault::System, {}, 1000, ENOSPC},
     kLockLine + "No space left on device: make room on the disk of /tmp, or " + kOwnTmpdir + " on another disk",
     kLockEn + kMakeRoomEn, kLockZh + kMakeRoomZh},
    {"open-to-all",
     {Place::LockFolder, "/tmp/rivozor-1000", "its mode is 0777, not 0700", Fault::InTheWay,
      Found(S_IFDIR | 0777, 1000), 1000},
     kLockLine + "its mode is 0777, not 0700: remove it with all it holds, as another user may have put something "
                 "in it, and start Rivozor again",
     kLockEn + L"Its group or other users have rights on it: its mode is 0777, not 0700.\nRemove it with all it "
               L"holds, as another user may have put something in it, and start Rivozor again.",
     kLockZh + L"它的组或其他用户对它有权限：它的权限是 0777，而不是 0700。\n请删除它及其中的全部内容（其他用户可能已在其中放入了东西），然后重新启动 Rivozor。"},
    {"outside-user",
     {Place::LockFolder, "/tmp/rivozor-1000",
      "it belongs to a user outside this user namespace, who cannot be known inside it", Fault::InTheWay,
      Found(S_IFDIR | 0700, 65534), 1000, 0, true},
     kLockLine + "it belongs to a user outside this user namespace, who cannot be known inside it: ask the "
                 "administrator to remove it, or " + kOwnTmpdir,
     kLockEn + L"It belongs to a user outside this user namespace, who cannot be known inside it.\nAsk the "
               L"administrator to remove it, or start Rivozor with TMPDIR set to a folder of your own.",
     kLockZh + L"它属于此用户命名空间之外的用户，在命名空间内无法得知是谁。\n请让管理员删除它，或将 TMPDIR 设为您自己的文件夹，然后重新启动 Rivozor。"},
    {"above-outside-user",
     {Place::LockFolder, "/home/me/tmp/rivozor-1000",
      "the folder /home above it belongs to a user outside this user namespace, who cannot be known inside it and "
      "could put a folder of theirs in its place",
      Fault::Above, {}, 1000, 0, true},
     "rivozor: cannot keep the running-copy lock in /home/me/tmp/rivozor-1000: the folder /home above it belongs to "
     "a user outside this user namespace, who cannot be known inside it and could put a folder of theirs in its "
     "place: start Rivozor with TMPDIR unset, or set to a folder of your own in /tmp",
     L"Rivozor cannot start: the folder for its lock cannot be used:\n/home/me/tmp/rivozor-1000\nA folder above it "
     L"belongs to a user outside this user namespace, who cannot be known inside it and could put a folder of theirs "
     L"in its place.\nStart Rivozor with TMPDIR unset, or set to a folder of your own in /tmp.",
     L"Rivozor 无法启动：无法使用存放其锁文件的文件夹：\n/home/me/tmp/rivozor-1000\n它上级的某个文件夹属于此用户命名空间之外的用户，"
     L"在命名空间内无法得知是谁，此人可以用自己的文件夹替换它。\n请取消 TMPDIR 的设置，或将其设为 /tmp 中您自己的文件夹，然后重新启动 Rivozor。"},
    {"planted-lock",
     {Place::LockFile, "/tmp/rivozor-1000/rivozor-1000.lock", "it belongs to user 1001", Fault::InTheWay,
      Found(S_IFREG | 0666, 1001), 1000},
     "rivozor: cannot use the running-copy lock /tmp/rivozor-1000/rivozor-1000.lock: it belongs to user 1001: "
     "remove it and start Rivozor again",
     L"Rivozor cannot start: its lock file cannot be used:\n/tmp/rivozor-1000/rivozor-1000.lock\nIt belongs to user "
     L"1001.\nRemove it and start Rivozor again.",
     L"Rivozor 无法启动：无法使用它的锁文件：\n/tmp/rivozor-1000/rivozor-1000.lock\n它属于用户 1001。\n请删除它，然后重新启动 Rivozor。"},
    {"lock-not-a-file",
     {Place::LockFile, "/tmp/rivozor-1000/rivozor-1000.lock", "it is not a regular file", Fault::InTheWay,
      Found(S_IFIFO | 0600, 1000), 1000},
     "rivozor: cannot use the running-copy lock /tmp/rivozor-1000/rivozor-1000.lock: it is not a regular file: "
     "remove it and start Rivozor again",
     L"Rivozor cannot start: its lock file cannot be used:\n/tmp/rivozor-1000/rivozor-1000.lock\nIt is not a regular "
     L"file.\nRemove it and start Rivozor again.",
     L"Rivozor 无法启动：无法使用它的锁文件：\n/tmp/rivozor-1000/rivozor-1000.lock\n它不是普通文件。\n请删除它，然后重新启动 Rivozor。"},
    {"planted-socket",
     {Place::Socket, "/tmp/rivozor-1000/rivozor-1000.socket", "it belongs to user 1001", Fault::InTheWay,
      Found(S_IFSOCK | 0777, 1001), 1000},
     "rivozor: cannot use the socket for a second start /tmp/rivozor-1000/rivozor-1000.socket: it belongs to user "
     "1001: remove it and start Rivozor again",
     L"Rivozor cannot start: the socket by which a second start reaches it cannot be used:\n"
     L"/tmp/rivozor-1000/rivozor-1000.socket\nIt belongs to user 1001.\nRemove it and start Rivozor again.",
     L"Rivozor 无法启动：无法使用再次启动时用来联系它的套接字：\n/tmp/rivozor-1000/rivozor-1000.socket\n它属于用户 1001。\n"
     L"请删除它，然后重新启动 Rivozor。"},
    {"lock-not-permitted",
     {Place::LockFile, "/tmp/rivozor-1000/rivozor-1000.lock", "Permission denied", Fault::System, {}, 1000, EACCES},
     "rivozor: cannot use the running-copy lock /tmp/rivozor-1000/rivozor-1000.lock: Permission denied: make it "
     "readable and writable by you (chmod 600 /tmp/rivozor-1000/rivozor-1000.lock) and start Rivozor again",
     kLockFileEn + L"The system says: Permission denied\nMake it readable and writable by you (chmod 600) and start "
                   L"Rivozor again.",
     kLockFileZh + L"系统提示：Permission denied\n请将它设为您可读可写（chmod 600），然后重新启动 Rivozor。"},
    {"lock-not-lockable",
     {Place::LockFile, "/tmp/rivozor-1000/rivozor-1000.lock", "No locks available", Fault::System, {}, 1000, ENOLCK},
     "rivozor: cannot use the running-copy lock /tmp/rivozor-1000/rivozor-1000.lock: No locks available: start "
     "Rivozor again, and if it is refused again, show this to the administrator",
     kLockFileEn + L"The system says: No locks available\n" + kAgainEn, kLockFileZh + L"系统提示：No locks available\n" + kAgainZh},
    {"lock-changing",
     {Place::LockFile, "/tmp/rivozor-1000/rivozor-1000.lock", "other files took its name each time it was taken",
      Fault::System, {}, 1000, 0, false, platform::Unread::Nothing, "", true},
     "rivozor: cannot use the running-copy lock /tmp/rivozor-1000/rivozor-1000.lock: other files took its name each "
     "time it was taken: start Rivozor again, and if it is refused again, show this to the administrator",
     kLockFileEn + L"Each time Rivozor locked it, another file had taken its name: a program renames files in its "
                   L"folder.\n" + kAgainEn,
     kLockFileZh + L"Rivozor 每次锁定它时，它的名称都已被另一个文件占用：有程序在重命名其文件夹中的文件。\n" + kAgainZh},
    // A quota used up is known by its number, in whatever words the system gives it, and told as
    // the user's: the disk may have room.
    {"quota-full-in-other-words",
     {Place::LockFolder, "/tmp/rivozor-1000", "Disk quota exceeded (in the system's language)", Fault::System, {}, 1000,
      EDQUOT},
     kLockLine + "Disk quota exceeded (in the system's language): make room within your disk quota on the disk of "
                 "/tmp (remove files of yours there, or ask the administrator for a larger quota), or " +
         kOwnTmpdir + " on another disk",
     kLockEn + L"Your disk quota on its disk is used up.\nRemove files of yours from that disk or ask the "
               L"administrator for a larger quota, or start Rivozor with TMPDIR set to a folder of your own on "
               L"another disk.",
     kLockZh + L"您在它所在磁盘上的磁盘配额已用完。\n请删除您在该磁盘上的文件，或请管理员提高您的配额，或将 TMPDIR "
               L"设为另一磁盘上您自己的文件夹，然后重新启动 Rivozor。"},
    {"toolkit-folder-full",
     {Place::ToolkitFolder, "/tmp", "No space left on device", Fault::System, {}, 1000, ENOSPC},
     "rivozor: cannot make a runtime folder for the toolkit in /tmp: No space left on device: make room on the disk "
     "of /tmp, or " + kOwnTmpdir + " on another disk",
     L"Rivozor cannot start: it cannot make a folder for its windows' files in:\n/tmp\n" + kMakeRoomEn,
     L"Rivozor 无法启动：无法在以下文件夹中创建存放其窗口文件的文件夹：\n/tmp\n" + kMakeRoomZh},
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.state; }

class RefusedStartBox : public testing::TestWithParam<std::tuple<RefusedCase, int>> {};

TEST_P(RefusedStartBox, TellsWhyAndWhatToDo)
{
    const auto& [c, language_id] = GetParam();
    const std::string language = language_id == 2052 ? "zh" : "en";
    App().SetCommandLine(L"-l" + std::to_wstring(language_id));
    ProcessInit();
    SeenBox seen;
    AnswerTheBox(seen, std::string(RIVOZOR_SHOT_DIR) + "/167-refused-start-" + c.state + "-" + language + ".png");
    testing::internal::CaptureStderr();
    SayRefusedStart(c.refusal);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line + "\n");
    ShowRefusedStart(c.refusal);
    EXPECT_TRUE(seen.done);
    EXPECT_EQ(CDialogPopup::GetModalCount(), 0u);
    EXPECT_EQ(seen.text, language_id == 2052 ? c.zh : c.en);
    ProcessFini();
    App().SetCommandLine(L"");
}

std::string RefusedStartName(const testing::TestParamInfo<RefusedStartBox::ParamType>& info)
{
    std::string name = std::string(std::get<0>(info.param).state) + (std::get<1>(info.param) == 1033 ? "_en" : "_zh");
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(States, RefusedStartBox,
                         testing::Combine(testing::ValuesIn(kRefused), testing::Values(1033, 2052)),
                         RefusedStartName);

// Where who else may change a folder above cannot be known (its group's records or its access
// list could not be read, or the list is of a kind not read), the box names that folder and the
// system's reason.
const std::string kAboveLine = "rivozor: cannot keep the running-copy lock in /home/me/tmp/rivozor-1000: the folder ";
const std::wstring kAboveEn = L"Rivozor cannot start: the folder for its lock cannot be used:\n/home/me/tmp/rivozor-1000\n";
const std::wstring kAboveZh = L"Rivozor 无法启动：无法使用存放其锁文件的文件夹：\n/home/me/tmp/rivozor-1000\n";

const std::wstring kCloseToGroupEn = L"Close that folder to its group (chmod g-w), or start Rivozor with TMPDIR set to a "
                                     L"folder of mode 0700 that is not inside it.";
const std::wstring kCloseToGroupZh =
    L"请取消该文件夹的组写入权限（chmod g-w），或将 TMPDIR 设为不在它里面、权限为 0700 的文件夹，然后启动 Rivozor。";

const RefusedCase kRefusedUnread[] = {
    {"above-members-unread",
     {Place::LockFolder, "/home/me/tmp/rivozor-1000",
      "the folder /home/me above it may be written by its group, whose members could not be read (Input/output "
      "error), so who else may write it is not known",
      Fault::Above, {}, 1000, EIO, false, platform::Unread::GroupMembers, "/home/me"},
     kAboveLine + "/home/me above it may be written by its group, whose members could not be read (Input/output "
                  "error), so who else may write it is not known: " + kOwnTmpdir + " that only you can change",
     kAboveEn + L"Who else may change the folder /home/me above it is not known: the members of a group that may "
                L"write it could not be read (Input/output error).\n" + kOwnTmpdirEn,
     kAboveZh + L"无法得知还有谁可以修改它上级的文件夹 /home/me：无法读取可写入该文件夹的组的成员（Input/output error）。\n" +
         kOwnTmpdirZh},
    {"above-list-unread",
     {Place::LockFolder, "/home/me/tmp/rivozor-1000",
      "the folder /home/me above it has an access list that cannot be read (Permission denied), so who else may "
      "write it is not known",
      Fault::Above, {}, 1000, EACCES, false, platform::Unread::AccessList, "/home/me"},
     kAboveLine + "/home/me above it has an access list that cannot be read (Permission denied), so who else may "
                  "write it is not known: " + kOwnTmpdir + " that only you can change",
     kAboveEn + L"Who else may change the folder /home/me above it is not known: its access list could not be read "
                L"(Permission denied).\n" + kOwnTmpdirEn,
     kAboveZh + L"无法得知还有谁可以修改它上级的文件夹 /home/me：无法读取它的访问控制列表（Permission denied）。\n" + kOwnTmpdirZh},
    {"above-list-kind",
     {Place::LockFolder, "/home/me/tmp/rivozor-1000",
      "the folder /home/me above it has an access list of a kind that is not read here, so who else may write it "
      "is not known",
      Fault::Above, {}, 1000, 0, false, platform::Unread::ListKind, "/home/me"},
     kAboveLine + "/home/me above it has an access list of a kind that is not read here, so who else may write it "
                  "is not known: " + kOwnTmpdir + " that only you can change",
     kAboveEn + L"Who else may change the folder /home/me above it is not known: it has an access list of a kind "
                L"Rivozor does not read.\n" + kOwnTmpdirEn,
     kAboveZh + L"无法得知还有谁可以修改它上级的文件夹 /home/me：它的访问控制列表属于 Rivozor 无法读取的类型。\n" + kOwnTmpdirZh},
    // Who else is in the folder's group cannot be read here: what to do is to close it to its group.
    {"above-account-not-in-files",
     {Place::LockFolder, "/home/me/tmp/rivozor-1000",
      "the folder /home/me above it may be written by its group, whose other members cannot be read here: your "
      "account is not in the machine's own files (/etc/passwd), so who else may write it is not known",
      Fault::Above, {}, 1000, 0, false, platform::Unread::AccountNotInFiles, "/home/me"},
     kAboveLine + "/home/me above it may be written by its group, whose other members cannot be read here: your "
                  "account is not in the machine's own files (/etc/passwd), so who else may write it is not known: "
                  "close the folder /home/me to its group (chmod g-w /home/me), or " + kOwnTmpdir +
         " of mode 0700 that is not inside it",
     kAboveEn + L"Who else may change the folder /home/me above it is not known: its group may write it, and who "
                L"else is in that group cannot be read here, as your account is not in this machine's own files "
                L"(/etc/passwd).\n" + kCloseToGroupEn,
     kAboveZh + L"无法得知还有谁可以修改它上级的文件夹 /home/me：它的组可以写入它，而这里无法读取该组还有哪些成员，因为您的帐户不在本机自己的文件（/etc/passwd）中。\n" +
         kCloseToGroupZh},
    {"above-unlisted-source",
     {Place::LockFolder, "/home/me/tmp/rivozor-1000",
      "the folder /home/me above it may be written by its group, whose other members cannot be read here: the name "
      "service asks sss, which need not list its users, so who else may write it is not known",
      Fault::Above, {}, 1000, 0, false, platform::Unread::UnlistedSource, "/home/me", false, "sss"},
     kAboveLine + "/home/me above it may be written by its group, whose other members cannot be read here: the name "
                  "service asks sss, which need not list its users, so who else may write it is not known: close the "
                  "folder /home/me to its group (chmod g-w /home/me), or " + kOwnTmpdir +
         " of mode 0700 that is not inside it",
     kAboveEn + L"Who else may change the folder /home/me above it is not known: its group may write it, and who "
                L"else is in that group cannot be read here, as the name service asks sss, which need not list its "
                L"users.\n" + kCloseToGroupEn,
     kAboveZh + L"无法得知还有谁可以修改它上级的文件夹 /home/me：它的组可以写入它，而这里无法读取该组还有哪些成员，因为名称服务会查询 sss，而它不一定列出其所有用户。\n" +
         kCloseToGroupZh},
    // A long path of the folder above is shortened in its middle, as a line of the box holds it.
    {"above-list-kind-long",
     {Place::LockFolder, "/home/me/tmp/rivozor-1000",
      "the folder /home/me/the-shared-projects-of-the-team-in-the-second-office above it has an access list of a "
      "kind that is not read here, so who else may write it is not known",
      Fault::Above, {}, 1000, 0, false, platform::Unread::ListKind,
      "/home/me/the-shared-projects-of-the-team-in-the-second-office"},
     kAboveLine + "/home/me/the-shared-projects-of-the-team-in-the-second-office above it has an access list of a "
                  "kind that is not read here, so who else may write it is not known: " + kOwnTmpdir +
         " that only you can change",
     kAboveEn + L"Who else may change the folder /home/me/the-shared-pro\u2026eam-in-the-second-office above it is "
                L"not known: it has an access list of a kind Rivozor does not read.\n" + kOwnTmpdirEn,
     kAboveZh + L"无法得知还有谁可以修改它上级的文件夹 /home/me/the-shared-pro\u2026eam-in-the-second-office：它的访问控制列表属于 "
                L"Rivozor 无法读取的类型。\n" + kOwnTmpdirZh},
};

INSTANTIATE_TEST_SUITE_P(Unread, RefusedStartBox,
                         testing::Combine(testing::ValuesIn(kRefusedUnread), testing::Values(1033, 2052)),
                         RefusedStartName);

// The refusal as found on disk, without a usable runtime folder: what is at the lock folder's
// name, or a folder above it, decides the advice; the session's runtime folder, passed over, is
// not changed, nor is one made for the toolkit until a box is to be shown.
TEST_F(RunningCopy, ARefusedStartTellsWhatIsFoundAndWhatToDo)
{
    namespace fs = std::filesystem;
    const fs::path lock_folder = folder_ / "tmp" / ("rivozor-" + std::to_string(geteuid()));
    const struct Row {
        const char* name;
        std::function<void()> make;
        std::string advice;
    } rows[] = {
        {"another user's",
         [&] {
             ASSERT_EQ(::mkdir(lock_folder.c_str(), 0700), 0);
             ASSERT_EQ(::chown(lock_folder.c_str(), 65534, 65534), 0);
         },
         // Root may remove what is anybody's.
         "remove it and start Rivozor again"},
        {"open to others", [&] { ASSERT_EQ(::mkdir(lock_folder.c_str(), 0755), 0); ::chmod(lock_folder.c_str(), 0755); },
         "close it to others (chmod 700 " + platform::ShellWord(lock_folder.string()) +
             ") or remove it, and start Rivozor again"},
        // Another user may have put a lock of theirs in it, which closing it would keep.
        {"open to all", [&] { ASSERT_EQ(::mkdir(lock_folder.c_str(), 0777), 0); ::chmod(lock_folder.c_str(), 0777); },
         "remove it with all it holds, as another user may have put something in it, and start Rivozor again"},
        {"a folder above open to all", [&] { fs::permissions(folder_ / "tmp", fs::perms(0777), fs::perm_options::replace); },
         "start Rivozor with TMPDIR set to a folder of your own that only you can change"},
    };
    const char* runtime_before = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime_before, nullptr);
    const std::string runtime = runtime_before;
    ::chmod(folder_.c_str(), 0755);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.make();
        const std::optional<StartRefusal> refusal = RunningGuard::UseRuntimeFolder(1, kCommandLine);
        ASSERT_TRUE(refusal.has_value());
        const std::string line = RefusedStartLine(*refusal);
        EXPECT_TRUE(line.starts_with("rivozor: cannot keep the running-copy lock in " + lock_folder.string() + ": "))
            << line;
        EXPECT_TRUE(line.ends_with(": " + row.advice)) << line;
        EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), runtime);
        fs::permissions(folder_ / "tmp", fs::perms(0755), fs::perm_options::replace);
        fs::remove_all(lock_folder);
    }
}

}  // namespace
}  // namespace shelltest
