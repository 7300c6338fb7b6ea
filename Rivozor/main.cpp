#include "CSetupApp.h"
#include "RunningGuard.h"

namespace {
CSetupApp the_app;
}

int main(int argc, char** argv)
{
    // Before the toolkit reads it.
    RunningGuard::UseRuntimeFolder();
    return RunWinApp(argc, argv);
}
