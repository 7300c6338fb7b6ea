/*
 * Runs the Win32-style file calls against a real folder on disk and checks their results, their
 * error codes and what is left on the disk. Each test starts with a fresh scratch folder, names
 * things in it with backslashes through Win, and writes or reads contents with standard streams
 * rather than the calls under test. An error code is read straight after the call that set it,
 * before another call can replace it. The current directory and the program folder belong to the
 * whole process, so they are put back after use.
 */
#include "platform/text/codepage.h"
#include "platform/files/files.h"
#include "platform/core/last_error.h"
#include "platform/files/path_bytes.h"
#include "platform/files/private_profile.h"

#include "c_locale.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// A scratch folder of this test's own under the temporary folder, removed afterwards.
class Files : public testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
        // The temporary path already ends in a separator, so none is added. mkdtemp overwrites the
        // six X's in place, which is why the string is writable and root_ is set only afterwards.
        std::string pattern = std::string(temp) + "rivozor-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override
    {
        // A test may have made the scratch folder current; leaving it first keeps later tests from
        // running in a folder that is gone.
        SetCurrentDirectoryA("/");
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // The path as the program writes it: Windows separators.
    std::string Win(const std::string& relative) const
    {
        // The separators of root_ are turned as well: with root_ "/tmp/r", "sub" becomes
        // "\tmp\r\sub". An empty name gives the folder with a trailing backslash.
        std::string path = root_ + "\\" + relative;
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
    static void Write(const std::string& path, const std::string& text)
    {
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // disk before the next call looks at it.
        std::ofstream(platform::NativePath(path), std::ios::binary) << text;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(platform::NativePath(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root_;
};

// Lists what a pattern matches, in the order found, keeping just the folder and normal bits so
// that other attributes cannot upset a comparison. A search that finds nothing gives an empty
// list.
std::vector<std::pair<std::string, DWORD>> ListA(const std::string& pattern)
{
    std::vector<std::pair<std::string, DWORD>> out;
    WIN32_FIND_DATAA data{};
    HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return out;
    // The first call has already filled in an entry, so it is recorded before the next is asked
    // for.
    do
        out.emplace_back(data.cFileName, data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_NORMAL));
    while (FindNextFileA(find, &data));
    // Read before FindClose, which could set an error of its own.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    return out;
}

TEST_F(Files, FindListsAFolderWithEitherSeparator)
{
    ASSERT_TRUE(CreateDirectoryA(Win("sub").c_str(), nullptr));
    Write(Win("b.txt"), "12345");
    Write(Win("A.INI"), "");
    Write(Win("noext"), "");
    constexpr DWORD dir = FILE_ATTRIBUTE_DIRECTORY;
    constexpr DWORD file = FILE_ATTRIBUTE_NORMAL;
    using Listing = std::vector<std::pair<std::string, DWORD>>;
    struct Case {
        std::string pattern;
        Listing expected;
    };
    // The lists are compared in order, so sorting is part of what is checked. Matching ignores
    // case ("*.ini" finds A.INI), "*.*" also takes a name without a dot, and a folder named with a
    // trailing separator matches nothing.
    const Case cases[] = {
        {Win("*.*"), {{".", dir}, {"..", dir}, {"A.INI", file}, {"b.txt", file}, {"noext", file}, {"sub", dir}}},
        {root_ + "/*", {{".", dir}, {"..", dir}, {"A.INI", file}, {"b.txt", file}, {"noext", file}, {"sub", dir}}},
        {Win("*.ini"), {{"A.INI", file}}},
        {Win("?.TXT"), {{"b.txt", file}}},
        {Win("sub"), {{"sub", dir}}},
        {Win("b.txt"), {{"b.txt", file}}},
        {Win("sub\\"), {}},
        {Win("missing"), {}},
        {Win("*.none"), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListA(c.pattern), c.expected) << c.pattern;

    WIN32_FIND_DATAA data{};
    HANDLE find = FindFirstFileA(Win("b.txt").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    FindClose(find);

    // A missing folder on the way is a different error from a folder in which nothing matches.
    EXPECT_EQ(FindFirstFileA(Win("nowhere\\*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST_F(Files, WideCallsCarryNonAsciiNames)
{
    const std::wstring folder = platform::DecodeCodePage(CP_UTF8, Win("中文"));
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    Write(Win("中文\\名字.txt"), "x");
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW((folder + L"\\*.txt").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::wstring(data.cFileName), L"名字.txt");
    EXPECT_FALSE(FindNextFileW(find, &data));
    FindClose(find);
    EXPECT_TRUE(DeleteFileW((folder + L"\\名字.txt").c_str()));
    EXPECT_TRUE(RemoveDirectoryW(folder.c_str()));
}

// Under LANG=C a folder named in Chinese is the desktop's folder, not "??"; a name on the disk
// that is no UTF-8 comes out of a listing as a name that opens that file again; a settings
// file in such a folder reads.
TEST_F(Files, WideCallsUseTheDesktopsNamesUnderTheCLocale)
{
    testharness::UnderCLocale c_locale;
    // The test means something only if the locale in force cannot express these names.
    ASSERT_TRUE(testharness::UnderCLocale::LacksChinese());
    const std::wstring folder = platform::PathText(root_) + L"/\u4E2D\u6587";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    // These bytes are the UTF-8 form of U+4E2D U+6587; looking them up by bytes checks the name on
    // disk without the wide calls.
    ASSERT_TRUE(std::filesystem::is_directory(root_ + "/\xE4\xB8\xAD\xE6\x96\x87"));
    Write(Win("\xE4\xB8\xAD\xE6\x96\x87\\caf\xE9.txt"), "latin-1");
    Write(Win("\xE4\xB8\xAD\xE6\x96\x87\\\xE5\x90\x8D.txt"), "utf-8");
    Write(Win("\xE4\xB8\xAD\xE6\x96\x87\\rivozor.ini"), "[Main]\nCount=2\n");

    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW((folder + L"\\*.txt").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do
        names.emplace_back(data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    // The byte E9 is not valid UTF-8 here, so it comes out as the lone surrogate DC00 + E9 = DCE9,
    // while E5 90 8D decodes normally to U+540D.
    ASSERT_EQ(names, (std::vector<std::wstring>{L"caf\xDCE9.txt", L"\u540D.txt"}));
    // Deleting by the listed name shows that the surrogate turns back into the original byte.
    for (const std::wstring& name : names)
        EXPECT_TRUE(DeleteFileW((folder + L"/" + name).c_str())) << platform::PathBytes(name);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/\xE4\xB8\xAD\xE6\x96\x87/caf\xE9.txt"));

    const platform::PrivateProfile profile(folder + L"/rivozor.ini", 100);
    const std::optional<platform::PrivateProfile::Value> count = profile.Find(L"Main", L"Count");
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(count->text, L"2");
}

TEST_F(Files, OperationsFailAsWindowsDoes)
{
    // The steps below build on each other: d holds f ("one") and g lies beside it ("two").
    ASSERT_TRUE(CreateDirectoryA(Win("d").c_str(), nullptr));
    Write(Win("d\\f"), "one");
    Write(Win("g"), "two");

    EXPECT_FALSE(CreateDirectoryA(Win("d").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryA(Win("x\\y").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // TRUE forbids overwriting, FALSE further down allows it.
    EXPECT_FALSE(CopyFileA(Win("g").c_str(), Win("d\\f").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(Read(Win("d\\f")), "one") << "a refused copy leaves the destination alone";
    EXPECT_TRUE(CopyFileA(Win("g").c_str(), Win("d\\f").c_str(), FALSE));
    EXPECT_EQ(Read(Win("d\\f")), "two");
    EXPECT_FALSE(CopyFileA(Win("d").c_str(), Win("e").c_str(), TRUE)) << "a folder is no file to copy";

    // A move never replaces an existing file, where a plain POSIX rename would, and its error
    // differs from that of the refused copy.
    EXPECT_FALSE(MoveFileA(Win("g").c_str(), Win("d\\f").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileA(Win("g").c_str(), Win("d\\h").c_str()));
    EXPECT_EQ(Read(Win("d\\h")), "two");
    EXPECT_FALSE(MoveFileA(Win("g").c_str(), Win("i").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(MoveFileA(Win("d").c_str(), Win("e").c_str())) << "a folder is renamed";

    // The renamed folder e still holds f and h. A folder is not deleted as a file, and it can be
    // removed only once both files are gone.
    EXPECT_FALSE(DeleteFileA(Win("e").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(RemoveDirectoryA(Win("e").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(DeleteFileA(Win("e\\f").c_str()));
    EXPECT_TRUE(DeleteFileA(Win("e\\h").c_str()));
    EXPECT_FALSE(DeleteFileA(Win("e\\h").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(RemoveDirectoryA(Win("e").c_str()));
}

TEST_F(Files, CreateFileOpensOrMakesWithoutTouchingAnExistingFile)
{
    Write(Win("kept"), "content");
    ASSERT_TRUE(CreateDirectoryA(Win("folder").c_str(), nullptr));
    struct Case {
        std::string path;
        DWORD disposition;
        bool opens;
        DWORD error;
    };
    // OPEN_ALWAYS reports ERROR_ALREADY_EXISTS even when it succeeds, which is how a caller tells
    // an opened file from a new one.
    const Case cases[] = {
        {Win("kept"), OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {Win("new"), OPEN_ALWAYS, true, ERROR_SUCCESS},
        {Win("kept"), CREATE_NEW, false, ERROR_FILE_EXISTS},
        {Win("absent"), OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {Win("folder"), OPEN_ALWAYS, false, ERROR_ACCESS_DENIED},
        {Win("nowhere\\x"), OPEN_ALWAYS, false, ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // A leftover value no case expects, so ERROR_SUCCESS must come from the call itself.
        SetLastError(12345);
        HANDLE file = CreateFileA(c.path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, c.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(file));
        }
    }
    EXPECT_EQ(Read(Win("kept")), "content");
    EXPECT_EQ(ListA(Win("new")).size(), 1u);
}

TEST_F(Files, FolderQueriesKeepTheWin32SizeRules)
{
    char small[2];
    // Too small a buffer returns the size needed with the null, a sufficient one the length
    // without it: "/tmp/" needs 6 and then returns 5, its last character at index 4.
    const DWORD needed = GetTempPathA(sizeof small, small);
    std::vector<char> temp(needed);
    EXPECT_EQ(GetTempPathA(needed, temp.data()), needed - 1);
    EXPECT_EQ(temp[needed - 2], '/');

    ASSERT_TRUE(SetCurrentDirectoryA(Win("").c_str()));
    char current[MAX_PATH];
    const DWORD n = GetCurrentDirectoryA(MAX_PATH, current);
    EXPECT_EQ(std::string(current, n), root_);
    // A buffer of n characters holds the path but not its null, so the answer is the size to
    // allocate, n + 1.
    EXPECT_EQ(GetCurrentDirectoryA(n, current), n + 1) << "no room for the null";
    wchar_t wide[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, wide), n);
    EXPECT_FALSE(SetCurrentDirectoryA(Win("missing").c_str()));
}

TEST_F(Files, ModuleFileNameNamesTheExecutableAndFollowsTheProgramFolder)
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    ASSERT_GT(n, 0u);
    const std::string exe(path, n);
    EXPECT_EQ(exe.substr(exe.rfind('/') + 1), "platform_tests");
    WIN32_FIND_DATAA data{};
    HANDLE find = FindFirstFileA(exe.c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << "the executable exists";
    FindClose(find);
    EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA(nullptr), path, MAX_PATH), n);

    SetLastError(0);
    // Five characters hold four of the path and the null. The return value is then the buffer
    // size, not a length, and the error tells the cut.
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, 5), 5u);
    EXPECT_EQ(std::string(path), exe.substr(0, 4));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    // Only the folder part changes, the executable's name stays; the folder need not exist, as
    // nothing creates it here.
    platform::SetProgramFolder(Win("fixture\\"));
    EXPECT_EQ(std::string(path, GetModuleFileNameA(nullptr, path, MAX_PATH)), root_ + "/fixture/platform_tests");
    wchar_t wide[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameW(nullptr, wide, MAX_PATH), root_.size() + std::string("/fixture/platform_tests").size());
    // Gives the real path back, since the setting would otherwise outlast this test.
    platform::SetProgramFolder("");
    EXPECT_EQ(std::string(path, GetModuleFileNameA(nullptr, path, MAX_PATH)), exe);
}

}  // namespace
