/*
 * Exercises the path, search, create, delete, copy and move functions, in their narrow and wide
 * forms. The path tests work on text alone, while the others build a small tree in a TempTree,
 * call one function on it and then look at the disk through the TempTree, so that a wrong return
 * value and a wrong effect both show. Copy and move share the rules that an existing target is
 * kept and that a folder cannot go inside itself.
 */
#include "FileSystem.h"

#include "CodePages.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(FileSystem, PathTexts)
{
    // The last separator splits the text: "/a/b/" gives "/a/b" and an empty name, while "C:" has
    // no separator and is all name.
    const struct { std::string path, parent, name; } cases[] = {
        {"/a/b.txt", "/a", "b.txt"},
        {"/a/b/", "/a/b", ""},
        {"b.txt", "", "b.txt"},
        {"C:\\a\\b", "C:\\a", "b"},  // the other separator works alike
        {"C:", "", "C:"},
        {"/a\\b/c", "/a\\b", "c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetParentPathA(c.path), c.parent) << c.path;
        EXPECT_EQ(GetFileNameA(c.path), c.name) << c.path;
    }
    EXPECT_EQ(GetParentPathW(L"/a/b/"), L"/a/b");
    EXPECT_EQ(GetFileNameW(L"/a/\u4E2D.txt"), L"\u4E2D.txt");

    EXPECT_TRUE(IsInFolderA("/a/b/c", "/A"));
    EXPECT_TRUE(IsInFolderW(L"/a/b/c", L"/a/B"));
    // A folder is not inside itself, and a shared beginning is not enough: "/ab/c" does not lie in
    // "/a", because the match must end at a separator.
    EXPECT_FALSE(IsInFolderA("/a", "/a"));
    EXPECT_FALSE(IsInFolderA("/ab/c", "/a"));
    EXPECT_TRUE(PathEqualsNoCaseA("/Data/X", "/data/x"));
    EXPECT_FALSE(PathEqualsNoCaseA("/a", "/a/"));
    EXPECT_TRUE(PathEqualsNoCaseW(L"/\u00C4", L"/\u00C4"));

    EXPECT_EQ(RemoveInvalidFileNameCharsW(L" a:b?c\t"), L"abc");
    // Forbidden and control characters go wherever they stand, but spaces go from the ends only,
    // so the one between x and y stays.
    EXPECT_EQ(RemoveInvalidFileNameCharsA("\v<x> y|z*\"/\\ \r\n"), "x yz");
}

TEST(FileSystem, ExistenceTests)
{
    TempTree t;
    t.file("dir/file.txt");
    t.file("dir/other.log");
    t.folder("dir/sub");
    t.folder("empty");

    EXPECT_TRUE(DirectoryExistsA(t.path("dir")));
    EXPECT_TRUE(DirectoryExistsA(t.path("dir/")));
    EXPECT_TRUE(DirectoryExistsA(t.path("dir\\sub")));
    EXPECT_TRUE(DirectoryExistsA("/"));
    EXPECT_TRUE(DirectoryExistsA(""));  // the root of the current drive
    EXPECT_FALSE(DirectoryExistsA(t.path("dir/file.txt")));
    EXPECT_FALSE(DirectoryExistsW(ToWString(t.path("missing"))));

    EXPECT_TRUE(FileExistsA(t.path("dir/file.txt")));
    // A pattern counts as existing when a file matches it. A folder, as in the last check of this
    // group, does not count as a file.
    EXPECT_TRUE(FileExistsA(t.path("dir/*.log")));
    EXPECT_FALSE(FileExistsA(t.path("dir/*.bin")));
    EXPECT_FALSE(FileExistsA(t.path("dir/sub")));

    EXPECT_TRUE(IsDirectoryEmptyA(t.path("empty")));
    EXPECT_FALSE(IsDirectoryEmptyA(t.path("dir")));
    // False therefore does not prove that the folder has entries; it may be missing.
    EXPECT_FALSE(IsDirectoryEmptyA(t.path("missing")));
}

TEST(FileSystem, ListingsNeverYieldDotEntries)
{
    TempTree t;
    t.folder("d/a");
    t.folder("d/b");
    t.file("d/f1");
    t.file("d/f2");

    WIN32_FIND_DATAW data{};
    std::vector<std::wstring> subfolders;
    HANDLE find = FindFirstSubfolderW(ToWString(t.path("d/*.*")), data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // The first match is already in data when the handle comes back, so the body has to run before
    // the first call for the next one.
    do {
        EXPECT_FALSE(IsDotEntryW(data));
        subfolders.emplace_back(data.cFileName);
    } while (FindNextSubfolderW(find, data));
    EXPECT_TRUE(CloseFindHandle(find));
    // The vectors are compared in order, so the names must also arrive in this order.
    EXPECT_EQ(subfolders, (std::vector<std::wstring>{L"a", L"b"}));

    WIN32_FIND_DATAA narrow{};
    std::vector<std::string> files;
    find = FindFirstFileOnlyA(t.path("d/*.*"), narrow);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do files.emplace_back(narrow.cFileName);
    while (FindNextFileOnlyA(find, narrow));
    CloseFindHandle(find);
    EXPECT_EQ(files, (std::vector<std::string>{"f1", "f2"}));

    // The pattern matches f1 and f2, but both are files, so the search for subfolders ends with
    // the invalid handle and there is nothing to close.
    EXPECT_EQ(FindFirstSubfolderA(t.path("d/f*"), narrow), INVALID_HANDLE_VALUE);
}

TEST(FileSystem, CreateAndDelete)
{
    TempTree t;
    EXPECT_TRUE(CreateDirectoryTreeA(t.path("a/b/c")));
    EXPECT_TRUE(DirectoryExistsA(t.path("a/b/c")));
    // Creating a tree that is already there succeeds.
    EXPECT_TRUE(CreateDirectoryTreeA(t.path("a/b/c")));

    EXPECT_TRUE(CreateFileWithFoldersW(ToWString(t.path("x/y/new.txt"))));
    EXPECT_TRUE(t.exists("x/y/new.txt"));
    t.file("x/y/kept.txt", "content");
    EXPECT_TRUE(CreateFileWithFoldersA(t.path("x/y/kept.txt")));
    EXPECT_EQ(t.read("x/y/kept.txt"), "content");  // neither truncated nor changed

    EXPECT_TRUE(DeleteFileIfExistsA(t.path("x/y/kept.txt")));
    EXPECT_FALSE(t.exists("x/y/kept.txt"));
    // The file is already gone, and that counts as success, so callers need not test for it first.
    EXPECT_TRUE(DeleteFileIfExistsW(ToWString(t.path("x/y/kept.txt"))));

    t.file("tree/f");
    t.file("tree/s1/f");
    t.file("tree/s1/s2/f");
    EXPECT_TRUE(DeleteDirectoryTreeA(t.path("tree")));
    EXPECT_FALSE(t.exists("tree"));
    EXPECT_TRUE(DeleteDirectoryTreeA(t.path("tree")));  // missing: nothing to do
    // Emptying differs from deleting here: a missing folder is a failure.
    EXPECT_FALSE(EmptyDirectoryA(t.path("tree")));
}

TEST(FileSystem, CreateFileWithFoldersOfABareNameUsesTheCurrentFolder)
{
    TempTree t;
    // The current folder belongs to the whole process, so it is saved and put back before later
    // tests run and before the TempTree removes its folder.
    const std::string saved = GetCurrentFolderA();
    ASSERT_TRUE(SetCurrentFolderA(t.root()));
    EXPECT_TRUE(CreateFileWithFoldersA("bare.txt"));
    EXPECT_TRUE(SetCurrentFolderA(saved));
    EXPECT_TRUE(t.exists("bare.txt"));
}

TEST(FileSystem, DeletingATreeNeverFollowsALinkOutOfIt)
{
    TempTree t;
    t.file("outside/precious.txt");
    t.folder("tree");
    // The link lies inside the tree but leads to its neighbour. Deletion has to remove the link
    // itself; going through it would take precious.txt as well.
    std::filesystem::create_directory_symlink(t.path("outside"), t.path("tree/link"));
    EXPECT_TRUE(DeleteDirectoryTreeA(t.path("tree")));
    EXPECT_FALSE(t.exists("tree"));
    EXPECT_TRUE(t.exists("outside/precious.txt"));
}

TEST(FileSystem, CopyRules)
{
    TempTree t;
    t.file("src/a.txt", "A");
    t.file("src/sub/b.txt", "B");
    t.file("dst/a.txt", "old");

    EXPECT_FALSE(CopyFileWithFoldersA(t.path("src/a.txt"), t.path("dst/a.txt")));
    EXPECT_EQ(t.read("dst/a.txt"), "old");
    // The target differs from the source in letter case alone, and the copy is refused.
    EXPECT_FALSE(CopyFileWithFoldersA(t.path("src/a.txt"), t.path("SRC/A.TXT")));
    EXPECT_FALSE(CopyFileWithFoldersA(t.path("src/missing"), t.path("x")));
    EXPECT_TRUE(CopyFileWithFoldersA(t.path("src/a.txt"), t.path("new/deep/a.txt")));
    EXPECT_EQ(t.read("new/deep/a.txt"), "A");

    // The target lies inside the source, where a copy could meet its own output. The next check
    // shows that not even the target folder is left behind.
    EXPECT_FALSE(CopyDirectoryTreeA(t.path("src"), t.path("src/sub/inner")));
    EXPECT_FALSE(t.exists("src/sub/inner"));
    EXPECT_TRUE(CopyDirectoryTreeW(ToWString(t.path("src")), ToWString(t.path("copy"))));
    EXPECT_EQ(t.read("copy/a.txt"), "A");
    EXPECT_EQ(t.read("copy/sub/b.txt"), "B");
    // Everything that can be copied is, and an existing file counts as one failure.
    EXPECT_FALSE(CopyDirectoryTreeA(t.path("src"), t.path("dst")));
    EXPECT_EQ(t.read("dst/a.txt"), "old");
    // The copy went on after the refused a.txt, so a false result can still leave new files in the
    // target.
    EXPECT_EQ(t.read("dst/sub/b.txt"), "B");
}

TEST(FileSystem, MoveAndRename)
{
    TempTree t;
    t.file("Data/a.txt", "A");
    t.file("Data/sub/b.txt", "B");

    // Source and target are equal when case is ignored, yet this must not be refused as an
    // existing target or as a move into itself.
    EXPECT_TRUE(MoveDirectoryTreeA(t.path("Data"), t.path("DATA")));  // a change of letter case
    EXPECT_TRUE(t.exists("DATA/a.txt"));
    EXPECT_FALSE(t.exists("Data"));

    EXPECT_FALSE(MoveDirectoryTreeA(t.path("DATA"), t.path("DATA/inner")));
    // The parent folder "moved" does not exist yet and is made on the way.
    EXPECT_TRUE(MoveDirectoryTreeA(t.path("DATA"), t.path("moved/here")));
    EXPECT_EQ(t.read("moved/here/a.txt"), "A");
    EXPECT_EQ(t.read("moved/here/sub/b.txt"), "B");
    EXPECT_FALSE(t.exists("DATA"));

    t.file("f/x.txt", "X");
    t.file("f/y.txt", "Y");
    EXPECT_FALSE(MoveFileWithFoldersA(t.path("f/x.txt"), t.path("f/y.txt")));
    EXPECT_TRUE(MoveFileWithFoldersA(t.path("f/x.txt"), t.path("g/h/x.txt")));
    EXPECT_EQ(t.read("g/h/x.txt"), "X");
    EXPECT_TRUE(MoveFileWithFoldersA(t.path("f/y.txt"), t.path("f/Y.TXT")));
    EXPECT_TRUE(t.exists("f/Y.TXT"));

    // Renaming stays within one folder, unlike the move above, which took x.txt from f to g/h.
    EXPECT_FALSE(RenameFileA(t.path("f/Y.TXT"), t.path("g/z.txt")));  // another folder
    EXPECT_TRUE(RenameFileA(t.path("f/Y.TXT"), t.path("f/z.txt")));
    EXPECT_FALSE(RenameFileA(t.path("f/missing"), t.path("f/w")));
    EXPECT_TRUE(RenameFolderW(ToWString(t.path("g/h")), ToWString(t.path("g/i"))));
    EXPECT_TRUE(t.exists("g/i/x.txt"));
}

TEST(FileSystem, ModuleAndFolders)
{
    // A null module stands for the running program itself.
    const std::string exe = GetModulePathA(nullptr);
    EXPECT_FALSE(exe.empty());
    EXPECT_EQ(GetModulePathW(nullptr), ToWString(exe));
    // A module that is not loaded gives an empty path.
    EXPECT_EQ(GetModulePathByNameA("no-such-module.so"), "");
    const std::string temp = GetTempFolderA();
    ASSERT_FALSE(temp.empty());
    // The closing separator lets callers append a file name directly.
    EXPECT_EQ(temp.back(), '/');
}

}  // namespace
