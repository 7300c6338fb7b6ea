#pragma once
// A scratch runtime folder of the test's alone for the running-copy lock and its socket, named
// by XDG_RUNTIME_DIR (TMPDIR a folder in it) while a test lasts, and the program started there.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace shelltest {

// A start's command line with no word of its own.
inline const char* const kCommandLine[] = {"rivozor", nullptr};

class RunningCopy : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Holds the lock at path as a running copy does, its process id written in it.
    static int HoldLock(const std::string& path);
    // Starts the program with standard error to a file of the folder; its process id.
    pid_t Spawn(const std::string& err);
    // As Spawn, the program without the rights that let root open any file: it meets a file's
    // permission bits as any user does.
    pid_t SpawnWithoutFileRights(const std::string& err);
    std::string Printed(const std::string& err) const;
    // The exit status once pid ends within the bound, else -1.
    static int Ended(pid_t pid, unsigned ms);

    std::filesystem::path folder_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace shelltest
