#pragma once
// A wide path and the bytes the file system names it by. A desktop's file names are UTF-8
// whatever the locale says (a session started under LANG=C opens the same folders), so a path
// is never put in the locale's code set, where a Chinese folder would become "??". A name on
// the disk may hold bytes that are no UTF-8 (a folder copied from an older system): each such
// byte reads as a code point of its own, U+DC80 to U+DCFF, which no UTF-8 text can give, and
// goes back to the same byte, so that a name read from a listing opens the file it names.

#include <string>
#include <string_view>

namespace platform {

std::string PathBytes(std::wstring_view path);
std::wstring PathText(std::string_view bytes);

}  // namespace platform
