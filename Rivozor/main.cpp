#include "CSetupApp.h"
#include "CommandLine.h"
#include "RunningGuard.h"
#include "platform/windows/display_loss.h"
#include "platform/windows/display_reach.h"
#include "platform/windows/quit_signals.h"

#include <cstdio>
#include <string>

namespace {
CSetupApp the_app;

void ReportNoDisplay(const std::string& what)
{
    std::fprintf(stderr, "rivozor: rivozor is a desktop program and found no display (%s)\n", what.c_str());
    std::fflush(stderr);
}

// The refused start's line has told it.
void SayNothing(const std::string&) {}

// Whether a display may answer: a platform without one (offscreen) has nobody to see a box.
bool DisplayNamed(int argc, const char* const* argv)
{
    const platform::Displays displays = platform::DisplaysToTry(argc, argv);
    return !displays.x11.empty() || !displays.wayland.empty();
}
}  // namespace

int main(int argc, char** argv)
{
    platform::IgnoreBrokenPipes();
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;
    if (const std::optional<std::string> missing = platform::MissingDisplay(argc, argv)) {
        ReportNoDisplay(*missing);
        return 1;
    }
    platform::EndWhenDisplayUnreachable(&ReportNoDisplay);
    platform::EndWhenDisplayLost("rivozor: the connection to the display was lost; rivozor ends");
    // Before the private runtime folder is made: a quit signal from then on ends the run through
    // the cleanup that removes it.
    platform::CatchQuitSignals();
    // Before the toolkit reads it.
    if (const std::optional<StartRefusal> refused = RunningGuard::UseRuntimeFolder(argc, argv)) {
        // On standard error before the toolkit starts: a display that does not answer leaves
        // nobody a box.
        SayRefusedStart(*refused);
        if (!DisplayNamed(argc, argv) || !RunningGuard::UseRuntimeFolderForBox())
            return 1;
        platform::EndWhenDisplayUnreachable(&SayNothing);
        the_app.ShowRefusal(*refused);
        return RunWinApp(argc, argv);
    }
    return RunWinApp(argc, argv);
}
