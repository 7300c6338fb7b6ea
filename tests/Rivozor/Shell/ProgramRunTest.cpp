// The real program as a user starts and ends it from a terminal: what it answers on its command
// line before anything starts, and how a signal ends a run. Each run is in a network namespace
// of its own whose only way out is one end of a veth pair on a private /24, the other end in
// the same namespace: what the program's search sends is counted there and nothing leaves this
// machine.
#include "platform/windows/event_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace shelltest {
namespace {

namespace fs = std::filesystem;

// Sets up the namespace, runs the program as its child and, once it ends, writes the packets
// sent on the namespace's one interface to $RZ_SENT. IPv6 is off, so the kernel sends nothing
// there of its own. With $RZ_PRIVATE_TMP set, the run has a /tmp of its own and starts in its
// scratch folder: what the run reads or writes in the machine's /tmp (its scratch folder, and
// the program, its files and the sanitizers' in a checkout or build tree there, $RZ_KEEP: one a
// line) is still reached at its name, through the machine's /tmp opened before. With
// $RZ_FULL_TMPDIR set, $TMPDIR is a file system of that many inodes, holding an earlier run's lock
// folder and files that fill it.
constexpr char kLoneNetwork[] = R"(
PATH=/usr/sbin:/sbin:$PATH
if [ -n "${RZ_PRIVATE_TMP:-}" ]; then
  root=$(dirname "$RZ_SENT")
  exec 9</tmp
  mount -t tmpfs -o mode=1777 rivozor-tmp /tmp || exit 99
  printf '%s\n' "$root" "$RZ_KEEP" | while IFS= read -r kept; do
    case $kept in /tmp/*) ;; *) continue ;; esac
    mkdir -p "$kept" && mount --no-canonicalize --bind "/proc/self/fd/9/${kept#/tmp/}" "$kept" || exit 99
  done || exit 99
  exec 9<&-
  cd "$root" || exit 99
fi
if [ -n "${RZ_FULL_TMPDIR:-}" ]; then
  mount -t tmpfs -o mode=0755,nr_inodes="$RZ_FULL_TMPDIR" rivozor-full "$TMPDIR" &&
  mkdir -m 700 "$TMPDIR"/rivozor-$(id -u) || exit 99
  filled=0
  while { true >"$TMPDIR/filler-$filled"; } 2>/dev/null; do filled=$((filled + 1)); done
fi
for f in /proc/sys/net/ipv6/conf/default/disable_ipv6 /proc/sys/net/ipv6/conf/all/disable_ipv6; do
  [ -w "$f" ] && echo 1 > "$f"
done
ip link set lo up &&
ip link add rz0 type veth peer name rz1 &&
ip addr add 10.213.77.1/24 dev rz0 &&
ip link set rz1 up && ip link set rz0 up || exit 99
"$@"
status=$?
awk '{ sub(":", " ") } $1 == "rz0" { print $11 }' /proc/net/dev > "$RZ_SENT"
exit $status
)";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Packets the namespace's interface sent, as /proc/<pid>/net/dev shows it for a process inside.
std::optional<long> SentPackets(pid_t inside)
{
    std::ifstream in("/proc/" + std::to_string(inside) + "/net/dev");
    std::string line;
    while (std::getline(in, line)) {
        std::replace(line.begin(), line.end(), ':', ' ');
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name != "rz0")
            continue;
        long value = 0;
        for (int i = 0; i < 10; ++i)
            fields >> value;
        return value;
    }
    return std::nullopt;
}

// Variables a run sets (a value) or unsets (none) over the test's own environment.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Where a run's standard output goes instead of a path: a pipe whose reader is gone, as for
// `rivozor --help | head -c0` once head has ended.
const std::string kClosedPipe = "<a pipe without a reader>";

// One run of the program with a scratch home, a scratch runtime folder of mode 0755 (not the
// user's alone, so a started program makes a private one in $TMPDIR) and a scratch $TMPDIR.
class ProgramRun {
public:
    // An empty platform leaves QT_QPA_PLATFORM unset.
    // prepare, when given, is called with the scratch folder's path before the program starts;
    // an empty out sends standard output to a file of the run's own, kClosedPipe to a pipe
    // whose reader is gone.
    ProgramRun(const std::vector<std::string>& words, const std::string& platform, const Environment& display = {},
               const std::function<void(const fs::path&)>& prepare = {}, const std::string& out = {})
    {
        std::string pattern = (fs::temp_directory_path() / "rivozor-program-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no scratch folder");
        root_ = pattern;
        for (const char* folder : {"home", "runtime", "tmp"})
            fs::create_directories(root_ / folder);
        fs::permissions(root_ / "runtime", fs::perms(0755), fs::perm_options::replace);
        if (prepare)
            prepare(root_);

        std::vector<std::string> environment;
        Environment own = {
            {"HOME", (root_ / "home").string()},
            {"XDG_CONFIG_HOME", (root_ / "home/.config").string()},
            {"XDG_RUNTIME_DIR", (root_ / "runtime").string()},
            {"TMPDIR", (root_ / "tmp").string()},
            {"QT_QPA_PLATFORM", platform.empty() ? std::nullopt : std::optional(platform)},
            {"RZ_SENT", (root_ / "sent").string()},
            {"RZ_KEEP", fs::weakly_canonical(RIVOZOR_SOURCE_DIR).string() + "\n" +
                            fs::weakly_canonical(RIVOZOR_BUILD_DIR).string()},
        };
        for (const auto& named : display) {
            const auto same =
                std::find_if(own.begin(), own.end(), [&](const auto& entry) { return entry.first == named.first; });
            if (same != own.end())
                same->second = named.second;
            else
                own.push_back(named);
        }
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            bool replaced = false;
            for (const auto& [own_name, value] : own)
                replaced = replaced || own_name == name;
            if (!replaced)
                environment.push_back(text);
        }
        for (const auto& [name, value] : own)
            if (value)
                environment.push_back(name + "=" + *value);

        std::vector<std::string> arguments = {"unshare", "--net", "--mount", "sh", "-c", kLoneNetwork, "sh", RIVOZOR_PROGRAM};
        arguments.insert(arguments.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& word : arguments)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int out_pipe[2] = {-1, -1};
        if (out == kClosedPipe) {
            if (pipe2(out_pipe, O_CLOEXEC) != 0)
                throw std::runtime_error("no pipe");
            close(out_pipe[0]);
            posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
        } else {
            const std::string out_path = out.empty() ? (root_ / "stdout").string() : out;
            posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
        posix_spawn_file_actions_addopen(&actions, 2, (root_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // As a terminal starts it, whatever the test runner ignores or blocks.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
            sigaddset(&signals, signal);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const int spawned = posix_spawnp(&shell_, "unshare", &actions, &attributes, argv.data(), envp.data());
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (out_pipe[1] >= 0)
            close(out_pipe[1]);
        if (spawned != 0)
            throw std::runtime_error("unshare could not be started");
    }
    ~ProgramRun()
    {
        if (!Ended()) {
            if (const pid_t program = Program())
                kill(program, SIGKILL);
            kill(shell_, SIGKILL);
            waitpid(shell_, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The program's process, once the namespace's shell has started it; 0 before.
    pid_t Program() const
    {
        const std::string task = "/proc/" + std::to_string(shell_) + "/task/" + std::to_string(shell_);
        std::ifstream children(task + "/children");
        const fs::path program = fs::canonical(RIVOZOR_PROGRAM);
        pid_t child = 0;
        while (children >> child) {
            std::error_code error;
            if (fs::read_symlink("/proc/" + std::to_string(child) + "/exe", error) == program)
                return child;
        }
        return 0;
    }
    // The program has started its search: packets went out.
    bool Searching() const
    {
        const pid_t program = Program();
        const std::optional<long> sent = program != 0 ? SentPackets(program) : std::nullopt;
        return sent.value_or(0) > 0;
    }
    bool Ended()
    {
        int status = 0;
        if (!ended_ && waitpid(shell_, &status, WNOHANG) == shell_) {
            ended_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return ended_;
    }
    // The run's exit status (the program's, or 128 + a signal that ended it); nothing while it
    // runs past the bound.
    std::optional<int> Wait(unsigned ms)
    {
        if (!platform::ProcessEventsUntil([&] { return Ended(); }, ms))
            return std::nullopt;
        return status_;
    }

    std::string Out() const { return ReadFile(root_ / "stdout"); }
    std::string Err() const { return ReadFile(root_ / "stderr"); }
    long Sent() const { return std::atol(ReadFile(root_ / "sent").c_str()); }
    // What the run left in a scratch folder ("runtime", "tmp").
    std::vector<std::string> Left(const char* folder) const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(root_ / folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The private runtime folders in the scratch $TMPDIR.
    std::vector<std::string> PrivateRuntimeFolders() const
    {
        std::vector<std::string> names = Left("tmp");
        std::erase_if(names, [](const std::string& name) { return !name.starts_with("rivozor-runtime-"); });
        return names;
    }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
    pid_t shell_ = 0;
    bool ended_ = false;
    int status_ = -1;
};

constexpr unsigned kEndsAtOnce = 20000;
constexpr unsigned kStarts = 60000;

bool CanMakeNetworkNamespaces() { return geteuid() == 0; }

// The user's own folder in the temporary folder that keeps the lock and the socket of a run
// without a usable runtime folder.
std::string LockFolderName() { return "rivozor-" + std::to_string(geteuid()); }

// Lines of the help text that are longer than a terminal's 80 columns.
std::vector<std::string> LongLines(const std::string& text)
{
    std::vector<std::string> long_lines;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 80)
            long_lines.push_back(line);
    }
    return long_lines;
}

// --help, --version and an unknown "--" word are answered before the toolkit starts (under a
// platform plugin that does not exist a started toolkit would abort the program) and before
// the running-copy lock, the private runtime folder or the search; the first "--" word
// decides, and what is printed fits a terminal's 80 columns. So is a start without a display
// for the platform chosen (over ssh, from a cron job): one line and status 1, not the toolkit's
// abort; a display named whose server does not answer ends so too, once the toolkit has tried
// it (its private runtime folder removed). Other words start the program (-platform, also
// spelt --platform, is the toolkit's), which runs until a signal ends it as Quit does.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> words;
    const char* platform;
    int signal;  // 0: ends by itself
    int status;
    std::string out;  // the start of standard output
    std::string err;  // part of the one line on standard error
    std::vector<std::string> mentions = {};  // on standard output
    Environment display = {};
    std::string out_to = {};  // where standard output goes (a path, kClosedPipe), else a file of the run's own
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

const Environment kNoDisplay = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
// No server listens there: the socket is a file, not in the namespace's own abstract ones.
const Environment kDeadDisplay = {{"DISPLAY", ":4711"}, {"WAYLAND_DISPLAY", std::nullopt}};
const char kUsage[] = "Usage: rivozor [-l<language id>] [--help] [--version]\n";
const std::string kVersion = "rivozor " RIVOZOR_VERSION "\n";
const char kWriteError[] = "rivozor: write error: No space left on device";
const char kBrokenPipe[] = "rivozor: write error: Broken pipe";

// Each row starts the sanitized program once: as rows of their own they run side by side and
// none waits behind the others' starts on a busy machine.
const CommandLineCase kCommandLines[] = {
    {"help", {"--help"}, "nosuchplatform", 0, 0, kUsage, "",
     {"-l1033", "-l2052", "--help", "--version", "-platform", "rivozor(1)"}},
    {"first_dash_dash_word_decides", {"-l2052", "--version", "--help"}, "nosuchplatform", 0, 0, kVersion, ""},
    {"unknown_option", {"--bogus", "--help"}, "nosuchplatform", 0, 2, "", "unknown option '--bogus'"},
    {"toolkit_option_then_version", {"-platform", "offscreen", "--version"}, "nosuchplatform", 0, 0, kVersion, ""},
    // The one-dash spellings of help and version.
    {"dash_h", {"-h"}, "nosuchplatform", 0, 0, kUsage, "", {"-h, --help"}},
    {"dash_help", {"-l2052", "-help"}, "nosuchplatform", 0, 0, kUsage, ""},
    {"dash_version", {"-version", "--bogus"}, "nosuchplatform", 0, 0, kVersion, ""},
    {"other_words_start", {"word", "-x", "/s"}, "offscreen", SIGINT, 0, "", ""},
    {"language_starts", {"-l2052"}, "offscreen", SIGHUP, 0, "", ""},
    {"dash_dash_platform", {"--platform", "offscreen", "-l1033"}, "nosuchplatform", SIGTERM, 0, "", ""},
    {"no_display", {"-l2052"}, "", 0, 1, "",
     "desktop program and found no display (DISPLAY and WAYLAND_DISPLAY are unset)", {}, kNoDisplay},
    {"xcb_without_display", {"-platform", "xcb"}, "", 0, 1, "", "found no display (DISPLAY is unset)", {}, kNoDisplay},
    {"display_nobody_answers", {}, "xcb", 0, 1, "", "found no display (no X server answers at DISPLAY :4711)", {},
     kDeadDisplay},
    {"offscreen_needs_no_display", {"-platform", "offscreen", "-l1033"}, "", SIGTERM, 0, "", "", {}, kNoDisplay},
    // A text that cannot be written is a failure that says why.
    {"help_to_a_full_disk", {"--help"}, "nosuchplatform", 0, 1, "", kWriteError, {}, {}, "/dev/full"},
    {"dash_h_to_a_full_disk", {"-h"}, "nosuchplatform", 0, 1, "", kWriteError, {}, {}, "/dev/full"},
    {"version_to_a_full_disk", {"--version"}, "nosuchplatform", 0, 1, "", kWriteError, {}, {}, "/dev/full"},
    // Nor does a reader that went away end the program without a word.
    {"help_to_a_closed_pipe", {"--help"}, "nosuchplatform", 0, 1, "", kBrokenPipe, {}, {}, kClosedPipe},
    {"version_to_a_closed_pipe", {"--version"}, "nosuchplatform", 0, 1, "", kBrokenPipe, {}, {}, kClosedPipe},
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, IsAnsweredBeforeAnythingStarts)
{
    if (!CanMakeNetworkNamespaces())
        GTEST_SKIP() << "needs a network namespace (root)";
    const CommandLineCase& c = GetParam();
    ProgramRun run(c.words, c.platform, c.display, {}, c.out_to);
    if (c.signal != 0) {
        ASSERT_TRUE(platform::ProcessEventsUntil([&] { return run.Searching() || run.Ended(); }, kStarts))
            << "the program did not start its search";
        ASSERT_FALSE(run.Ended()) << "ended by itself: " << run.Err();
        kill(run.Program(), c.signal);
    }
    const std::optional<int> status = run.Wait(c.signal != 0 ? kStarts : kEndsAtOnce);
    ASSERT_TRUE(status.has_value()) << "did not end";
    EXPECT_EQ(*status, c.status) << run.Err();
    EXPECT_EQ(run.Out().substr(0, c.out.size()), c.out);
    for (const std::string& part : c.mentions)
        EXPECT_NE(run.Out().find(part), std::string::npos) << part;
    EXPECT_TRUE(LongLines(run.Out()).empty()) << LongLines(run.Out()).front();
    if (c.signal != 0) {
        EXPECT_GT(run.Sent(), 0);
        EXPECT_TRUE(run.PrivateRuntimeFolders().empty()) << "the private runtime folder is left behind";
        return;
    }
    EXPECT_EQ(run.Sent(), 0) << "packets sent";
    EXPECT_TRUE(run.Left("runtime").empty()) << "the running-copy lock was taken";
    const fs::path lock_folder = run.Root() / "tmp" / LockFolderName();
    EXPECT_FALSE(fs::exists(lock_folder / (LockFolderName() + ".lock"))) << "the running-copy lock was taken";
    EXPECT_TRUE(run.PrivateRuntimeFolders().empty()) << "a private runtime folder was made";
    const std::string err = run.Err();
    if (c.err.empty()) {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find(c.err), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
        EXPECT_EQ(run.Out(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(ProgramRun, CommandLine, ::testing::ValuesIn(kCommandLines),
                         [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

// Run without a usable runtime folder, the program made a private one, and keeps its lock in a
// folder of the user's own (mode 0700) in the temporary folder; a SIGTERM (a desktop session
// ending) ends the run as Quit does: status 0, and the private folder is gone, the lock's stays.
TEST(ProgramRun, TerminatedProgramEndsAsQuitAndRemovesItsPrivateRuntimeFolder)
{
    if (!CanMakeNetworkNamespaces())
        GTEST_SKIP() << "needs a network namespace (root)";
    ProgramRun run({}, "offscreen");
    ASSERT_TRUE(platform::ProcessEventsUntil(
        [&] { return (run.Searching() && !run.PrivateRuntimeFolders().empty()) || run.Ended(); }, kStarts))
        << "the program did not start";
    ASSERT_FALSE(run.Ended()) << "ended by itself: " << run.Err();
    ASSERT_EQ(run.PrivateRuntimeFolders().size(), 1u);
    const fs::path lock_folder = run.Root() / "tmp" / LockFolderName();
    EXPECT_EQ(fs::symlink_status(lock_folder).permissions(), fs::perms::owner_all);
    const std::string lock_name = LockFolderName() + ".lock";
    EXPECT_EQ(ReadFile(lock_folder / lock_name), std::to_string(run.Program()) + "\n") << "the lock names its holder";
    EXPECT_TRUE(fs::is_socket(lock_folder / (LockFolderName() + ".socket")));
    kill(run.Program(), SIGTERM);
    EXPECT_EQ(run.Wait(kStarts), std::optional<int>(0)) << run.Err();
    EXPECT_EQ(run.Left("tmp"), std::vector<std::string>{LockFolderName()}) << "the private runtime folder is left behind";
}

// Without a session's runtime folder, a TMPDIR that is relative (a folder of that name in the
// working folder) or that names a missing folder is taken as unset: the lock goes to /tmp (the
// run's own), not to a folder of the working folder's where a copy started elsewhere would not
// find it, and so does the toolkit's private runtime folder, so the start prints nothing; a
// signal ends it as Quit does.
TEST(ProgramRun, ATemporaryFolderThatIsRelativeOrMissingIsTakenAsUnset)
{
    if (!CanMakeNetworkNamespaces())
        GTEST_SKIP() << "needs a network namespace (root)";
    for (const char* tmpdir : {"tmp", "/tmp/missing"}) {
        SCOPED_TRACE(tmpdir);
        ProgramRun run({}, "offscreen", {{"TMPDIR", tmpdir}, {"XDG_RUNTIME_DIR", std::nullopt}, {"RZ_PRIVATE_TMP", "1"}});
        // The run's /tmp, as the program sees it.
        const auto run_tmp = [&] { return fs::path("/proc/" + std::to_string(run.Program()) + "/root/tmp"); };
        const auto runtime_folders = [&] {
            std::vector<std::string> names;
            std::error_code error;
            for (const fs::directory_entry& entry : fs::directory_iterator(run_tmp(), error))
                if (entry.path().filename().string().starts_with("rivozor-runtime-"))
                    names.push_back(entry.path().filename().string());
            return names;
        };
        ASSERT_TRUE(platform::ProcessEventsUntil([&] { return run.Searching() || run.Ended(); }, kStarts))
            << "the program did not start";
        ASSERT_FALSE(run.Ended()) << "ended by itself: " << run.Err();
        const fs::path lock = run_tmp() / LockFolderName() / (LockFolderName() + ".lock");
        EXPECT_EQ(ReadFile(lock), std::to_string(run.Program()) + "\n") << "the lock in /tmp names its holder";
        EXPECT_EQ(runtime_folders().size(), 1u) << "the toolkit's private runtime folder in /tmp";
        EXPECT_TRUE(run.Left("tmp").empty()) << "something made in the working folder's tmp";
        kill(run.Program(), SIGTERM);
        EXPECT_EQ(run.Wait(kStarts), std::optional<int>(0)) << run.Err();
        EXPECT_EQ(run.Err(), "");
    }
}

// Without a usable runtime folder, a folder at the name of the lock's in the temporary folder that
// is not the user's alone (another user made it first, or it is open to others), or that any
// user could swap for one of theirs, is not used: one line names it and says why and what to do,
// and the program ends with status 1 before anything starts (offscreen, without a box); what was
// there is left as it was.
TEST(ProgramRun, ALockFolderNotTheUsersAloneEndsTheStart)
{
    if (!CanMakeNetworkNamespaces())
        GTEST_SKIP() << "needs a network namespace (root)";
    const struct Row {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string why;
        std::string advice;  // what to do, $LOCK standing for the lock folder
    } rows[] = {
        {"another user's",
         [](const fs::path& at) {
             fs::create_directory(at);
             fs::permissions(at, fs::perms(0777), fs::perm_options::replace);
             if (chown(at.c_str(), 65534, 65534) != 0)
                 throw std::runtime_error("chown");
         },
         "it belongs to user 65534", "remove it and start Rivozor again"},
        {"open to others",
         [](const fs::path& at) {
             fs::create_directory(at);
             fs::permissions(at, fs::perms(0755), fs::perm_options::replace);
         },
         "its mode is 0755, not 0700", "close it to others (chmod 700 $LOCK) or remove it, and start Rivozor again"},
        {"closed to its owner",
         [](const fs::path& at) {
             fs::create_directory(at);
             fs::permissions(at, fs::perms(0500), fs::perm_options::replace);
         },
         "its mode is 0500, not 0700: it does not give you all of read, write and enter",
         "give it mode 0700 (chmod 700 $LOCK) or remove it, and start Rivozor again"},
        // `chmod 700` would leave the bit on a folder.
        {"set-group-id",
         [](const fs::path& at) {
             fs::create_directory(at);
             if (::chmod(at.c_str(), 02700) != 0)
                 throw std::runtime_error("chmod");
         },
         "its mode is 2700, not 0700: it has the set-group-id bit",
         "give it mode 0700 (chmod 00700 $LOCK) or remove it, and start Rivozor again"},
        {"a link to an own folder",
         [](const fs::path& at) {
             fs::create_directory(at.parent_path() / "elsewhere");
             fs::permissions(at.parent_path() / "elsewhere", fs::perms(0700), fs::perm_options::replace);
             fs::create_directory_symlink(at.parent_path() / "elsewhere", at);
         },
         "it is a symbolic link", "remove it and start Rivozor again"},
        {"a file", [](const fs::path& at) { std::ofstream(at) << "x"; }, "it is not a folder",
         "remove it and start Rivozor again"},
        // Any user may swap even a folder of the user's alone for one of theirs there.
        {"in a temporary folder others may write, without the sticky bit",
         [](const fs::path& at) { fs::permissions(at.parent_path(), fs::perms(0777), fs::perm_options::replace); },
         "the folder $TMP above it may be written by others and has no sticky bit, so another user could put a "
         "folder of theirs in its place",
         "start Rivozor with TMPDIR set to a folder of your own that only you can change"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::file_status before;
        ProgramRun run({}, "offscreen", {}, [&](const fs::path& root) {
            row.make(root / "tmp" / LockFolderName());
            before = fs::symlink_status(root / "tmp" / LockFolderName());
        });
        const std::optional<int> status = run.Wait(kEndsAtOnce);
        ASSERT_TRUE(status.has_value()) << "did not end";
        EXPECT_EQ(*status, 1);
        std::string why = row.why;
        if (const size_t at = why.find("$TMP"); at != std::string::npos)
            why.replace(at, 4, (run.Root() / "tmp").string());
        const std::string lock_folder = (run.Root() / "tmp" / LockFolderName()).string();
        std::string advice = row.advice;
        if (const size_t at = advice.find("$LOCK"); at != std::string::npos)
            advice.replace(at, 5, lock_folder);
        const std::string line =
            "rivozor: cannot keep the running-copy lock in " + lock_folder + ": " + why + ": " + advice + "\n";
        EXPECT_EQ(run.Err(), line);
        EXPECT_EQ(run.Sent(), 0) << "packets sent";
        EXPECT_TRUE(run.PrivateRuntimeFolders().empty()) << "the toolkit was prepared for";
        const fs::file_status after = fs::symlink_status(run.Root() / "tmp" / LockFolderName());
        EXPECT_EQ(after.type(), before.type());
        EXPECT_EQ(after.permissions(), before.permissions());
        EXPECT_TRUE(!fs::is_directory(after) || fs::is_empty(run.Root() / "tmp" / LockFolderName())) << "no lock made there";
    }
}

// The temporary folder full (an earlier run's lock folder in it, no inode left): the runtime
// folder for the toolkit cannot be made there, and the start ends at once with one line naming
// that folder, why and what to do, status 1; the toolkit never starts with the session's runtime
// folder that was passed over, so it says nothing of it, and nothing is made there.
TEST(ProgramRun, AFullTemporaryFolderEndsTheStartNamingIt)
{
    if (!CanMakeNetworkNamespaces())
        GTEST_SKIP() << "needs a network namespace (root)";
    ProgramRun run({}, "offscreen", {{"RZ_FULL_TMPDIR", "16"}});
    const std::optional<int> status = run.Wait(kEndsAtOnce);
    ASSERT_TRUE(status.has_value()) << "did not end";
    EXPECT_EQ(*status, 1) << run.Err();
    const std::string tmp = (run.Root() / "tmp").string();
    EXPECT_EQ(run.Err(), "rivozor: cannot make a runtime folder for the toolkit in " + tmp +
                             ": No space left on device: make room on the disk of " + tmp +
                             ", or start Rivozor with TMPDIR set to a folder of your own on another disk\n");
    EXPECT_EQ(run.Sent(), 0) << "packets sent";
    EXPECT_TRUE(run.Left("runtime").empty()) << "something made in the runtime folder passed over";
}

// A refused start names a display whose server does not answer: the line alone, as the box the
// toolkit would have shown cannot be, and the runtime folder made for that toolkit is gone.
TEST(ProgramRun, ARefusedStartWithoutAnAnsweringDisplaySaysItsLineAlone)
{
    if (!CanMakeNetworkNamespaces())
        GTEST_SKIP() << "needs a network namespace (root)";
    ProgramRun run({}, "xcb", kDeadDisplay, [](const fs::path& root) {
        fs::create_directory(root / "tmp" / LockFolderName());
        fs::permissions(root / "tmp" / LockFolderName(), fs::perms(0755), fs::perm_options::replace);
    });
    const std::optional<int> status = run.Wait(kEndsAtOnce);
    ASSERT_TRUE(status.has_value()) << "did not end";
    EXPECT_EQ(*status, 1) << run.Err();
    const std::string lock_folder = (run.Root() / "tmp" / LockFolderName()).string();
    EXPECT_EQ(run.Err(), "rivozor: cannot keep the running-copy lock in " + lock_folder +
                             ": its mode is 0755, not 0700: close it to others (chmod 700 " + lock_folder +
                             ") or remove it, and start Rivozor again\n");
    EXPECT_EQ(run.Left("tmp"), std::vector<std::string>{LockFolderName()}) << "a runtime folder is left behind";
    EXPECT_TRUE(run.Left("runtime").empty());
}

}  // namespace
}  // namespace shelltest
