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

// One read of a file of many faults is one line on standard error: its first reasons and a count
// of the rest. A reason found later is one more line, saying it joins the message above.
TEST_F(FileProblems, OneLineAFileAndOneForAReasonFoundLater)
{
    const std::string path = (folder_ / "etc/Rivozor.ini").string();
    testing::internal::CaptureStderr();
    {
        const platform::FileProblemRead read(path);
        for (int line = 1; line <= 600; ++line)
            platform::ReportFileProblem(path, "line " + std::to_string(line) + ": out of reach");
        platform::ReportFileFaults(path, {"holds nothing of use", {}, 0});
        EXPECT_TRUE(platform::ReportedFileProblems().empty()) << "told before the read ends";
    }
    platform::ReportFileProblem(path, "line 700: found later");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "Rivozor: cannot use " + path +
                           ": holds nothing of use; line 1: out of reach; line 2: out of reach; line 3: out of reach; "
                           "and 597 more faulty lines\n"
                           "Rivozor: cannot use " + path + ": line 700: found later (joins the message above)\n");
    const auto told = platform::ReportedFileProblems();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].what, "holds nothing of use\nline 1: out of reach\nline 2: out of reach\nline 3: out of reach\n"
                            "and 597 more faulty lines\nline 700: found later");
    EXPECT_EQ(told[0].more, 597u);
}

// A path the program took through a folder and back out is named as a user would type it.
TEST_F(FileProblems, APathIsNamedWithoutStepsBack)
{
    platform::ReportFileProblem((folder_ / "program/../etc/./Rivozor.ini").string(), "line 1: wrong");
    const auto told = platform::ReportedFileProblems();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].path, (folder_ / "etc/Rivozor.ini").string());
}

TEST_F(FileProblems, ALongNameIsShortenedInTheMiddle)
{
    EXPECT_EQ(platform::ShortenedName("short.png", 20), "short.png");
    EXPECT_EQ(platform::ShortenedName("abcdefghij.png", 9), "abcd\u2026.png");
    // Never inside a character of several bytes.
    EXPECT_EQ(platform::ShortenedName("\u786E\u786E\u786E\u786E\u786E\u5B9A", 5), "\u786E\u786E\u2026\u786E\u5B9A");
}

}  // namespace
