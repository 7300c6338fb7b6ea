// An access list's bytes, as the kernel hands them over, read into who may write through the
// group bits; anything that is no such list is refused, never read past its end.
#include "platform/files/access_list.h"

#include "access_list_bytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platformtest::AccessListAttribute;
using platformtest::Entry;
using Tag = Entry::Tag;

TEST(AccessList, TellsWhomTheMaskLetsWriteAndRefusesWhatIsNoList)
{
    const std::vector<Entry> base = {{Tag::Owner, 7}, {Tag::OwningGroup, 5}, {Tag::Others, 5}};
    const std::vector<Entry> named = {{Tag::Owner, 7},       {Tag::User, 7, 4301}, {Tag::User, 5, 4302},
                                      {Tag::OwningGroup, 7}, {Tag::Group, 6, 4303}, {Tag::Mask, 7},
                                      {Tag::Others, 5}};
    std::vector<Entry> masked = named;
    masked[5].rights = 5;
    const std::string whole = AccessListAttribute(named);
    const struct Row {
        const char* name;
        std::string attribute;
        std::optional<platform::GroupWriters> writers;
    } rows[] = {
        {"named writers under an open mask", whole, platform::GroupWriters{true, {4301}, {4303}}},
        {"named writers under a mask without write", AccessListAttribute(masked), platform::GroupWriters{}},
        {"the mode's three entries", AccessListAttribute(base), platform::GroupWriters{}},
        {"no entry", AccessListAttribute({}), platform::GroupWriters{}},
        {"shorter than its version", whole.substr(0, 3), std::nullopt},
        {"an entry cut short", whole.substr(0, whole.size() - 1), std::nullopt},
        {"another version", AccessListAttribute(named, 1), std::nullopt},
        {"an unknown tag", AccessListAttribute({{Tag::Owner, 7}, {0x40, 7, 1}, {Tag::Others, 5}}), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<platform::GroupWriters> writers = platform::WritersInAccessList(row.attribute);
        ASSERT_EQ(writers.has_value(), row.writers.has_value());
        if (!writers)
            continue;
        EXPECT_EQ(writers->owning_group, row.writers->owning_group);
        EXPECT_EQ(writers->users, row.writers->users);
        EXPECT_EQ(writers->groups, row.writers->groups);
    }
}

}  // namespace
