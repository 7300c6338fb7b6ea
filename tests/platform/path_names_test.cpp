// A path split at its slashes: the readings where splitters written apart used to differ (the
// root, a name at the root, no slash, repeated and trailing slashes).
#include "platform/files/path_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PathNames, OneReadingOfTheRootNoSlashAndRepeatedOrTrailingSlashes)
{
    const struct Row {
        std::string path;
        std::string holder;
        std::string last_name;
        std::vector<std::string> names;
    } rows[] = {
        {"/", "/", "", {}},
        {"/tmp", "/", "tmp", {"tmp"}},
        {"/tmp/rivozor-0", "/tmp", "rivozor-0", {"tmp", "rivozor-0"}},
        {"file", ".", "file", {"file"}},
        {"", ".", "", {}},
        {"//tmp", "/", "tmp", {"tmp"}},
        {"/a//b", "/a/", "b", {"a", "b"}},
        {"/a/b/", "/a/b", "", {"a", "b"}},
        {"a/../b", "a/..", "b", {"a", "..", "b"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(platform::HolderOf(row.path), row.holder);
        EXPECT_EQ(row.path.substr(platform::LastNameAt(row.path)), row.last_name);
        EXPECT_EQ(platform::NamesOf(row.path), row.names);
    }
}

}  // namespace
