#pragma once
// Names an NVR may give a thing (itself, a group, a camera, an account), in pairs that a window
// would draw alike if it drew them as they are, each with the words a window must draw for it:
// a look-alike or ending space, a bidirectional mark and a control marked, a backslash doubled,
// an & kept as a letter, Chinese text keeping its ideographic space.

#include <string>

namespace pagetest {

struct OutsideName {
    std::string name;     // as the NVR sends it, UTF-8
    std::wstring drawn;   // as every window draws it
};

inline const OutsideName kOutsideNames[] = {
    {"Cafe\u00A0Bar", L"Cafe\\u00A0Bar"},
    {"Cafe Bar", L"Cafe Bar"},
    {"Trail ", L"Trail\\u0020"},
    {"Trail", L"Trail"},
    {"x\u200Fy", L"x\\u200Fy"},
    {"xy", L"xy"},
    {"abc\u202Efed", L"abc\\u202Efed"},
    {"abcdef", L"abcdef"},
    {"tab\there", L"tab\\u0009here"},
    {"a\\b", L"a\\\\b"},
    {"R&D", L"R&D"},
    {"\u7814\u53D1\u3000\u4E00\u90E8", L"\u7814\u53D1\u3000\u4E00\u90E8"},
};

// Serials an NVR may give a camera, twenty bytes each that begin as a device id does, in pairs
// that a window would draw alike if it drew them as they are (a look-alike or ending space, a
// right-to-left mark or override, a control), each with the words a window must draw for it.
inline const OutsideName kOutsideSerials[] = {
    {"SIMCAM0000001ab\u00A0cde", L"SIMCAM0000001ab\\u00A0cde"},
    {"SIMCAM0000001ab cde ", L"SIMCAM0000001ab cde\\u0020"},
    {"SIMCAM0000001x\u200Fyzw", L"SIMCAM0000001x\\u200Fyzw"},
    {"SIMCAM0000001xyzw   ", L"SIMCAM0000001xyzw  \\u0020"},
    {"SIMCAM0000001\u202Edcba", L"SIMCAM0000001\\u202Edcba"},
    {"SIMCAM0000001abcd   ", L"SIMCAM0000001abcd  \\u0020"},
    {"SIMCAM0000001t\tab&D\\", L"SIMCAM0000001t\\u0009ab&D\\\\"},
    {"SIMCAM0000001t ab&D\\", L"SIMCAM0000001t ab&D\\\\"},
};

}  // namespace pagetest
