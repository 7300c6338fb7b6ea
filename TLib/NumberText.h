#pragma once

#include <cstdint>
#include <iomanip>
#include <ios>
#include <sstream>
#include <string>

namespace tlib_detail {

// Writes one value through a stream of the result's character type: the fill and width apply to
// this one output, the base is octal for 8, hexadecimal for 16 and decimal otherwise, the base is
// always shown, and a non-zero precision also shows the point (floating-point values only).
template <typename Char, typename T>
std::basic_string<Char> FormatNumber(const T& value, Char fill, int32_t width, int32_t base, int32_t precision)
{
    std::basic_ostringstream<Char> out;
    out.fill(fill);
    out.width(width);
    out << std::setbase(base == 8 || base == 16 ? base : 10) << std::showbase;
    if (precision != 0) {
        out.precision(precision);
        out << std::showpoint;
    }
    out << value;
    return out.str();
}

}  // namespace tlib_detail

// With fill '0', width 1, base 10 and precision 0: the plain decimal text of the value.
template <typename T>
std::string NumberToString(const T& value, char fill, int32_t width, int32_t base, int32_t precision = 0)
{
    return tlib_detail::FormatNumber<char>(value, fill, width, base, precision);
}

template <typename T>
std::wstring NumberToWString(const T& value, wchar_t fill, int32_t width, int32_t base, int32_t precision = 0)
{
    return tlib_detail::FormatNumber<wchar_t>(value, fill, width, base, precision);
}
