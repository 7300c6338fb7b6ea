// The private runtime folder removed with what it holds by the calls a signal handler may make:
// folders in folders, and a link to a folder outside, which stays whole. In a process of its own
// (the folder is the process's).
#include "platform/files/runtime_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
