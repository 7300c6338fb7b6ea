// The private runtime folder removed with what it holds by the calls a signal handler may make:
// folders in folders, and a link to a folder outside, which stays whole. In a process of its own
// (the folder is the process's), and gone once any removal returns.
#include "platform/files/runtime_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(PrivateRuntimeFolder, IsRemovedWithWhatItHoldsAndNothingALinkLeadsTo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ASSERT_EQ(platform::UsePrivateRuntimeFolder(), std::nullopt);
            const fs::path folder = std::getenv("XDG_RUNTIME_DIR");
            const fs::path outside = folder.parent_path() / (folder.filename().string() + "-outside");
            fs::create_directories(outside);
            std::ofstream(outside / "kept") << "kept";
            fs::create_directories(folder / "a" / "b" / "c");
            for (const char* name : {"one", "a/two", "a/b/three", "a/b/c/four"})
                std::ofstream(folder / name) << name;
            fs::create_directory_symlink(outside, folder / "a" / "link");
            platform::RemovePrivateRuntimeFolder();
            const bool kept = fs::exists(outside / "kept");
            fs::remove_all(outside);
            std::_Exit(!fs::exists(folder) && kept ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

// Two threads that meet the display's end at once both remove the folder before one of them
// ends the process: the second call, made the moment the first has removed its first entry,
// returns only once the folder is gone. Ends 0 when it is, 2 when not, 3 when the run fails.
[[noreturn]] void RemoveTwiceAtOnce()
{
    if (platform::UsePrivateRuntimeFolder())
        std::_Exit(3);
    const fs::path folder = std::getenv("XDG_RUNTIME_DIR");
    // Enough entries that the first removal is still at work as the second begins.
    for (int i = 0; i < 5000; ++i)
        std::ofstream(folder / std::to_string(i));
    const int events = inotify_init1(IN_CLOEXEC);
    if (events < 0 || inotify_add_watch(events, folder.c_str(), IN_DELETE) < 0)
        std::_Exit(3);
    std::thread first(&platform::RemovePrivateRuntimeFolder);
    pollfd deleted{events, POLLIN, 0};
    const bool began = poll(&deleted, 1, 60'000) == 1;
    platform::RemovePrivateRuntimeFolder();
    const bool gone = !fs::exists(folder);
    first.join();
    std::_Exit(!began ? 3 : gone ? 0 : 2);
}

TEST(PrivateRuntimeFolder, IsGoneWhenASecondRemovalReturns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RemoveTwiceAtOnce(), testing::ExitedWithCode(0), "");
}

}  // namespace
