#include "platform/files/files.h"
#include "platform/files/per_user_files.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// An environment variable set for the test's time.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// An installed program's folder: "prog" with the shipped RivozorCfg/shipped.ini, languages in
// "Lang" beside it, the user's home in "home". The program folder is made read-only as the
// system makes it for a user: root passes over mode bits, so as root the folder is mounted
// read-only in a mount namespace of this process's own.
class PerUserFiles : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rivozor-per-user-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        WriteFile(prog() / "RivozorCfg/shipped.ini", "shipped");
        WriteFile(root_ / "Lang/Rivozor/Language.xml", "languages");
        fs::create_directories(root_ / "home");
    }
    void TearDown() override
    {
        platform::SetProgramFolder("");
        if (mounted_)
            umount2(prog().c_str(), MNT_DETACH);
        fs::permissions(prog(), fs::perms::owner_all, fs::perm_options::add);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path prog() const { return root_ / "prog"; }
    fs::path store() const { return root_ / "home/.config/rivozor"; }
    // The path as the program names it: below the program folder, Windows separators.
    std::string Win(const std::string& relative) const
    {
        std::string path = prog().string() + "\\" + relative;
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        return path;
    }

    void MakeProgramFolderReadOnly()
    {
        if (geteuid() == 0) {
            ASSERT_EQ(unshare(CLONE_NEWNS), 0);
            ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
            ASSERT_EQ(mount(prog().c_str(), prog().c_str(), nullptr, MS_BIND, nullptr), 0);
            mounted_ = true;
            ASSERT_EQ(mount(nullptr, prog().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
        } else {
            fs::permissions(prog(), fs::perms::owner_write, fs::perm_options::remove);
        }
        ASSERT_NE(access(prog().c_str(), W_OK), 0);
    }

    fs::path root_;
    bool mounted_ = false;
};

BOOL WriteThroughCreateFile(const std::string& path, const std::string& text)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    CloseHandle(file);
    std::ofstream(platform::NativePath(path), std::ios::binary) << text;
    return TRUE;
}

TEST_F(PerUserFiles, WritesBelowAReadOnlyProgramFolderGoToTheUsersStoreAndAreReadFromThere)
{
    MakeProgramFolderReadOnly();
    const ScopedVariable home("HOME", (root_ / "home").string());
    const ScopedVariable config("XDG_CONFIG_HOME", std::nullopt);
    platform::SetProgramFolder(prog().string());
    EXPECT_EQ(platform::PerUserFolder(), store().string());

    // A new file, made where the program makes it, and a folder the program makes.
    ASSERT_TRUE(WriteThroughCreateFile(Win("RivozorCfg\\LangID.ini"), "LANGID=2052"));
    EXPECT_EQ(ReadFile(store() / "RivozorCfg/LangID.ini"), "LANGID=2052");
    EXPECT_EQ(ReadFile(platform::NativePath(Win("RivozorCfg\\LangID.ini"))), "LANGID=2052");
    EXPECT_TRUE(CreateDirectoryA(Win("Export").c_str(), nullptr));
    EXPECT_TRUE(fs::is_directory(store() / "Export"));
    ASSERT_TRUE(WriteThroughCreateFile(Win("Export\\a.txt"), "a"));
    EXPECT_EQ(ReadFile(store() / "Export/a.txt"), "a");
    EXPECT_TRUE(DeleteFileA(Win("Export\\a.txt").c_str()));
    EXPECT_FALSE(fs::exists(store() / "Export/a.txt"));

    struct Case {
        std::string named;  // as the program names it
        fs::path found;     // where the file system finds it
    };
    const Case cases[] = {
        {Win("RivozorCfg\\shipped.ini"), prog() / "RivozorCfg/shipped.ini"},
        {Win("..\\Lang\\Rivozor\\Language.xml"), prog().string() + "/../Lang/Rivozor/Language.xml"},
        {Win("RivozorCfg\\*.ini"), prog() / "RivozorCfg/*.ini"},
        {"relative/RivozorCfg/x.ini", "relative/RivozorCfg/x.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::NativePath(c.named), c.found.string()) << c.named;

    // The user's own copy of a shipped file comes first.
    WriteFile(store() / "RivozorCfg/shipped.ini", "mine");
    EXPECT_EQ(ReadFile(platform::NativePath(Win("RivozorCfg\\shipped.ini"))), "mine");

    WIN32_FIND_DATAA data{};
    HANDLE find = FindFirstFileA(Win("RivozorCfg\\*.ini").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::string(data.cFileName), "shipped.ini");
    EXPECT_FALSE(FindNextFileA(find, &data));
    FindClose(find);

    EXPECT_FALSE(fs::exists(prog() / "RivozorCfg/LangID.ini"));
}

TEST_F(PerUserFiles, TheStoreFollowsXdgConfigHomeAndAbsoluteHomesOnly)
{
    MakeProgramFolderReadOnly();
    const ScopedVariable home("HOME", (root_ / "home").string());
    struct Case {
        std::optional<std::string> config;
        fs::path store;
    };
    const Case cases[] = {
        {(root_ / "xdg").string(), root_ / "xdg/rivozor"},
        {"relative/xdg", root_ / "home/.config/rivozor"},
        {"", root_ / "home/.config/rivozor"},
        {std::nullopt, root_ / "home/.config/rivozor"},
    };
    platform::SetProgramFolder(prog().string());
    for (const Case& c : cases) {
        const ScopedVariable config("XDG_CONFIG_HOME", c.config);
        EXPECT_EQ(platform::PerUserFolder(), c.store.string());
        EXPECT_EQ(platform::NativePath(Win("RivozorCfg\\LangID.ini")), (c.store / "RivozorCfg/LangID.ini").string());
    }
}

// A program folder its user may write (root may write any): a build tree keeps its files in
// place, an installed one, marked by the install rules, sends them to the user's store.
TEST_F(PerUserFiles, AWritableProgramFolderKeepsItsFilesInPlaceUnlessMarkedInstalled)
{
    const ScopedVariable home("HOME", (root_ / "home").string());
    const ScopedVariable config("XDG_CONFIG_HOME", std::nullopt);
    struct Case {
        bool installed;
        fs::path written;
        fs::path not_written;
    };
    const Case cases[] = {
        {false, prog() / "RivozorCfg/LangID.ini", store() / "RivozorCfg/LangID.ini"},
        {true, store() / "RivozorCfg/LangID.ini", prog() / "RivozorCfg/LangID.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed ? "installed" : "build tree");
        fs::remove_all(store());
        fs::remove(prog() / "RivozorCfg/LangID.ini");
        if (c.installed)
            WriteFile(prog() / "installed", "");
        platform::SetProgramFolder(prog().string());
        ASSERT_EQ(access(prog().c_str(), W_OK), 0);
        ASSERT_TRUE(WriteThroughCreateFile(Win("RivozorCfg\\LangID.ini"), "LANGID=2052"));
        EXPECT_EQ(ReadFile(c.written), "LANGID=2052");
        EXPECT_EQ(platform::NativePath(Win("RivozorCfg\\LangID.ini")), c.written.string());
        EXPECT_FALSE(fs::exists(c.not_written));
    }
}

}  // namespace
