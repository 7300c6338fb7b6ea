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
    if (const std::optional<std::string> problem = RunningGuard::UseRuntimeFolder()) {
        std::fprintf(stderr, "rivozor: %s\n", problem->c_str());
        return 1;
    }
    return RunWinApp(argc, argv);
}
