#include "platform/windows/application.h"
#include "platform/net/destination_guard.h"
#include "platform/files/runtime_folder.h"
#include "own_home.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

// The leak checker reads its options before main, and the test properties' environment does not
// reach the discovered tests: the leaks of the libraries' own (Qt's font fallback, fontconfig),
// listed in tests/lsan.supp, are passed over by default, whatever the caller's environment.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" RIVOZOR_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

int main(int argc, char** argv)
{
    // Tests run under one fixed UTF-8 locale, without a display (the desktop tests on the X
    // display or the Wayland compositor their wrapper started) and in a home and a runtime folder of their own, whatever
    // the caller's environment.
    setenv("LC_ALL", "C.UTF-8", 1);
#ifdef RIVOZOR_TEST_DESKTOP
    setenv("QT_QPA_PLATFORM", "xcb", 0);
#else
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    std::setlocale(LC_ALL, "C");
    testing::InitGoogleTest(&argc, argv);
    // A death test's child, this binary started anew, lives in its parent's: it mostly ends
    // without the exit handlers that would remove folders of its own.
    if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
        if (!rivozor::test::UseOwnHome()) {
            std::perror("cannot make a home of the tests' own");
            return 1;
        }
        platform::UsePrivateRuntimeFolder();
    }
#ifdef RIVOZOR_TEST_WINDOWS
    platform::Application app(argc, argv, platform::Application::Kind::Windows);
#else
    platform::Application app(argc, argv, platform::Application::Kind::Core);
#endif
    // Nothing a test runs may send a packet off this machine.
    platform::EnableDestinationGuard([](const std::string& message) { ADD_FAILURE() << message; });
    return RUN_ALL_TESTS();
}
