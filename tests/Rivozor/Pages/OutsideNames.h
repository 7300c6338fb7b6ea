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

}  // namespace pagetest
