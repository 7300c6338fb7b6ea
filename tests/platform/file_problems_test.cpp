#include "platform/files/file_problems.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class FileProblems : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("rivozor-problems-" + std::to_string(getpid()));
        fs::create_directories(folder_ / "etc");
        fs::create_directories(folder_ / "program");
        std::ofstream(folder_ / "etc/Rivozor.ini") << "NVRPasswordKey=abc\n";
        platform::ForgetFileProblems();
    }
    void TearDown() override
    {
        platform::ForgetFileProblems();
        fs::remove_all(folder_);
    }
    fs::path folder_;
};

// An installation links its settings from the program folder to /etc: the message names the
// file to mend, not the link an editor would replace.
TEST_F(FileProblems, ALinkIsNamedByTheFileItLeadsTo)
{
    fs::create_symlink(folder_ / "etc/Rivozor.ini", folder_ / "program/Rivozor.ini");
    platform::ReportFileProblem((folder_ / "program/Rivozor.ini").string(), "line 1: NVRPasswordKey is too short");
    platform::ReportFileProblem((folder_ / "etc/Rivozor.ini").string(), "line 2: found later");
    const auto told = platform::ReportedFileProblems();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].path, (folder_ / "etc/Rivozor.ini").string());
    EXPECT_EQ(told[0].what, "line 1: NVRPasswordKey is too short\nline 2: found later");
}

// A damaged file's bytes reach the terminal as no orders and are not cut at a zero byte.
TEST_F(FileProblems, StandardErrorGetsNoControlCharacters)
{
    testing::internal::CaptureStderr();
    platform::ReportFileProblem((folder_ / "etc/Rivozor.ini").string(),
                                std::string("line 1: \x1b]0;title\x07 and \0 after", 30));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("line 1: ?]0;title? and ? after\n"), std::string::npos) << printed;
}

}  // namespace
