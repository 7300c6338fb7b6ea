// The sources the name service asks for users and groups, as a configuration file of the test's
// own names them: the machine's own configuration decides nothing here.
#include "platform/files/name_sources.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class NameSources : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "name-sources-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// Users, groups and a user's groups at login: each database's sources in order, once each, the
// actions in brackets and the comments left out; a database not named has the machine's files,
// and the login's groups have the groups' sources unless named apart.
TEST_F(NameSources, AreThoseOfTheUsersTheGroupsAndTheLoginsGroups)
{
    const struct Row {
        const char* name;
        const char* text;  // nullptr: no file
        std::vector<std::string> sources;
    } rows[] = {
        {"no file", nullptr, {"files"}},
        {"an empty file", "", {"files"}},
        {"the files and the service's own", "passwd: files systemd\ngroup: files systemd\n", {"files", "systemd"}},
        {"a directory with actions", "passwd:  files sss\ngroup: files [SUCCESS=merge] sss\n", {"files", "sss"}},
        {"an action of several words", "group: files [NOTFOUND=return UNAVAIL=continue] winbind\n",
         {"files", "winbind"}},
        {"the login's groups named apart", "passwd: files\ngroup: files\ninitgroups: files ldap\n", {"files", "ldap"}},
        {"comments and other databases", "# passwd: ldap\nhosts: files dns\npasswd: files # nis\n", {"files"}},
        {"a database named in capitals", "GROUP: files nis\n", {"files", "nis"}},
        {"the users only", "passwd: compat\n", {"compat", "files"}},
    };
    const fs::path path = folder / "nsswitch.conf";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove(path);
        if (row.text != nullptr)
            std::ofstream(path) << row.text;
        std::vector<std::string> sources = {"left over"};
        EXPECT_EQ(platform::ReadNameSources(path.string(), sources), 0);
        EXPECT_EQ(sources, row.sources);
    }
}

// A configuration that cannot be read tells no source: the caller cannot judge who is in a group.
TEST_F(NameSources, OfAConfigurationThatCannotBeReadAreNotTold)
{
    std::vector<std::string> sources;
    EXPECT_EQ(platform::ReadNameSources(folder.string(), sources), EISDIR);
    EXPECT_EQ(sources, std::vector<std::string>{});
    if (::geteuid() == 0)
        return;
    const fs::path closed = folder / "closed";
    std::ofstream(closed) << "passwd: files\n";
    ::chmod(closed.c_str(), 0);
    EXPECT_EQ(platform::ReadNameSources(closed.string(), sources), EACCES);
}

// Only sources kept as files list every record in a walk; a directory may list none.
TEST(NameSourceListing, IsWholeOnlyForSourcesKeptAsFiles)
{
    for (const char* whole : {"files", "db", "extrausers", "systemd"})
        EXPECT_TRUE(platform::ListsEveryRecord(whole)) << whole;
    for (const char* partial : {"sss", "winbind", "ldap", "nis", "compat", "mymachines", ""})
        EXPECT_FALSE(platform::ListsEveryRecord(partial)) << partial;
}

}  // namespace
