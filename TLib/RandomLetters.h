#pragma once

#include <string>

// 16 lower-case letters from a generator seeded with the current time in seconds: each letter
// steps on from the previous one (starting after 'a') by a random amount modulo 26. Two calls
// within the same second give the same text.
std::string RandomLetters16();
