#pragma once

#include <string>

// A 15-character device ID with the index among the characters the camera number is read from
// (12, 11, 9, 8 and 7), so that indexes below 100 000 give numbers of their own.
inline std::string BenchDeviceId(int index)
{
    std::string text = "DSCAM000000000X";
    text[12] = static_cast<char>('0' + index % 10);
    text[11] = static_cast<char>('0' + index / 10 % 10);
    text[9] = static_cast<char>('0' + index / 100 % 10);
    text[8] = static_cast<char>('0' + index / 1000 % 10);
    text[7] = static_cast<char>('0' + index / 10000 % 10);
    return text;
}
