/*
 * Checks the functions that turn a disk's raw numbers into its row's layout, texts and place in
 * the order. They depend on their arguments alone and are called with literal values at the edges,
 * so the tests need no NVR and no window.
 */
#include <gtest/gtest.h>

#include "DiskRows.h"

namespace {

TEST(DiskRows, LayoutByFormatAndVariant)
{
    for (uint8_t variant = 0; variant <= 4; ++variant) {
        EXPECT_EQ(DiskLayoutOf(0, variant), variant == 2 ? 1 : 2) << int{variant};
        for (uint8_t format = 1; format <= 3; ++format)
            EXPECT_EQ(DiskLayoutOf(format, variant), variant == 2 ? 3 : 4) << int{variant};
        EXPECT_EQ(DiskVariantHasOperations(variant), variant >= 1 && variant <= 3) << int{variant};
    }
}

TEST(DiskRows, SizesInGroupsOfThree)
{
    // Sizes are in bytes and the text in whole KiB, cut down, not rounded: 1023 gives 0. Groups
    // after the first keep their zeros, as in 1,001,005.
    const struct {
        uint32_t size;
        const wchar_t* text;
    } rows[] = {
        {4194304, L"4,096"},         {1023u * 1024, L"1,023"},      {1024000u * 1024, L"1,024,000"},
        {1025u * 1024, L"1,025"},    {999u * 1024, L"999"},          {1023, L"0"},
        {0xFFFFFFFFu, L"4,194,303"}, {1000000u * 1024, L"1,000,000"}, {1001005u * 1024, L"1,001,005"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DiskSizeText(row.size), row.text) << row.size;
}

TEST(DiskRows, HealthTemperatureAndLoad)
{
    EXPECT_EQ(DiskHealthOf(81), DiskHealth::Good);
    EXPECT_EQ(DiskHealthOf(80), DiskHealth::Normal);
    EXPECT_EQ(DiskHealthOf(41), DiskHealth::Normal);
    EXPECT_EQ(DiskHealthOf(40), DiskHealth::Bad);
    EXPECT_EQ(DiskHealthOf(0), DiskHealth::Bad);
    EXPECT_EQ(DiskHealthOf(250), DiskHealth::Good);
    EXPECT_EQ(DiskTemperatureText(1, 45), L"--");
    EXPECT_EQ(DiskTemperatureText(2, 45), L"45\u2103");
    EXPECT_EQ(DiskTemperatureText(3, 255), L"255\u2103");
    // The load counts hundredths of a percent, so 1234 reads 12.34%.
    EXPECT_EQ(DiskLoadText(3, 1234), L"12.34%");
    EXPECT_EQ(DiskLoadText(3, 65535), L"655.35%");
    EXPECT_EQ(DiskLoadText(2, 1234), L"--");
}

TEST(DiskRows, OrderByChannelKeepsTies)
{
    NVRDiskInfo rows[5]{};
    const uint8_t channels[] = {3, 1, 2, 1, 0};
    for (int i = 0; i < 5; ++i)
        rows[i].Group = channels[i];
    // The result holds row indexes: row 4 has channel 0, then rows 1 and 3 share channel 1 and
    // keep their order.
    EXPECT_EQ(DiskRowOrder(rows, 5), (std::vector<uint32_t>{4, 1, 3, 2, 0}));
    EXPECT_TRUE(DiskRowOrder(rows, 0).empty());
}

}  // namespace
