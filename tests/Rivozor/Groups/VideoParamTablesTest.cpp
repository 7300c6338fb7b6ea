/*
 * Exercises the code that packs a video setting into 32 bits, reads fields out of a camera's
 * serial number, and turns resolution and frame-rate codes into labels, lists and recommended bit
 * rates. The tests run from the bottom up: packing and serial fields first, then labels and table
 * rows, then the lists, and last the bit rates, which are looked up by the rows and columns
 * checked earlier. A ceiling of -1 selects the older paired frame rates, while 0 and above selects
 * the extended ones. The serial shift is a setting outside the function arguments, so the test
 * that changes it has to change it back.
 */
#include "VideoParamTables.h"

#include "RivozorSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Codes = std::vector<std::uint32_t>;

// A 20-character serial whose format field reads `format`, series field reads `series` (under the
// default series shift of 0) and sensor field reads `sensor`.
std::string Serial(int format, int series, int sensor, std::size_t length = 20)
{
    // Writes a value as the base-36 character that decodes back to it once `shift` is added. The
    // second + 36 keeps a negative remainder in range: format 2 under shift 15 gives -13, then 23,
    // which is 'N'.
    auto digit = [](int value, int shift) {
        const int d = ((value - shift) % 36 + 36) % 36;
        return static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
    };
    std::string serial(length, '0');
    // Index 5 is the highest one written, so a serial of five characters or fewer stays all '0'
    // instead of being written past its end.
    if (length > 5) {
        serial[5] = digit(format, 15);
        serial[4] = digit(series, 0);
        serial[3] = digit(sensor, 16);
    }
    return serial;
}

// Three serials that take different paths when the capability word is 0: series 10 in format 2, a
// sensor code in format 3, and one with neither.
const std::string kSeries10 = Serial(2, 10, 0);
const std::string kSensor = Serial(3, 1, 2);
const std::string kPlain = Serial(2, 1, 0);

TEST(VideoParamTables, PackedFieldsKeepOnlyWhatTheirWidthCarries)
{
    // The bit rate starts at bit 16, above the other two fields.
    EXPECT_EQ(PackVideoParam(0, 0, 5), 5u << 16);
    const std::uint32_t packed = PackVideoParam(26, 25, 2500);
    EXPECT_EQ(VideoParamResolution(packed), 26u);
    EXPECT_EQ(VideoParamFrameRate(packed), 25u);
    EXPECT_EQ(VideoParamBitRate(packed), 2500u);
    // The extended rates above 31 and bit rates above 16383 do not fit.
    const struct {
        // The frame rate has five bits, so what travels is the rate modulo 32: 50 - 32 = 18 and
        // 120 - 96 = 24.
        std::uint32_t rate, travels;
    } rates[] = {{40, 8}, {50, 18}, {60, 28}, {120, 24}};
    for (const auto& r : rates)
        EXPECT_EQ(VideoParamFrameRate(PackVideoParam(1, r.rate, 1)), r.travels) << r.rate;
    // The bit rate has fourteen bits, so 16391 keeps only its low part, 7.
    EXPECT_EQ(VideoParamBitRate(PackVideoParam(1, 1, 16384 + 7)), 7u);
    // Each argument is one past what its field holds. A result of 0 shows that the excess is cut
    // off and does not spill into the neighbouring field.
    EXPECT_EQ(PackVideoParam(64, 32, 16384), 0u);
}

TEST(VideoParamTables, SerialFields)
{
    EXPECT_EQ(GetCameraSeries(kSeries10), 10);
    EXPECT_TRUE(IsSeries10Camera(kSeries10));
    EXPECT_FALSE(HasSensorCode(kSeries10));  // format 2 carries no sensor
    // The -7 is a marker: a failed decode must leave the caller's variable as it was.
    int value = -7;
    EXPECT_EQ(DecodeSerialSensor(kSeries10, &value), 5);
    EXPECT_EQ(value, -7);
    EXPECT_TRUE(HasSensorCode(kSensor));
    EXPECT_EQ(GetCameraSensor(kSensor), 2);
    EXPECT_FALSE(HasSensorCode(Serial(3, 1, 11)));

    // The result tells the failures apart: 1 for an empty serial, 3 for a null output pointer, 2
    // for a serial that is too short or whose format character cannot be read, and 5 above for a
    // format without a sensor field.
    EXPECT_EQ(DecodeSerialSeries("", &value), 1);
    EXPECT_EQ(DecodeSerialSeries(kSeries10, nullptr), 3);
    const std::string nineteen = Serial(2, 10, 0).substr(0, 19);
    EXPECT_EQ(DecodeSerialSeries(nineteen, &value), 2);
    EXPECT_FALSE(IsSeries10Camera(nineteen));
    std::string noFormat = kSeries10;
    noFormat[5] = '-';
    EXPECT_EQ(DecodeSerialSeries(noFormat, &value), 2);
    // Format 4 fails both checks even though its series field reads 10 and its sensor field reads
    // 2, so the format is tested before the fields count.
    EXPECT_FALSE(IsSeries10Camera(Serial(4, 10, 2)));
    EXPECT_FALSE(HasSensorCode(Serial(4, 10, 2)));
    // A field character that is no digit reads as -1 before the shift is undone.
    std::string noSeries = kSeries10;
    noSeries[4] = '*';
    // With a shift of 0, -1 wraps modulo 36 to 35, so an unreadable series comes back as a number
    // and not as an error.
    EXPECT_EQ(GetCameraSeries(noSeries), 35);
}

TEST(VideoParamTables, SeriesShiftIsASetting)
{
    const auto path = std::filesystem::temp_directory_path() / "video-param-tables-settings.ini";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the settings are pointed at it.
    std::ofstream(path) << "SerialSeriesShift=5\n";
    SetRivozorSettingsFile(path.string());
    // The shift is added to the character's value, 10 + 5 = 15, so the same serial is no longer
    // series 10. EXPECT and not ASSERT, so that the clean-up below runs even when a check fails.
    EXPECT_EQ(GetCameraSeries(kSeries10), 15);
    EXPECT_FALSE(IsSeries10Camera(kSeries10));
    // Serial() writes the series for a shift of 0, so a shift of 5 must not outlive this test.
    SetRivozorSettingsFile("");
    std::filesystem::remove(path);
}

TEST(VideoParamTables, LabelsAndRows)
{
    // Codes 8 and 9 are absent because their label depends on the capability word;
    // HighDefinitionRule covers them. Row -1 marks a code that has no label.
    const struct {
        std::uint32_t code;
        const char* label;
        int row;
    } rows[] = {
        {1, "QCIF/QQVGA", 0}, {2, "QCIF/QQVGA", 0}, {6, "QCIF/QQVGA", 0}, {3, "CIF/QVGA", 1}, {4, "CIF/QVGA", 1},
        {5, "D1/VGA", 2}, {7, "D1/VGA", 2}, {10, "3MP", 6}, {11, "5MP", 7}, {12, "8MP", 8}, {20, "CIF", 1},
        {21, "360P", 1}, {22, "VGA", 2}, {23, "D1", 2}, {24, "720P", 3}, {25, "960P", 4}, {26, "1080P", 5},
        {27, "2MP+", 5}, {28, "3MP", 6}, {29, "3MP+", 6}, {30, "4MP", 6}, {31, "4MP+", 6}, {32, "5MP", 7},
        {33, "5MP+", 7}, {34, "8MP", 8}, {35, "8MP+", 8}, {36, "12MP", 8}, {37, "12MP+", 8},
        {0, "", -1}, {13, "", -1}, {16, "", -1}, {19, "", -1}, {38, "", -1}, {63, "", -1},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ResolutionLabel(kPlain, false, 0x0F, r.code), r.label) << r.code;
        EXPECT_EQ(BitRateRow(kPlain, false, 0x0F, r.code), r.row) << r.code;
    }
    // A code without a row gets a recommendation of 0, not a value read from outside the table.
    for (std::uint32_t code = 13; code <= 19; ++code)
        EXPECT_EQ(RecommendRecordBitRate(kPlain, false, 0, code, -1, 30), 0u) << code;
}

TEST(VideoParamTables, HighDefinitionRule)
{
    // In these rows code 8 takes the lowest set bit of the word's low four and code 9 the highest.
    // 0x06 has bits 1 and 2, so 8 reads "SXGA" and 9 reads "960P"; with a single bit set both
    // codes would read the same. SXGA and 960P share row 4, so only the label tells them apart.
    const struct {
        std::string serial;
        bool onvif;
        std::uint32_t w, code;
        const char* label;
        int row;
    } rows[] = {
        {kPlain, false, 0x0F, 8, "1080P", 5}, {kPlain, false, 0x0F, 9, "720P", 3},
        {kPlain, false, 0x06, 8, "SXGA", 4},  {kPlain, false, 0x06, 9, "960P", 4},
        {kPlain, false, 0x08, 8, "720P", 3},  {kPlain, false, 0x01, 9, "1080P", 5},
        {kPlain, false, 0x40, 8, "HD", 9},    {kPlain, false, 0x40, 9, "HD", 9},
        // A word of 0: ONVIF cameras are always "HD", series-10 cameras 1080P and 720P.
        {kSeries10, true, 0, 8, "HD", 9},     {kSeries10, true, 0, 9, "HD", 9},
        {kSeries10, false, 0, 8, "1080P", 5}, {kSeries10, false, 0, 9, "720P", 3},
        {kSensor, false, 0, 8, "HD", 9},      {kPlain, false, 0, 9, "HD", 9},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ResolutionLabel(r.serial, r.onvif, r.w, r.code), r.label) << r.w << " " << r.code;
        EXPECT_EQ(BitRateRow(r.serial, r.onvif, r.w, r.code), r.row) << r.w << " " << r.code;
    }
}

TEST(VideoParamTables, ResolutionLists)
{
    // With word 0xFFFF the stream word decides: bit n offers code 20 + n, so bits 6, 4 and 0 give
    // 26, 24 and 20, and 0x1E000000 adds none. Otherwise the capability word decides: 0x80, 0x100
    // and 0x200 offer 10, 11 and 12, and 0x40 adds 2. Code 9 needs a second bit among the low
    // four, which is why 0x008 lists only 8.
    const struct {
        std::string serial;
        bool onvif;
        std::uint32_t w, streamWord;
        Codes codes;
    } rows[] = {
        {kPlain, false, 0xFFFF, 0x3FFFF, {37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20}},
        {kPlain, false, 0xFFFF, 0x1E000000 | (1u << 6) | (1u << 4) | 1u, {26, 24, 20}},
        {kPlain, false, 0xFFFF, 0, {}},
        {kPlain, false, 0x3C3, 0, {12, 11, 10, 8, 9, 7, 4, 2}},
        {kPlain, false, 0x008, 0, {8, 7, 4}},
        {kPlain, false, 0x100, 0, {11, 7, 4}},
        {kSeries10, true, 0, 0, {8, 7, 4, 2}},
        {kSeries10, false, 0, 0, {8, 9, 7, 4}},
        {kSensor, false, 0, 0, {8, 7, 4}},
        {kPlain, false, 0, 0, {8, 7, 4, 2}},
    };
    // Vectors compare in order, so the sequence of the entries is checked too, including 8 coming
    // before 9.
    for (const auto& r : rows)
        EXPECT_EQ(BuildResolutionList(r.serial, r.onvif, r.w, r.streamWord), r.codes) << std::hex << r.w;
}

TEST(VideoParamTables, NearestOfferedResolution)
{
    // A stored code that is not offered moves to a relative that is: 1, 2 and 6 go to 2 where it
    // is listed and otherwise to 4. With 0x280 a stored 11 has both 10 and 12 on offer and takes
    // 12. Codes 15 and 26 come back unchanged.
    const struct {
        std::string serial;
        bool onvif;
        std::uint32_t w, stored, offered;
    } rows[] = {
        {kPlain, false, 0x40, 1, 2},   {kPlain, false, 0x01, 6, 4},  {kPlain, true, 0, 2, 2},
        {kSeries10, false, 0, 1, 4},   {kSensor, false, 0, 6, 4},    {kPlain, false, 0, 2, 2},
        {kPlain, false, 0x01, 3, 4},   {kPlain, false, 0, 5, 7},
        {kPlain, false, 0x01, 8, 8},   {kPlain, false, 0x80, 8, 10}, {kPlain, false, 0x40, 8, 7},
        {kPlain, false, 0x03, 9, 9},   {kPlain, false, 0x01, 9, 8},  {kPlain, true, 0, 9, 8},
        {kSeries10, false, 0, 9, 9},   {kPlain, false, 0, 9, 8},
        {kPlain, false, 0x300, 10, 11}, {kPlain, false, 0x280, 11, 12}, {kPlain, false, 0x180, 12, 11},
        {kPlain, false, 0x01, 12, 8},  {kPlain, false, 0, 11, 8},
        {kPlain, false, 0x01, 15, 15}, {kPlain, false, 0xFFFF, 26, 26},
    };
    for (const auto& r : rows)
        EXPECT_EQ(NearestOfferedResolution(r.serial, r.onvif, r.w, r.stored), r.offered)
            << std::hex << r.w << std::dec << " " << r.stored;
    // Codes 16 and 40 fall back to 7, unlike the 15 above, which NearestOfferedResolution passes
    // through.
    EXPECT_EQ(NearestHighResolution(0x01, 16), 7u);
    EXPECT_EQ(NearestHighResolution(0x01, 30), 30u);
    EXPECT_EQ(NearestHighResolution(0x01, 40), 7u);

    EXPECT_TRUE(SameResolutionFamily(2, 6));
    EXPECT_TRUE(SameResolutionFamily(4, 3));
    EXPECT_TRUE(SameResolutionFamily(7, 5));
    EXPECT_FALSE(SameResolutionFamily(7, 4));
    EXPECT_TRUE(SameResolutionFamily(26, 26));
    // Extended codes match only themselves, even though 26 and 27 share bit-rate row 5.
    EXPECT_FALSE(SameResolutionFamily(26, 27));
}

TEST(VideoParamTables, FrameRateLists)
{
    // The ceiling is the top byte of the stream word, 0x3C being 60, but it counts only with word
    // 0xFFFF. Without that word the result is -1, which is not the same as 0: -1 lists the older
    // rates and 0 lists nothing.
    EXPECT_EQ(FrameRateCeiling(0x0F, 0x1E000000), -1);
    EXPECT_EQ(FrameRateCeiling(0xFFFF, 0x3C000001), 60);
    EXPECT_EQ(FrameRateCeiling(0xFFFF, 0), 0);
    EXPECT_EQ(BuildFrameRateList(-1), (Codes{30, 15, 10, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(BuildFrameRateList(0), Codes{});
    EXPECT_EQ(BuildFrameRateList(3), (Codes{3, 2, 1}));
    Codes ext = {120, 60, 50, 40, 30, 25};
    // The counter is unsigned; the loop ends when it reaches 0 and never wraps.
    for (std::uint32_t rate = 20; rate >= 1; --rate)
        ext.push_back(rate);
    // A ceiling between two steps takes in the next step up, so 61 lists 120.
    EXPECT_EQ(BuildFrameRateList(61), ext);
    EXPECT_EQ(BuildFrameRateList(30), Codes(ext.begin() + 4, ext.end()));
    EXPECT_EQ(BuildFrameRateList(25), Codes(ext.begin() + 5, ext.end()));
}

TEST(VideoParamTables, FrameRateLabelsAndMatching)
{
    // Extended rates round up to the next step, 61 to 120 and 22 to 25, and several steps share a
    // column. Label and normalised rate are separate lookups: under -1 a stored 16 reads "30/25"
    // but normalises to 15. Rates of 0 and below have no label, yet normalise to 1 and use column
    // 12.
    const struct {
        int ceiling, rate;
        const char* label;
        int normal, column;
    } rows[] = {
        {-1, 30, "30/25", 30, 0}, {-1, 25, "30/25", 30, 0}, {-1, 16, "30/25", 15, 2}, {-1, 15, "15/12", 15, 2},
        {-1, 12, "15/12", 15, 2}, {-1, 10, "10/8", 10, 4},  {-1, 8, "10/8", 10, 4},   {-1, 7, "7", 7, 6},
        {-1, 1, "1", 1, 12},      {-1, 0, "", 1, 12},       {60, 120, "120", 120, 0}, {60, 61, "120", 120, 0},
        {60, 55, "60", 60, 0},    {60, 45, "50", 50, 0},    {60, 35, "40", 40, 0},    {60, 28, "30", 30, 0},
        {60, 22, "25", 25, 1},    {60, 20, "20", 20, 1},    {60, 13, "13", 13, 3},    {60, 9, "9", 9, 5},
        {60, -3, "", 1, 12},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(FrameRateLabel(r.ceiling, r.rate), r.label) << r.ceiling << " " << r.rate;
        EXPECT_EQ(NormalizeFrameRate(r.rate, r.ceiling), r.normal) << r.ceiling << " " << r.rate;
        EXPECT_EQ(FrameRateColumn(r.rate, r.ceiling), r.column) << r.ceiling << " " << r.rate;
    }
    // Stored legacy rates find their paired entries; extended ones their step.
    EXPECT_TRUE(SameFrameRate(30, 25, -1));
    EXPECT_TRUE(SameFrameRate(15, 12, -1));
    EXPECT_TRUE(SameFrameRate(10, 8, -1));
    EXPECT_FALSE(SameFrameRate(30, 15, -1));
    EXPECT_TRUE(SameFrameRate(25, 22, 60));
    EXPECT_TRUE(SameFrameRate(40, 35, 60));
    EXPECT_FALSE(SameFrameRate(30, 35, 60));
    // Rate 0 normalises to 1 but must not match it, so comparing normalised rates alone would not
    // be enough.
    EXPECT_FALSE(SameFrameRate(1, 0, 60));
    EXPECT_TRUE(SameFrameRate(0, 0, 60));
    // 255 is ff in base 16, in lower case and padded on the left to four characters.
    EXPECT_EQ(FormatNumber(255, '0', 4, 16, -1), "00ff");
}

TEST(VideoParamTables, RecommendedBitRates)
{
    EXPECT_EQ(RecommendRecordBitRate(kPlain, false, 0xFFFF, 26, 30, 25), 2500u);
    EXPECT_EQ(RecommendServerBitRate(kPlain, false, 0xFFFF, 26, 30, 25), 2500u);
    EXPECT_EQ(RecommendMobileBitRate(kPlain, false, 0xFFFF, 26, 30, 25), 1750u);
    // Code 2 is row 0 and rate 1 is column 12.
    EXPECT_EQ(RecommendRecordBitRate(kPlain, false, 0x40, 2, -1, 1), 5u);
    // 100 and more round up to a multiple of 5: row 9 at 8 fps gives (1280 + 250) / 2 = 765.
    EXPECT_EQ(RecommendRecordBitRate(kPlain, false, 0x40, 8, -1, 8), 765u);
    // Row 3 column 9: (480 + 85) / 2 = 282, rounded up to 285.
    EXPECT_EQ(RecommendRecordBitRate(kPlain, false, 0xFFFF, 24, 30, 4), 285u);
    // Row 8 at 30: (6000 + 2000) / 2 = 4000; quarter (6000 + 6000) / 4 = 3000.
    EXPECT_EQ(RecommendRecordBitRate(kPlain, false, 0xFFFF, 36, 30, 30), 4000u);
    // The quarter weighs the second figure three times, 6000 + 3 * 2000, so the mobile rate lies
    // nearer the lower figure than the record rate does.
    EXPECT_EQ(RecommendMobileBitRate(kPlain, false, 0xFFFF, 36, 30, 30), 3000u);
    // Code 38 is one past the last extended code and has no row.
    EXPECT_EQ(RecommendRecordBitRate(kPlain, false, 0xFFFF, 38, 30, 30), 0u);
}

}  // namespace
