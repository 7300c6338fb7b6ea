// A crash or a fatal message of the toolkit's start ends the run as a lost display does only
// when the display is found gone on the program's own connection to it; with the display still
// there it stays the crash it was. The display here is a socket of the test's own, named as a
// Wayland compositor's: its connection closed is a server's end. Each row runs in a process of
// its own. What the toolkit says is held through its start and printed only with the compositor
// there, which its answer on that connection tells.
#include "platform/windows/display_loss.h"
#include "platform/windows/display_reach.h"
#include "platform/windows/toolkit_start.h"

#include <QtGlobal>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

// GCC tells the address sanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define RIVOZOR_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RIVOZOR_ADDRESS_SANITIZED 1
#endif
#endif

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::StrEq;

enum class End { Fault, Abort, FatalMessage };

const char* NameOf(End end)
{
    return end == End::Fault ? "fault" : end == End::Abort ? "abort" : "fatal_message";
}

void PrintTo(End end, std::ostream* out) { *out << NameOf(end); }

void ReportNoDisplay(const std::string& what) { std::fprintf(stderr, "no display: %s\n", what.c_str()); }

const char* const kArgv[] = {"program", "-platform", "wayland", nullptr};

// The display's server: a socket listening where WAYLAND_DISPLAY then names.
int ListenAsDisplay()
{
    const std::string path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/display";
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    unlink(path.c_str());
    if (bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(server, 1) != 0)
        std::_Exit(3);
    setenv("WAYLAND_DISPLAY", path.c_str(), 1);
    return server;
}

// The compositor's side of the program's connection, on a thread of its own: it answers the
// first ANSWERED requests there as a compositor answers a sync (the callback's done, then the
// display's delete_id for it), and closes the connection at the next, as an ended compositor's
// connection closes after the toolkit has met the end on its own.
void ServeAsCompositor(int server, int answered)
{
    std::thread([server, answered] {
        const int client = accept(server, nullptr, nullptr);
        std::uint32_t sync[3];
        for (int i = 0; i < answered && recv(client, sync, sizeof sync, MSG_WAITALL) == sizeof sync; ++i) {
            const std::uint32_t answer[] = {sync[2], 12u << 16, 1, 1, (12u << 16) | 1, sync[2]};
            send(client, answer, sizeof answer, MSG_NOSIGNAL);
        }
        recv(client, sync, sizeof sync, MSG_WAITALL);
        close(client);
    }).detach();
}

// The display's server as the toolkit's start ends: gone (its end of the guard's connection
// closed, as a server's end closes it), there (held), or gone with its end shown on the guard's
// connection only once that is used.
enum class Server { Gone, There, GoneWhenAsked };

// The toolkit's start ended as END says, its display's server as DISPLAY says.
[[noreturn]] void StartAndEnd(End end, Server display)
{
    const int server = ListenAsDisplay();
    if (display == Server::GoneWhenAsked)
        ServeAsCompositor(server, 0);
    platform::EndWhenDisplayUnreachable(&ReportNoDisplay);
    platform::EndWhenDisplayLost("lost");
    const platform::ToolkitStartGuard start(3, kArgv);
    const int client = display == Server::GoneWhenAsked ? 0 : accept(server, nullptr, nullptr);
    if (client < 0)
        std::_Exit(4);
    qWarning("said while starting");
    if (display == Server::Gone)
        close(client);
    switch (end) {
    case End::Fault:
        // A page no access is allowed to, as the checks of the sanitized build leave it.
        *static_cast<volatile int*>(mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) = 1;
        break;
    case End::Abort:
        std::abort();
    case End::FatalMessage:
        qFatal("no Qt platform plugin could be initialized");
    }
    std::_Exit(5);
}

bool KilledBy(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }

class ToolkitStartEnd : public testing::TestWithParam<End> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(ToolkitStartEnd, WithTheDisplayGoneTellsTheLossAlone)
{
    EXPECT_EXIT(StartAndEnd(GetParam(), Server::Gone), testing::ExitedWithCode(1), StrEq("lost\n"));
}

// A compositor that ends in the toolkit's start may leave it without a shell to load, and its
// fatal message comes before the end shows on the program's connection.
TEST_P(ToolkitStartEnd, WithTheCompositorGoneWhenAskedTellsTheLossAlone)
{
    EXPECT_EXIT(StartAndEnd(GetParam(), Server::GoneWhenAsked), testing::ExitedWithCode(1), StrEq("lost\n"));
}

TEST_P(ToolkitStartEnd, WithTheDisplayThereStaysACrash)
{
    const End end = GetParam();
#if RIVOZOR_ADDRESS_SANITIZED
    // The sanitizer's handler, the one before the guard's, tells the fault and exits.
    if (end == End::Fault) {
        EXPECT_EXIT(StartAndEnd(end, Server::There), testing::ExitedWithCode(1),
                    AllOf(HasSubstr("said while starting"), HasSubstr("AddressSanitizer: SEGV"), Not(HasSubstr("lost"))));
        return;
    }
#endif
    const int signal = end == End::Fault ? SIGSEGV : SIGABRT;
    EXPECT_EXIT(StartAndEnd(end, Server::There), [signal](int status) { return KilledBy(status, signal); },
                AllOf(HasSubstr("said while starting"), Not(HasSubstr("lost"))));
}

INSTANTIATE_TEST_SUITE_P(Ends, ToolkitStartEnd, testing::Values(End::Fault, End::Abort, End::FatalMessage),
                         [](const testing::TestParamInfo<End>& info) { return std::string(NameOf(info.param)); });

struct Said {
    const char* name;
    int answered;      // requests the compositor answers before its end shows
    int status;
    const char* told;  // all the standard error holds at the end
};

class ToolkitSaid : public testing::TestWithParam<Said> {};

// What the toolkit says while it starts is held back and said once the start has ended with
// the compositor there; with the compositor gone the loss is told alone, though the program's
// connection to it shows the end only once used.
TEST_P(ToolkitSaid, WhileStartingIsSaidOnlyWithTheCompositorThere)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Said& row = GetParam();
    EXPECT_EXIT(
        {
            ServeAsCompositor(ListenAsDisplay(), row.answered);
            platform::EndWhenDisplayUnreachable(&ReportNoDisplay);
            platform::EndWhenDisplayLost("lost");
            {
                const platform::ToolkitStartGuard start(3, kArgv);
                qWarning("said while starting");
                std::fputs("after\n", stderr);
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(row.status), StrEq(row.told));
}

INSTANTIATE_TEST_SUITE_P(Table, ToolkitSaid,
                         testing::Values(Said{"compositor_there", 1, 0, "after\nsaid while starting\n"},
                                         Said{"compositor_gone_when_asked", 0, 1, "after\nlost\n"}),
                         [](const testing::TestParamInfo<Said>& info) { return std::string(info.param.name); });

// A display gone while the toolkit started, which the toolkit did not notice (on Wayland it then
// runs without its compositor's globals, and its first window crashes): the start's end tells it.
TEST(ToolkitStart, ADisplayGoneByTheStartsEndEndsTheRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int server = ListenAsDisplay();
            platform::EndWhenDisplayUnreachable(&ReportNoDisplay);
            platform::EndWhenDisplayLost("lost");
            {
                const platform::ToolkitStartGuard start(3, kArgv);
                qWarning("said while starting");
                close(accept(server, nullptr, nullptr));
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), StrEq("lost\n"));
}

}  // namespace
