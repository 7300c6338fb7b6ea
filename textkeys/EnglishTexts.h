#pragma once

#include <map>
#include <string>

namespace textkeys {

// The English texts by key, made at build time from the English language file the program
// ships: the words beneath every language file, so that no window is without them when the
// language files are damaged or short.
const std::map<std::wstring, std::wstring>& BuiltInEnglish();

}  // namespace textkeys
