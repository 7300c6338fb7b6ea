#pragma once

// What the cameras' streams offer and how they are labelled: resolution and frame-rate lists for
// the quality page's combo boxes, the matching of a stored setting to an offered entry, and the
// recommended bit rate of a resolution and frame rate. Pure functions, no state.
//
// The facts about a camera: its serial, whether it is an ONVIF camera (kinds 16 and 32), its
// resolution capability word (0 none, 0xFFFF when the stream capability words are in force) and
// one stream's capability word.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One stream's setting as it travels in commands 60 and 62: resolution code in bits 2-7, frame
// rate in bits 9-13, bit rate in bits 16-29. A zero argument leaves its field 0; others are cut
// to the field's width (rates 40, 50, 60, 120 travel as 8, 18, 28, 24).
std::uint32_t PackVideoParam(std::uint32_t resolution, std::uint32_t frameRate, std::uint32_t bitRate);
std::uint32_t VideoParamResolution(std::uint32_t param);
std::uint32_t VideoParamFrameRate(std::uint32_t param);
std::uint32_t VideoParamBitRate(std::uint32_t param);

// The largest value each field can carry.
inline constexpr std::uint32_t kVideoParamMaxFrameRate = 31;
inline constexpr std::uint32_t kVideoParamMaxBitRate = 16383;

// Serial fields. Status: 0 decoded, 1 no text, 2 shorter than 20 characters or no format digit,
// 3 no place for the result, 5 a format the field does not exist in.
int DecodeSerialSeries(std::string_view serial, int* value);
int DecodeSerialSensor(std::string_view serial, int* value);
// The decoded value, or 0 when the serial does not carry it.
int GetCameraSeries(std::string_view serial);
int GetCameraSensor(std::string_view serial);
bool IsSeries10Camera(std::string_view serial);
bool HasSensorCode(std::string_view serial);

// High-definition variants (bits 0-3) set in a resolution capability word.
int CountHdVariants(std::uint32_t resolutionWord);

std::vector<std::uint32_t> BuildResolutionList(std::string_view serial, bool onvif, std::uint32_t resolutionWord,
                                               std::uint32_t streamWord);
std::string ResolutionLabel(std::string_view serial, bool onvif, std::uint32_t resolutionWord, std::uint32_t code);
std::uint32_t NearestHighResolution(std::uint32_t resolutionWord, std::uint32_t code);
std::uint32_t NearestOfferedResolution(std::string_view serial, bool onvif, std::uint32_t resolutionWord,
                                       std::uint32_t code);
bool SameResolutionFamily(std::uint32_t offered, std::uint32_t wanted);
// Row 0..9 of the bit-rate tables, -1 for a code without one.
int BitRateRow(std::string_view serial, bool onvif, std::uint32_t resolutionWord, std::uint32_t code);

// -1 selects the legacy scheme (paired 60 Hz / 50 Hz rates), anything else is the highest rate.
int FrameRateCeiling(std::uint32_t resolutionWord, std::uint32_t streamWord);
std::vector<std::uint32_t> BuildFrameRateList(int ceiling);
std::string FrameRateLabel(int ceiling, int rate);
int NormalizeFrameRate(int rate, int ceiling);
// Column 0..12 of the bit-rate tables; every rate has one (0 or less counts as 1).
int FrameRateColumn(int rate, int ceiling);
bool SameFrameRate(int offered, int wanted, int ceiling);

// Recommended bit rates: recording and media-server streams by the midpoint of the two tables,
// the mobile stream by the quarter rule; 0 for a code without a row.
std::uint32_t RecommendRecordBitRate(std::string_view serial, bool onvif, std::uint32_t resolutionWord,
                                     std::uint32_t code, int ceiling, int rate);
std::uint32_t RecommendServerBitRate(std::string_view serial, bool onvif, std::uint32_t resolutionWord,
                                     std::uint32_t code, int ceiling, int rate);
std::uint32_t RecommendMobileBitRate(std::string_view serial, bool onvif, std::uint32_t resolutionWord,
                                     std::uint32_t code, int ceiling, int rate);

// An integer as text through a string stream; precision < 0 leaves the stream's own.
std::string FormatNumber(long long value, char fill, int width, int base, int precision);
