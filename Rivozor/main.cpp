#include "CSetupApp.h"
#include "CommandLine.h"
#include "RunningGuard.h"
#include "platform/windows/quit_signals.h"

namespace {
CSetupApp the_app;
}

int main(int argc, char** argv)
{
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;
    // Before the toolkit reads it.
    RunningGuard::UseRuntimeFolder();
    platform::CatchQuitSignals();
    return RunWinApp(argc, argv);
}
