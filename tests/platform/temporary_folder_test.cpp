// The temporary folder as every part of the program takes it from TMPDIR: the lock's folder,
// the toolkit's private runtime folder and GetTempPath.
#include "platform/files/files.h"
#include "platform/files/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(TemporaryFolder, IsAnAbsoluteTmpdirNamingAFolderElseTmp)
{
    std::string pattern = (fs::temp_directory_path() / "temporary-folder-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string scratch = pattern;
    fs::create_directory(scratch + "/tmp");
    std::ofstream(scratch + "/file") << "x";
    const char* saved = std::getenv("TMPDIR");
    const std::optional<std::string> before = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    const fs::path working = fs::current_path();
    // A relative name that is a folder of the working folder is still not taken.
    fs::current_path(scratch);
    const struct Row {
        std::optional<std::string> tmpdir;
        std::string folder;
    } rows[] = {
        {std::nullopt, "/tmp"},
        {"", "/tmp"},
        {"tmp", "/tmp"},
        {"./tmp", "/tmp"},
        {scratch, scratch},
        {scratch + "/tmp//", scratch + "/tmp"},
        {scratch + "/missing", "/tmp"},
        {scratch + "/file", "/tmp"},
        {"/", "/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tmpdir.value_or("(unset)"));
        row.tmpdir ? setenv("TMPDIR", row.tmpdir->c_str(), 1) : unsetenv("TMPDIR");
        EXPECT_EQ(platform::TemporaryFolder(), row.folder);
        char path[MAX_PATH] = {};
        ASSERT_GT(GetTempPathA(MAX_PATH, path), 0u);
        EXPECT_EQ(std::string(path), row.folder == "/" ? "/" : row.folder + "/");
    }
    before ? setenv("TMPDIR", before->c_str(), 1) : unsetenv("TMPDIR");
    fs::current_path(working);
    fs::remove_all(scratch);
}

}  // namespace
