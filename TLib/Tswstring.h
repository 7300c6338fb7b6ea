#pragma once

#include "platform/text/codepage.h"

#include <cstddef>
#include <string>

// A standard wide string with conversion from narrow text in a named code page, in-place case
// changes, number assignment and printf-style formatting. It adds no data, so it can stand
// wherever a wide string is expected.
class Tswstring : public std::wstring
{
public:
    Tswstring() = default;
    Tswstring(const std::wstring& s);
    // From `position` on, at most `count` units; a position beyond the end throws std::out_of_range.
    Tswstring(const std::wstring& s, size_type position, size_type count);
    // The first `count` units of s.
    Tswstring(const std::wstring& s, size_type count);
    Tswstring(size_type count, wchar_t c);
    explicit Tswstring(wchar_t c);
    // The narrow text up to its first null, converted from `codePage`; empty when that fails.
    Tswstring(const std::string& s, UINT codePage);
    Tswstring(char c, UINT codePage);
    virtual ~Tswstring() = default;

    Tswstring(const Tswstring&) = default;
    Tswstring& operator=(const Tswstring&) = default;

    void make_lower();
    void make_upper();
    // The decimal text of the value, as "%d" writes it.
    void assign_int(int value);
    // Replaces the text by the formatted text (at most 511 units) and returns its length. A null
    // format gives -1, and a formatter error (including output longer than 511 units) its negative
    // result; the text is left as it was in both cases. Wide text arguments are written with %ls.
    int format(const wchar_t* format, ...);
};
