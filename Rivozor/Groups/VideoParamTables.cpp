/*
 * Translates between a camera's stored stream settings and the resolutions, frame rates and bit
 * rates offered for it. The serial, the ONVIF flag and the resolution word w decide what a
 * resolution code means; the label and the bit rate row come from the same lookup, so they agree.
 * A frame rate ceiling of -1 selects the short fixed rate list, another value the finer steps.
 * Recommend joins both sides: resolution gives the table row, normalized frame rate the column.
 * Apart from the cached series shift, the functions keep no state.
 */
#include "VideoParamTables.h"

#include "Base36.h"
#include "RivozorSettings.h"
#include "StreamBitRates.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <iomanip>
#include <mutex>
#include <sstream>

namespace {

// A resolution word with this value means that the offers are in the separate stream word, not in
// its own bits.
constexpr std::uint32_t kStreamWords = 0xFFFF;

// Shifts under which the serial's fields are stored (added modulo 36).
constexpr int kFormatShift = 15;
constexpr int kSensorShift = 16;
constexpr std::size_t kSerialFieldsLength = 20;
constexpr std::size_t kFormatPosition = 5;
constexpr std::size_t kSeriesPosition = 4;
constexpr std::size_t kSensorPosition = 3;

constexpr int kDigits = 36;

// The series field's shift is a setting: it must match what the cameras carry. It is read once
// for each settings file (tests point the program at several); a value that is no shift is
// reported and counts as 0, so that the sum under the modulo cannot overflow.
int SeriesShift()
{
    static std::mutex mutex;
    static std::string read_from;
    static int shift = 0;
    const std::string path = RivozorSettingsPath();
    // The lock covers both the cached path and the shift, so no thread sees the shift of one file
    // under the path of another.
    std::lock_guard lock(mutex);
    if (path == read_from)
        return shift;
    // The path is noted before the value is checked, so a bad setting is reported once and not on
    // each later call for the same file.
    read_from = path;
    const std::string text = ReadRivozorSetting("SerialSeriesShift", "0");
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "3x" parses as 3 but leaves the end short of the text and
    // is refused.
    const bool usable = error == std::errc() && end == text.data() + text.size() && value > -kDigits && value < kDigits;
    shift = usable ? value : 0;
    if (!usable)
        ReportRivozorSetting("SerialSeriesShift", "SerialSeriesShift=" + text + " is not a shift from " +
                                                      std::to_string(1 - kDigits) + " to " +
                                                      std::to_string(kDigits - 1));
    return shift;
}

int Unshift(int digit, int shift)
{
    // The second addition keeps the result in 0 to 35 for a negative shift. Digit 30 with shift 15
    // gives 45 % 36 = 9; digit 2 with shift -5 gives -3, then 33.
    return ((digit + shift) % kDigits + kDigits) % kDigits;
}

int FieldDigit(char c)
{
    const auto digit = Base36Digit(c);
    return digit ? static_cast<int>(*digit) : -1;
}

// Reads the format field; 0 when the serial has one, else the status.
int ReadFormat(std::string_view serial, int* value, int* format)
{
    if (serial.empty())
        return 1;
    // The length test comes first, because it guards the index into the serial. Status 2 stands
    // for both a short serial and a format character that is no base-36 digit.
    if (serial.size() < kSerialFieldsLength || !Base36Digit(serial[kFormatPosition]))
        return 2;
    if (value == nullptr)
        return 3;
    *format = Unshift(FieldDigit(serial[kFormatPosition]), kFormatShift);
    return 0;
}

// What a resolution code shows and which row of the bit rate tables it uses; row -1 means there is
// none.
struct ResolutionEntry {
    const char* label;
    int row;
};

// By code 0..37; codes 8 and 9 follow the high-definition rule.
constexpr std::array<ResolutionEntry, 38> kResolutions{{
    {"", -1}, {"QCIF/QQVGA", 0}, {"QCIF/QQVGA", 0}, {"CIF/QVGA", 1}, {"CIF/QVGA", 1}, {"D1/VGA", 2},
    {"QCIF/QQVGA", 0}, {"D1/VGA", 2}, {"", -1}, {"", -1}, {"3MP", 6}, {"5MP", 7}, {"8MP", 8},
    {"", -1}, {"", -1}, {"", -1}, {"", -1}, {"", -1}, {"", -1}, {"", -1},
    {"CIF", 1}, {"360P", 1}, {"VGA", 2}, {"D1", 2}, {"720P", 3}, {"960P", 4}, {"1080P", 5}, {"2MP+", 5},
    {"3MP", 6}, {"3MP+", 6}, {"4MP", 6}, {"4MP+", 6}, {"5MP", 7}, {"5MP+", 7}, {"8MP", 8}, {"8MP+", 8},
    {"12MP", 8}, {"12MP+", 8},
}};

constexpr ResolutionEntry kHd{"HD", 9};
constexpr ResolutionEntry k720{"720P", 3};
constexpr ResolutionEntry k960{"960P", 4};
constexpr ResolutionEntry kSxga{"SXGA", 4};
constexpr ResolutionEntry k1080{"1080P", 5};

bool Bit(std::uint32_t word, int bit)
{
    return (word >> bit) & 1u;
}

ResolutionEntry HighDefinition(std::string_view serial, bool onvif, std::uint32_t w, std::uint32_t code)
{
    // Without a resolution word only the serial can tell the sizes apart. The ONVIF test goes
    // first, so the serial is not decoded for such a camera.
    if (w == 0) {
        if (onvif)
            return kHd;
        if (IsSeries10Camera(serial))
            return code == 8 ? k1080 : k720;
        return kHd;
    }
    // Bits 0-3: 1080P, 960P, SXGA, 720P; code 8 takes the largest, code 9 the smallest.
    const std::array<std::pair<int, ResolutionEntry>, 4> order8{{{0, k1080}, {2, kSxga}, {1, k960}, {3, k720}}};
    const std::array<std::pair<int, ResolutionEntry>, 4> order9{{{3, k720}, {1, k960}, {2, kSxga}, {0, k1080}}};
    // With bits 0 and 3 set, code 8 gives 1080P and code 9 gives 720P; with a single bit set both
    // give the same entry.
    for (const auto& [bit, entry] : code == 8 ? order8 : order9)
        if (Bit(w, bit))
            return entry;
    // Reached when w has other bits set but none of its low four.
    return kHd;
}

ResolutionEntry Resolution(std::string_view serial, bool onvif, std::uint32_t w, std::uint32_t code)
{
    if (code == 8 || code == 9)
        return HighDefinition(serial, onvif, w, code);
    if (code < kResolutions.size())
        return kResolutions[code];
    return {"", -1};
}

// Codes 10, 11 and 12 are offered by bits 7, 8 and 9; each stored code tries its own first.
std::uint32_t NearestMegapixel(std::uint32_t w, std::uint32_t code)
{
    // Indexed by code - 10, so callers must pass only 10, 11 or 12. For code 11 with only bit 9
    // set, 11 fails on bit 8 and 12 is returned.
    static constexpr std::array<std::array<std::uint32_t, 3>, 3> kOrders{{{10, 11, 12}, {11, 12, 10}, {12, 11, 10}}};
    for (std::uint32_t candidate : kOrders[code - 10])
        if (Bit(w, static_cast<int>(candidate - 3)))
            return candidate;
    // Bits 7 to 9 are all clear here, so this gives 8 when a high-definition bit is set, else 7,
    // and does not come back to this function.
    return NearestHighResolution(w, 8);
}

enum class Rule { Midpoint, Quarter };

std::uint32_t Recommend(Rule rule, std::string_view serial, bool onvif, std::uint32_t w, std::uint32_t code, int ceiling,
                        int rate)
{
    const int row = BitRateRow(serial, onvif, w, code);
    const int column = FrameRateColumn(rate, ceiling);
    // A resolution without a row gets 0, which also keeps -1 from being used as a table index.
    if (row < 0)
        return 0;
    const std::uint32_t u = kUpperStreamBitRates[row][column];
    const std::uint32_t l = kLowerStreamBitRates[row][column];
    // Quarter lies a quarter of the way from the lower to the upper rate. For 1000 and 600,
    // Midpoint gives 800 and Quarter (1000 + 1800) / 4 = 700.
    std::uint32_t v = rule == Rule::Midpoint ? (u + l) / 2 : (u + 3 * l) / 4;
    // From 100 up the rate is rounded up to a multiple of 5: 702 becomes 706 / 5 * 5 = 705.
    // Smaller rates stay exact.
    if (v >= 100)
        v = (v + 4) / 5 * 5;
    return std::clamp<std::uint32_t>(v, 5, 6000);
}

} // namespace

// Resolution goes to bits 2 to 7, frame rate to bits 9 to 13 and bit rate to bits 16 to 29; the
// three readers below undo exactly these shifts and masks, so all must change together. Resolution
// 8, rate 15 and bit rate 1000 give 0x03E81E20.
std::uint32_t PackVideoParam(std::uint32_t resolution, std::uint32_t frameRate, std::uint32_t bitRate)
{
    std::uint32_t param = 0;
    if (resolution != 0)
        param |= (resolution & 0x3F) << 2;
    if (frameRate != 0)
        param |= (frameRate & 0x1F) << 9;
    if (bitRate != 0)
        param |= (bitRate & 0x3FFF) << 16;
    return param;
}

std::uint32_t VideoParamResolution(std::uint32_t param)
{
    return (param >> 2) & 0x3F;
}

std::uint32_t VideoParamFrameRate(std::uint32_t param)
{
    return (param >> 9) & 0x1F;
}

std::uint32_t VideoParamBitRate(std::uint32_t param)
{
    return (param >> 16) & 0x3FFF;
}

int DecodeSerialSeries(std::string_view serial, int* value)
{
    int format = 0;
    if (const int status = ReadFormat(serial, value, &format); status != 0)
        return status;
    // Only formats 2 and 3 carry a series; a stored format digit of 24 reads as (24 + 15) % 36 =
    // 3. On any status other than 0 the caller's value is left as it was.
    if (format != 2 && format != 3)
        return 5;
    *value = Unshift(FieldDigit(serial[kSeriesPosition]), SeriesShift());
    return 0;
}

int DecodeSerialSensor(std::string_view serial, int* value)
{
    int format = 0;
    if (const int status = ReadFormat(serial, value, &format); status != 0)
        return status;
    // The sensor field is narrower in scope than the series: format 3 alone has it.
    if (format != 3)
        return 5;
    *value = Unshift(FieldDigit(serial[kSensorPosition]), kSensorShift);
    return 0;
}

int GetCameraSeries(std::string_view serial)
{
    int value = 0;
    // Every decoding failure becomes 0, so a caller cannot tell a failure from a decoded 0.
    return DecodeSerialSeries(serial, &value) == 0 ? value : 0;
}

int GetCameraSensor(std::string_view serial)
{
    int value = 0;
    return DecodeSerialSensor(serial, &value) == 0 ? value : 0;
}

bool IsSeries10Camera(std::string_view serial)
{
    return GetCameraSeries(serial) == 10;
}

bool HasSensorCode(std::string_view serial)
{
    const int sensor = GetCameraSensor(serial);
    // A serial that cannot be decoded gives sensor 0 and so falls outside the range.
    return sensor >= 2 && sensor <= 10;
}

int CountHdVariants(std::uint32_t resolutionWord)
{
    return std::popcount(resolutionWord & 0x0Fu);
}

std::vector<std::uint32_t> BuildResolutionList(std::string_view serial, bool onvif, std::uint32_t w,
                                               std::uint32_t streamWord)
{
    std::vector<std::uint32_t> codes;
    // This test must precede the bit tests below, which would read 0xFFFF as every size being
    // offered.
    if (w == kStreamWords) {
        // Bit k offers code 20 + k, highest code first: a stream word with bits 0 and 2 set lists
        // 22, then 20.
        for (int k = 17; k >= 0; --k)
            if (Bit(streamWord, k))
                codes.push_back(20 + static_cast<std::uint32_t>(k));
        return codes;
    }
    if (w != 0) {
        for (std::uint32_t code : {12u, 11u, 10u})
            if (Bit(w, static_cast<int>(code - 3)))
                codes.push_back(code);
        const int variants = CountHdVariants(w);
        // One variant needs code 8 alone; from two on, code 9 is added for the smallest, which
        // then differs from the largest under code 8.
        if (variants >= 1)
            codes.push_back(8);
        if (variants >= 2)
            codes.push_back(9);
        // Codes 7 and 4 are offered whatever the bits say, so this list is never empty.
        codes.insert(codes.end(), {7, 4});
        if (Bit(w, 6))
            codes.push_back(2);
        return codes;
    }
    if (onvif)
        return {8, 7, 4, 2};
    if (IsSeries10Camera(serial))
        return {8, 9, 7, 4};
    if (HasSensorCode(serial))
        return {8, 7, 4};
    return {8, 7, 4, 2};
}

std::string ResolutionLabel(std::string_view serial, bool onvif, std::uint32_t w, std::uint32_t code)
{
    return Resolution(serial, onvif, w, code).label;
}

int BitRateRow(std::string_view serial, bool onvif, std::uint32_t w, std::uint32_t code)
{
    return Resolution(serial, onvif, w, code).row;
}

std::uint32_t NearestHighResolution(std::uint32_t w, std::uint32_t code)
{
    switch (code) {
    case 8:
        if (CountHdVariants(w) >= 1)
            return 8;
        // Without a high-definition size the smallest megapixel code on offer is taken, and 7 only
        // when there is none.
        for (std::uint32_t candidate : {10u, 11u, 12u})
            if (Bit(w, static_cast<int>(candidate - 3)))
                return candidate;
        return 7;
    case 9:
        // With fewer than two variants code 9 is not in the list, so the search goes on as for
        // code 8.
        return CountHdVariants(w) >= 2 ? 9 : NearestHighResolution(w, 8);
    case 10:
    case 11:
    case 12:
        return NearestMegapixel(w, code);
    default:
        return code >= 20 && code <= 37 ? code : 7;
    }
}

// Maps a stored code to one that the list can show, so several stored codes share a result: 3 and
// 4 give 4, 5 and 7 give 7. For w of 0 the answers must follow the lists that BuildResolutionList
// gives for that case.
std::uint32_t NearestOfferedResolution(std::string_view serial, bool onvif, std::uint32_t w, std::uint32_t code)
{
    switch (code) {
    case 1:
    case 2:
    case 6:
        if (w != 0)
            return Bit(w, 6) ? 2 : 4;
        if (onvif)
            return 2;
        // Code 2 is missing from the lists for series 10 and for serials with a sensor code, so 4
        // takes its place there.
        return IsSeries10Camera(serial) || HasSensorCode(serial) ? 4 : 2;
    case 3:
    case 4:
        return 4;
    case 5:
    case 7:
        return 7;
    case 8:
        return w != 0 ? NearestHighResolution(w, 8) : 8;
    case 9:
        if (w != 0)
            return NearestHighResolution(w, 9);
        if (onvif)
            return 8;
        return IsSeries10Camera(serial) ? 9 : 8;
    case 10:
    case 11:
    case 12:
        return w != 0 ? NearestMegapixel(w, code) : 8;
    default:
        return code;
    }
}

bool SameResolutionFamily(std::uint32_t offered, std::uint32_t wanted)
{
    auto family = [](std::uint32_t code) -> int {
        switch (code) {
        case 1:
        case 2:
        case 6:
            return 1;
        case 3:
        case 4:
            return 2;
        case 5:
        case 7:
            return 3;
        default:
            return 0;
        }
    };
    const int offeredFamily = family(offered);
    // Codes outside the three families have family 0 and must be equal: 5 matches 7, but 8 does
    // not match 9.
    return offeredFamily != 0 ? offeredFamily == family(wanted) : offered == wanted;
}

int FrameRateCeiling(std::uint32_t resolutionWord, std::uint32_t streamWord)
{
    // The top byte of the stream word is the ceiling, above the bits 0 to 17 that offer
    // resolutions. Without a stream word, -1 selects the fixed rates.
    return resolutionWord == kStreamWords ? static_cast<int>(streamWord >> 24) : -1;
}

std::vector<std::uint32_t> BuildFrameRateList(int ceiling)
{
    if (ceiling == -1)
        return {30, 15, 10, 7, 6, 5, 4, 3, 2, 1};
    std::vector<std::uint32_t> rates;
    // Each pair is a threshold and the rate offered above it, so the list starts at the first step
    // that reaches the ceiling: 45 gives 50, 40, 30, 25, then 20 down to 1. The steps must match
    // those in NormalizeFrameRate.
    static constexpr std::array<std::pair<int, std::uint32_t>, 6> kAbove20{
        {{60, 120}, {50, 60}, {40, 50}, {30, 40}, {25, 30}, {20, 25}}};
    for (const auto& [threshold, rate] : kAbove20)
        if (ceiling > threshold)
            rates.push_back(rate);
    // Up to 20 each whole rate is offered; a ceiling of 0 leaves the list empty.
    for (int rate = std::min(ceiling, 20); rate >= 1; --rate)
        rates.push_back(static_cast<std::uint32_t>(rate));
    return rates;
}

std::string FrameRateLabel(int ceiling, int rate)
{
    if (rate <= 0)
        return "";
    if (ceiling == -1) {
        if (rate > 15)
            return "30/25";
        if (rate >= 12)
            return "15/12";
        if (rate >= 8)
            return "10/8";
        return FormatNumber(rate, '0', 1, 10, -1);
    }
    // Above 20 the label names the step that the rate is rounded up to, so 28 reads as 30.
    if (rate > 20)
        return FormatNumber(NormalizeFrameRate(rate, ceiling), '0', 1, 10, -1);
    return FormatNumber(rate, '0', 1, 10, -1);
}

// Brings a rate to the value that labels, columns and comparisons share. With ceiling -1 it falls
// to 30, 15, 10 or, below 8, itself; otherwise rates above 20 go up to the next step, such as 45
// to 50, and above 60 to 120. The result is at least 1, which FrameRateColumn relies on.
int NormalizeFrameRate(int rate, int ceiling)
{
    if (rate <= 0)
        return 1;
    if (ceiling == -1) {
        if (rate >= 20)
            return 30;
        if (rate >= 12)
            return 15;
        if (rate >= 8)
            return 10;
        return rate;
    }
    if (rate <= 20)
        return rate;
    static constexpr std::array<int, 5> kSteps{25, 30, 40, 50, 60};
    for (int step : kSteps)
        if (rate <= step)
            return step;
    return 120;
}

int FrameRateColumn(int rate, int ceiling)
{
    // Normalizing first makes the column depend on the ceiling: rate 12 becomes 15 and column 2
    // under -1, but stays 12 and takes column 3 otherwise.
    const int n = NormalizeFrameRate(rate, ceiling);
    if (n >= 30)
        return 0;
    if (n >= 20)
        return 1;
    if (n >= 15)
        return 2;
    if (n >= 12)
        return 3;
    if (n >= 10)
        return 4;
    if (n >= 8)
        return 5;
    return 13 - n;  // 7 .. 1 give columns 6 .. 12
}

bool SameFrameRate(int offered, int wanted, int ceiling)
{
    // Rates of 0 or less are compared as they are, since normalizing would turn them into 1 and
    // match a real rate.
    if (offered <= 0 || wanted <= 0)
        return offered == wanted;
    // 25 and 30 are the same under ceiling -1, where both become 30, but differ under any other
    // ceiling.
    return NormalizeFrameRate(offered, ceiling) == NormalizeFrameRate(wanted, ceiling);
}

std::uint32_t RecommendRecordBitRate(std::string_view serial, bool onvif, std::uint32_t w, std::uint32_t code,
                                     int ceiling, int rate)
{
    return Recommend(Rule::Midpoint, serial, onvif, w, code, ceiling, rate);
}

std::uint32_t RecommendServerBitRate(std::string_view serial, bool onvif, std::uint32_t w, std::uint32_t code,
                                     int ceiling, int rate)
{
    return Recommend(Rule::Midpoint, serial, onvif, w, code, ceiling, rate);
}

std::uint32_t RecommendMobileBitRate(std::string_view serial, bool onvif, std::uint32_t w, std::uint32_t code,
                                     int ceiling, int rate)
{
    // The mobile stream takes the Quarter rule, so it leans towards the lower table where the
    // record and server streams take the middle.
    return Recommend(Rule::Quarter, serial, onvif, w, code, ceiling, rate);
}

std::string FormatNumber(long long value, char fill, int width, int base, int precision)
{
    std::ostringstream out;
    // The width is a minimum: 7 with fill '0' and width 3 gives 007, while a longer number is not
    // cut.
    out << std::setfill(fill) << std::setw(width) << std::setbase(base);
    if (precision >= 0)
        out << std::setprecision(precision);
    out << value;
    return out.str();
}
