#include "platform/files/file_problems.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <regex>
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
// file the program reads, which the user knows, and the file it leads to, the one to mend (not
// the link an editor would replace). A report through either name joins the one message.
TEST_F(FileProblems, ALinkIsNamedWithTheFileItLeadsTo)
{
    fs::create_symlink(folder_ / "etc/Rivozor.ini", folder_ / "program/Rivozor.ini");
    testing::internal::CaptureStderr();
    platform::ReportFileProblem((folder_ / "program/Rivozor.ini").string(), "line 1: NVRPasswordKey is too short");
    platform::ReportFileProblem((folder_ / "etc/Rivozor.ini").string(), "line 2: found later");
    const std::string printed = testing::internal::GetCapturedStderr();
    const auto told = platform::ReportedFileProblems();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].path, (folder_ / "etc/Rivozor.ini").string());
    EXPECT_EQ(told[0].link, (folder_ / "program/Rivozor.ini").string());
    EXPECT_EQ(told[0].what, "line 1: NVRPasswordKey is too short\nline 2: found later");
    EXPECT_TRUE(printed.starts_with("rivozor: cannot use " + (folder_ / "program/Rivozor.ini").string() + " (a link to " +
                                    (folder_ / "etc/Rivozor.ini").string() + "): line 1: "))
        << printed;
}

// A start reads a file, then finds it short, then reads it again for another language: while
// held, it is one message and one line, the later reasons after the read's named ones and
// before its count, what was done without the file first; a report that adds nothing adds no
// count.
TEST_F(FileProblems, AHeldFileIsOneLine)
{
    const std::string path = (folder_ / "etc/Rivozor.ini").string();
    testing::internal::CaptureStderr();
    {
        const platform::FileProblemHold hold;
        {
            const platform::FileProblemRead read(path);
            for (int line = 1; line <= 10; ++line)
                platform::ReportFileProblem(path, "line " + std::to_string(line) + ": out of reach");
            platform::ReportFileFaults(path, {"holds nothing of use", {}, 0});
        }
        platform::ReportFileProblem(path, "holds 0 of the 9 texts");
        platform::ReportFileFaults(path, {"", {"line 1: out of reach"}, 7});
        platform::ReportFileProblem(path, "names a.txt for language 1033");
        platform::ReportFileProblem(path, "names a.txt for language 9");
        platform::ReportFileFaults(path, {"cannot be used, so the defaults hold", {}, 0});
        EXPECT_TRUE(platform::ReportedFileProblems().empty()) << "told before the hold ends";
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "rivozor: cannot use " + path +
                           ": cannot be used, so the defaults hold; holds nothing of use; line 1: out of reach; "
                           "line 2: out of reach; line 3: out of reach; holds 0 of the 9 texts; names a.txt for language 1033; names a.txt for language 9; "
                           "and 7 more faulty lines\n");
    const auto told = platform::ReportedFileProblems();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].more, 7u);
}

// Each message ends in the one thing to do, by whose file it is: a user's own copy is removed,
// an installed package's file restored by reinstalling (a site's setting under /etc/rivozor
// once it is removed, also reached through the program folder's link), a build tree's built
// again; a file elsewhere gets no advice.
TEST_F(FileProblems, AMessageSaysWhatToDo)
{
    const fs::path tree = folder_ / "tree";
    fs::create_directories(tree / "Rivozor/RivozorCfg");
    fs::create_directories(tree / "Lang");
    fs::create_directories(folder_ / "config/rivozor");
    fs::create_symlink("/etc/rivozor/RivozorCfg/Rivozor.ini", tree / "Rivozor/RivozorCfg/Rivozor.ini");
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string before = saved != nullptr ? saved : "";
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    struct Case {
        const char* name;
        bool installed;
        fs::path file;
        platform::FileRemedy remedy;
        std::string says;
    };
    // A package installed from its file is reinstalled from that file, one from an apt source by
    // its name: apt tells a package it cannot download as "not possible" and ends with success.
    const std::string file = platform::PackageFileName();
    EXPECT_TRUE(std::regex_match(file, std::regex(R"(rivozor_\d+\.\d+\.\d+_[a-z0-9]+\.deb)"))) << file;
    const std::string reinstall = "to restore it, run sudo dpkg -i " + file +
                                  " in the folder that holds the package file, or sudo apt install --reinstall rivozor"
                                  " where the package came from an apt source";
    const Case cases[] = {
        {"own copy", true, folder_ / "config/rivozor/RivozorCfg/LangID.ini", platform::FileRemedy::OwnCopy,
         "it is your own copy, read in place of the program's file: remove it to use the program's own"},
        {"package's program folder", true, tree / "Rivozor/RivozorCfg/RivozorCfg.xml", platform::FileRemedy::Reinstall,
         reinstall},
        {"package's language folder", true, tree / "Lang/English.txt", platform::FileRemedy::Reinstall, reinstall},
        {"site setting through the link", true, tree / "Rivozor/RivozorCfg/Rivozor.ini",
         platform::FileRemedy::RestoreSetting,
         "to restore it, remove it with sudo rm /etc/rivozor/RivozorCfg/Rivozor.ini, then run sudo dpkg -i "
         "--force-confmiss " + file +
             " in the folder that holds the package file, or sudo apt install --reinstall -o "
             "Dpkg::Options::=--force-confmiss rivozor where the package came from an apt source"},
        {"build tree", false, tree / "Lang/English.txt", platform::FileRemedy::Rebuild,
         "it belongs to a build tree: build the program again to restore it"},
        {"elsewhere", true, folder_ / "etc/Rivozor.ini", platform::FileRemedy::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(tree / "Rivozor/installed");
        if (c.installed)
            std::ofstream(tree / "Rivozor/installed") << "";
        platform::SetProgramFolder((tree / "Rivozor").string());
        platform::ForgetFileProblems();
        testing::internal::CaptureStderr();
        platform::ReportFileProblem(c.file.string(), "line 1: wrong");
        const std::string printed = testing::internal::GetCapturedStderr();
        const auto told = platform::ReportedFileProblems();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].remedy, c.remedy);
        EXPECT_EQ(told[0].what, "line 1: wrong");
        EXPECT_TRUE(printed.ends_with(": line 1: wrong" + (c.says.empty() ? "" : "; " + c.says) + "\n")) << printed;
    }
    platform::SetProgramFolder("");
    if (before.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", before.c_str(), 1);
}

// The settings to remove, as one command a user pastes: a name the shell would split, expand or
// end is quoted, so that the command removes that file and nothing else.
TEST(RemovalCommand, EachPathIsOneWordOfTheShell)
{
    struct Case {
        std::vector<std::string> paths;
        std::string command;
    };
    const Case cases[] = {
        {{"/etc/rivozor/RivozorCfg/Rivozor.ini"}, "sudo rm /etc/rivozor/RivozorCfg/Rivozor.ini"},
        {{"/etc/rivozor/DServer/a.xml", "/etc/rivozor/DServer/b.xml"},
         "sudo rm /etc/rivozor/DServer/a.xml /etc/rivozor/DServer/b.xml"},
        {{"/etc/rivozor/a b*.ini"}, "sudo rm '/etc/rivozor/a b*.ini'"},
        {{"/etc/rivozor/it's;$(x).ini"}, "sudo rm '/etc/rivozor/it'\\''s;$(x).ini'"},
        {{"/etc/rivozor/a\x1b]0;x\x07.ini"}, "sudo rm \"$(printf -- '/etc/rivozor/a\\033]0;x\\007.ini')\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::RemovalCommand(c.paths), c.command);
}

// A damaged file's bytes reach the terminal as no orders and are not cut at a zero byte; a stray
// byte and a right-to-left override are shown as a name's are.
TEST_F(FileProblems, StandardErrorGetsNoControlCharacters)
{
    testing::internal::CaptureStderr();
    platform::ReportFileProblem((folder_ / "etc/Rivozor.ini").string(),
                                std::string("line 1: \x1b]0;title\x07 and \0 after \xff\xe2\x80\xae.", 36));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("line 1: \\u001B]0;title\\u0007 and \\u0000 after \\xFF\\u202E.\n"), std::string::npos)
        << printed;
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
    EXPECT_EQ(printed, "rivozor: cannot use " + path +
                           ": holds nothing of use; line 1: out of reach; line 2: out of reach; line 3: out of reach; "
                           "and 597 more faulty lines\n"
                           "rivozor: cannot use " + path + ": line 700: found later (joins the message above)\n");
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

}  // namespace
