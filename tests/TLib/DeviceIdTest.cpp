#include "DeviceId.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DeviceId, Examples)
{
    const struct { const char* text; uint32_t number; } cases[] = {
        {nullptr, 0u},
        {"ABCDEF000000", 0u},                  // 12 characters
        {"ABCDEF0000000", 2073665704u},        // all six digits 0: only the offsets remain
        {"xxxxxxF26WxBQ", 0u},                 // digits that the offsets bring to 0
        {"xxxxxxE15VxAP", 2176782335u},        // every digit 35: 36^6 - 1
        {"xxxxxxe15vxap", 2176782335u},        // letters are case-free
        {"xxxxxxE15V?APtail", 2176782335u},    // position 10 and what follows 12 are not used
        {"??????E15VxAP", 2176782335u},        // positions 0 to 5 are not used
        {"xxxxxx-15VxAP", 2176129151u},        // a non-alphanumeric digit counts as 0
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceIdToNumber(c.text), c.number) << (c.text ? c.text : "(null)");
}

TEST(DeviceId, EmbeddedNulShortensTheText)
{
    const std::string text("ABCDEF\0" "000000000", 16);
    EXPECT_EQ(DeviceIdToNumber(text.c_str()), 0u);
}

}  // namespace
