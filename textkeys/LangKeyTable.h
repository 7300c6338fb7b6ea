#pragma once

#include <string>
#include <vector>

namespace textkeys {

// Every language key of the program, in declaration order: the texts a language file gives.
const std::vector<std::wstring>& AllLangKeys();

}  // namespace textkeys
