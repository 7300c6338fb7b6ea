#include "platform/files/spawn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The program ignores SIGPIPE; what it starts (xdg-open and the scripts behind it) must not
// inherit that, or a pipeline of theirs whose reader ends would run on writing into nothing.
// The started shell writes the signals it ignores, as the kernel shows them, to a file.
TEST(Spawn, TheProgramStartedHasSigpipeAtItsDefault)
{
    std::string pattern = (fs::temp_directory_path() / "rivozor-spawn-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path told = folder / "ignored";
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &before);

    const bool started = platform::SpawnDetached(
        {"sh", "-c", R"(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status >"$0.new" && mv "$0.new" "$0")",
         told.string()});
    sigaction(SIGPIPE, &before, nullptr);
    ASSERT_TRUE(started);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(told) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(told);
    std::string mask;
    ASSERT_TRUE(in >> mask) << "the started program told nothing";
    const unsigned long long ignored = std::strtoull(mask.c_str(), nullptr, 16);
    EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0u) << "SigIgn " << mask;
    std::error_code error;
    fs::remove_all(folder, error);
}

}  // namespace
