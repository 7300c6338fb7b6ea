/*
 * Checks path text helpers, the program's own folder and version texts, file and folder
 * operations, and opening a folder in a file manager. Disk work happens inside a TempTree, and the
 * opener is replaced by pointing PATH at a folder of the test's choosing. Program folder, PATH and
 * working directory are settings of the whole process, so the tests that change them put them back
 * before they end.
 */
#include "AppPaths.h"

#include "CodePages.h"
#include "FileSystem.h"
#include "TempTree.h"

#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

TEST(AppPaths, PathTexts)
{
    // The nine characters that Windows forbids in file names are dropped, not replaced, and the
    // outer spaces stay.
    EXPECT_EQ(StripFileNameCharsA(" a\\b/c:d*e?f\"g<h>i|j "), " abcdefghij ");
    EXPECT_EQ(RemoveTrailingBackslashA("/a/b/"), "/a/b");
    // Only one trailing separator goes per call: of the two at the end, one remains.
    EXPECT_EQ(RemoveTrailingBackslashA("C:\\a\\\\"), "C:\\a\\");
    EXPECT_EQ(RemoveTrailingBackslashW(L"/a"), L"/a");
    // The trailing separator is ignored first; otherwise the parent of "/a/b/" would come out as
    // "/a/b".
    EXPECT_EQ(GetParentFolderA("/a/b/"), "/a");
    EXPECT_EQ(GetParentFolderA("C:\\a\\b\\"), "C:\\a");
    EXPECT_EQ(GetParentFolderA("bare"), "");
    // Only the last path component counts, so the dot in "dir.d" does not start an extension.
    EXPECT_EQ(GetFileExtensionW(L"/dir.d/file"), L"");
    EXPECT_EQ(GetFileExtensionA("C:\\a.b\\c"), "");
    EXPECT_EQ(GetFileExtensionA("x.tar.gz"), "gz");
    EXPECT_EQ(GetFileExtensionA("/p/name."), "");
}

TEST(AppPaths, ExecutableFolderFollowsTheProgramFolder)
{
    platform::SetProgramFolder("/P");
    EXPECT_EQ(GetAppFolderW(), L"/P");
    EXPECT_EQ(GetAppFolderA(), "/P");
    EXPECT_EQ(GetParentFolderA(GetExePathA()), "/P");
    // A path that does not fit in 259 characters is no path at all.
    platform::SetProgramFolder("/" + std::string(300, 'p'));
    // The folder alone has 301 characters; the result is an empty text, not a shortened path.
    EXPECT_EQ(GetModulePathW(nullptr), L"");
    EXPECT_EQ(GetExePathA(), "");
    EXPECT_EQ(GetAppFolderW(), L"");
    platform::SetProgramFolder("");
    EXPECT_EQ(GetAppFolderA(), GetParentPathA(GetModulePathA(nullptr)));
    const std::string temp = GetTempDirA();
    // Stops here on an empty text, because back() on an empty string is undefined.
    ASSERT_FALSE(temp.empty());
    EXPECT_NE(temp.back(), '/');
}

TEST(AppPaths, FoldersAndFiles)
{
    TempTree t;
    t.file("f.txt", "keep");
    EXPECT_TRUE(FolderExistsA(t.root()));
    EXPECT_TRUE(FolderExistsA(t.root() + "/"));
    EXPECT_FALSE(FolderExistsA(t.path("f.txt")));
    EXPECT_FALSE(FolderExistsW(ToWString(t.path("missing"))));

    EXPECT_TRUE(CanReadFileA(t.path("f.txt")));
    // Linux lets a folder be opened for reading, so a successful open alone would not prove that
    // this is a file.
    EXPECT_FALSE(CanReadFileA(t.root()));
    EXPECT_FALSE(CanReadFileA(t.path("missing")));

    // Creates all three missing levels and accepts mixed separators as well as a trailing one.
    EXPECT_TRUE(MakeFolderTreeW(ToWString(t.path("a/b/c\\"))));
    EXPECT_TRUE(FolderExistsA(t.path("a/b/c")));

    // The root, one slash and 259 minus the root's length make 260 characters, one more than fits.
    // With a root of at least four characters the name itself stays within the usual limit of 255,
    // so the refusal comes from the length of the path.
    const std::string longPath = t.root() + "/" + std::string(259 - t.root().size(), 'x');
    ASSERT_EQ(longPath.size(), 260u);
    EXPECT_FALSE(MakeFolderTreeA(longPath));
    EXPECT_FALSE(FolderExistsA(longPath));
    EXPECT_TRUE(MakeFolderTreeA(t.root()));  // an existing folder, whatever its length

    EXPECT_TRUE(MakeFileWithFoldersA(t.path("n/m/new.bin")));
    EXPECT_TRUE(t.exists("n/m/new.bin"));
    // An existing file counts as success and keeps its content.
    EXPECT_TRUE(MakeFileWithFoldersA(t.path("f.txt")));
    EXPECT_EQ(t.read("f.txt"), "keep");
    const std::string saved = GetCurrentFolderA();
    // With the tree as working directory, a file wrongly made from the bare name would appear
    // where the check below looks for it.
    ASSERT_TRUE(SetCurrentFolderA(t.root()));
    EXPECT_FALSE(MakeFileWithFoldersA("no-folder.txt"));  // a bare name has no folder to make
    EXPECT_TRUE(SetCurrentFolderA(saved));
    EXPECT_FALSE(t.exists("no-folder.txt"));

    EXPECT_TRUE(RemoveFileA(t.path("f.txt")));
    EXPECT_FALSE(t.exists("f.txt"));
    // The file is already gone, and removing a missing file still succeeds.
    EXPECT_TRUE(RemoveFileA(t.path("f.txt")));
}

TEST(AppPaths, RemoveFolderTree)
{
    TempTree t;
    t.file("outside/precious.txt");
    t.file("tree/a");
    t.file("tree/s/b");
    t.folder("tree/s/t/u");
    // Removal must delete the link itself and not follow it, or the file outside the tree would be
    // lost.
    std::filesystem::create_directory_symlink(t.path("outside"), t.path("tree/s/link"));
    EXPECT_TRUE(RemoveFolderTreeA(t.path("tree/")));
    EXPECT_FALSE(t.exists("tree"));
    EXPECT_TRUE(t.exists("outside/precious.txt"));
    // A tree that no longer exists also counts as removed.
    EXPECT_TRUE(RemoveFolderTreeW(ToWString(t.path("tree"))));
}

TEST(AppPaths, VersionTextsOfTheRunningProgram)
{
    EXPECT_EQ(GetModuleProductNameW(nullptr), L"Rivozor");
    EXPECT_EQ(GetModuleProductNameA(nullptr), "Rivozor");
    EXPECT_FALSE(GetModuleFileVersionW(nullptr).empty());
    EXPECT_EQ(GetModuleLegalCopyrightA(nullptr), ToString(GetModuleLegalCopyrightW(nullptr)));
    EXPECT_EQ(GetModuleVerFieldA(nullptr, "NoSuchField"), "");
}

// The folder reaches the opener as one argument: nothing in its name is read by a shell.
TEST(AppPaths, OpenFolderHandsThePathOverAsOneArgument)
{
    TempTree t;
    t.file("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + t.path("args.tmp") + "' && /bin/mv '" +
                               t.path("args.tmp") + "' '" + t.path("args.txt") + "'\n");
    std::filesystem::permissions(t.path("bin/xdg-open"), std::filesystem::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", t.path("bin").c_str(), 1);

    const std::string folder = t.path("new folder; touch pwned $(touch pwned2)");
    const bool started = OpenFolderInExplorerA(folder);
    // PATH is restored before the assertion, which may leave the test early.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(started);
    EXPECT_TRUE(FolderExistsA(folder));
    // The opener is a separate process that may still be running when the call returns, so its
    // output is polled for up to 20 seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!t.exists("args.txt") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(t.exists("args.txt")) << "the opener never ran";
    // A shell would have split the name at its spaces and ended the command at the semicolon,
    // giving another count and a shorter path.
    EXPECT_EQ(t.read("args.txt"), "1\n" + folder + "\n");
    EXPECT_FALSE(t.exists("pwned"));
    EXPECT_FALSE(t.exists("pwned2"));
}

TEST(AppPaths, OpenFolderFailsWhenNoOpenerStarts)
{
    TempTree t;
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH names a folder that does not exist, so no opener can be found. The call must report
    // this, yet the requested folder is still created.
    setenv("PATH", t.path("nothing-here").c_str(), 1);
    const bool started = OpenFolderInExplorerW(ToWString(t.path("dir")));
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_FALSE(started);
    EXPECT_TRUE(t.exists("dir"));
}

}  // namespace
