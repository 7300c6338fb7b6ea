// An access list's bytes, as the kernel hands them over, read into who besides the owner may
// write; anything that is no such list is refused, never read past its end. What the kernel hands
// over for a file without a list is seen on a real file.
#include "platform/files/access_list.h"

#include "access_list_bytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using platformtest::AccessListAttribute;
using platformtest::Entry;
using platformtest::Nfs4Entry;
using platformtest::Nfs4ListAttribute;
using Tag = Entry::Tag;

struct Row {
    const char* name;
    std::string attribute;
    std::optional<platform::Writers> writers;
};

void ExpectRead(const Row& row, const std::optional<platform::Writers>& writers)
{
    SCOPED_TRACE(row.name);
    ASSERT_EQ(writers.has_value(), row.writers.has_value());
    if (!writers)
        return;
    EXPECT_EQ(writers->owning_group, row.writers->owning_group);
    EXPECT_EQ(writers->users, row.writers->users);
    EXPECT_EQ(writers->groups, row.writers->groups);
    EXPECT_EQ(writers->others, row.writers->others);
}

TEST(AccessList, TellsWhomTheMaskLetsWriteAndRefusesWhatIsNoList)
{
    const std::vector<Entry> base = {{Tag::Owner, 7}, {Tag::OwningGroup, 5}, {Tag::Others, 5}};
    const std::vector<Entry> named = {{Tag::Owner, 7},       {Tag::User, 7, 4301}, {Tag::User, 5, 4302},
                                      {Tag::OwningGroup, 7}, {Tag::Group, 6, 4303}, {Tag::Mask, 7},
                                      {Tag::Others, 5}};
    std::vector<Entry> masked = named;
    masked[5].rights = 5;
    std::vector<Entry> unmasked = named;
    unmasked.erase(unmasked.begin() + 5);
    std::vector<Entry> two_owners = base;
    two_owners.push_back({Tag::Owner, 7});
    const std::string whole = AccessListAttribute(named);
    const Row rows[] = {
        {"named writers under an open mask", whole, platform::Writers{true, {4301}, {4303}, false}},
        {"named writers under a mask without write", AccessListAttribute(masked), platform::Writers{}},
        {"the mode's three entries", AccessListAttribute(base), platform::Writers{}},
        // The kernel keeps none of these: it hands over no list at all instead (see below).
        {"no entry", AccessListAttribute({}), std::nullopt},
        {"without its owning group", AccessListAttribute({{Tag::Owner, 7}, {Tag::Others, 5}}), std::nullopt},
        {"its owner twice", AccessListAttribute(two_owners), std::nullopt},
        {"named entries without a mask", AccessListAttribute(unmasked), std::nullopt},
        {"shorter than its version", whole.substr(0, 3), std::nullopt},
        {"an entry cut short", whole.substr(0, whole.size() - 1), std::nullopt},
        {"another version", AccessListAttribute(named, 1), std::nullopt},
        {"an unknown tag", AccessListAttribute({{Tag::Owner, 7}, {0x40, 7, 1}, {Tag::Others, 5}}), std::nullopt},
    };
    for (const Row& row : rows)
        ExpectRead(row, platform::WritersInAccessList(row.attribute));
}

// An NFSv4 list is bounded by no bits of the mode: whoever an entry allows, on the folder itself,
// to add to it, take from it, or change its list or owner, may put something of theirs in the
// place of what it holds; anyone but its owner is others. Entries that allow nothing (a denial,
// an audit), or only for what is made in it, let nobody write.
TEST(AccessList, TellsWhomAnNfs4ListLetsWriteAndRefusesWhatIsNoList)
{
    using Type = Nfs4Entry::Type;
    using Flag = Nfs4Entry::Flag;
    using Right = Nfs4Entry::Right;
    constexpr std::uint32_t kReading = Right::Read | Right::Search | Right::ReadAttributes | Right::ReadList;
    constexpr std::uint32_t kAll = 0x1F01FF;
    const Nfs4Entry owner{Type::Allow, 0, kAll, "OWNER@"};
    const Nfs4Entry group_reads{Type::Allow, Flag::GroupWho, kReading, "GROUP@"};
    const Nfs4Entry everyone_reads{Type::Allow, 0, kReading, "EVERYONE@"};
    const auto with = [&](const Nfs4Entry& entry) {
        return Nfs4ListAttribute({owner, group_reads, everyone_reads, entry});
    };
    const std::string whole = with({Type::Allow, 0, Right::AddFile, "bob@example.org"});
    std::string lying_count = whole;
    lying_count[3] = 5;
    std::string lying_who = whole;
    lying_who[lying_who.size() - 20] = 0x7F;  // the last entry's who counted as longer than all there is
    const platform::Writers nobody{};
    const platform::Writers others{false, {}, {}, true};
    const Row rows[] = {
        {"its owner alone may write", Nfs4ListAttribute({owner, group_reads, everyone_reads}), nobody},
        {"no entry", Nfs4ListAttribute({}), nobody},
        {"a named user who may add files", whole, others},
        {"its group, which may add folders", with({Type::Allow, Flag::GroupWho, Right::AddFolder, "GROUP@"}), others},
        {"everyone, who may delete what it holds", with({Type::Allow, 0, Right::DeleteChild, "EVERYONE@"}), others},
        {"a named group that may change the list",
         with({Type::Allow, Flag::GroupWho, Right::WriteList, "staff@example.org"}), others},
        {"a named user who may take the folder", with({Type::Allow, 0, Right::WriteOwner, "bob@example.org"}), others},
        {"a group named as the owner is", with({Type::Allow, Flag::GroupWho, Right::AddFile, "OWNER@"}), others},
        {"everyone, only for what is made in it",
         with({Type::Allow, Flag::InheritOnly, Right::AddFile, "EVERYONE@"}), nobody},
        {"everyone, denied writing", with({Type::Deny, 0, Right::AddFile | Right::AddFolder, "EVERYONE@"}), nobody},
        {"everyone, audited writing", with({Type::Audit, 0, Right::AddFile, "EVERYONE@"}), nobody},
        {"everyone, alarmed at writing", with({Type::Alarm, 0, Right::AddFile, "EVERYONE@"}), nobody},
        {"everyone, who may change times and delete the folder itself",
         with({Type::Allow, 0, Right::WriteAttributes | Right::Delete, "EVERYONE@"}), nobody},
        {"an unknown type", with({4, 0, Right::AddFile, "EVERYONE@"}), std::nullopt},
        {"more entries counted than there are", lying_count, std::nullopt},
        {"a who counted longer than there is", lying_who, std::nullopt},
        {"its last padding cut", whole.substr(0, whole.size() - 1), std::nullopt},
        {"its who cut short", whole.substr(0, whole.size() - 4), std::nullopt},
        {"a word more than its entries", whole + std::string(4, '\0'), std::nullopt},
        {"shorter than its count", whole.substr(0, 3), std::nullopt},
    };
    for (const Row& row : rows)
        ExpectRead(row, platform::WritersInNfs4List(row.attribute));
}

class ListOnDisk : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "access-list-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The system's number for why the folder's POSIX list is not read, or 0 where it is.
    int ListRead() const
    {
        char bytes[256];
        return ::lgetxattr(folder_.c_str(), "system.posix_acl_access", bytes, sizeof bytes) < 0 ? errno : 0;
    }

    platform::ListedWriters Writers() const
    {
        struct stat status {};
        EXPECT_EQ(::lstat(folder_.c_str(), &status), 0);
        return platform::WritersBesidesOwner(folder_.string(), status);
    }

    fs::path folder_;
};

// A folder without a list hands over none, as its file system says (ENODATA where it keeps
// lists, EOPNOTSUPP where it keeps none), never an empty one: its mode's group bits decide.
TEST_F(ListOnDisk, WithoutAListItsModeDecides)
{
    for (const unsigned mode : {0775u, 0755u}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(folder_.c_str(), mode), 0);
        const int why = ListRead();
        EXPECT_TRUE(why == ENODATA || why == EOPNOTSUPP) << std::strerror(why);
        const platform::ListedWriters listed = Writers();
        EXPECT_EQ(listed.problem, platform::ListProblem::None);
        EXPECT_EQ(listed.writers.owning_group, (mode & 020) != 0);
        EXPECT_TRUE(listed.writers.users.empty() && listed.writers.groups.empty() && !listed.writers.others);
    }
}

// A list of the mode's three entries is no list to the kernel: it sets the mode from it, keeps
// nothing, and hands over none.
TEST_F(ListOnDisk, OfTheModesThreeEntriesIsKeptAsTheModeAlone)
{
    ASSERT_EQ(::chmod(folder_.c_str(), 0700), 0);
    const std::string attribute = AccessListAttribute({{Tag::Owner, 7}, {Tag::OwningGroup, 7}, {Tag::Others, 5}});
    if (::setxattr(folder_.c_str(), "system.posix_acl_access", attribute.data(), attribute.size(), 0) != 0) {
        if (errno == EOPNOTSUPP)
            GTEST_SKIP() << "the file system of " << folder_ << " keeps no access lists";
        FAIL() << "the kernel took no list: " << std::strerror(errno);
    }
    struct stat status {};
    ASSERT_EQ(::lstat(folder_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0775u);
    EXPECT_EQ(ListRead(), ENODATA);
    const platform::ListedWriters listed = Writers();
    EXPECT_EQ(listed.problem, platform::ListProblem::None);
    EXPECT_TRUE(listed.writers.owning_group);
}

}  // namespace
