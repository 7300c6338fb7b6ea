/*
 * Builds the text as a walk through the alphabet, wrapping from 'z' to 'a'.
 */
#include "RandomLetters.h"

#include <ctime>
#include <random>

std::string RandomLetters16()
{
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    std::string letters;
    char previous = 'a';
    for (int i = 0; i < 16; ++i) {
        const unsigned r = generator() % 32768;  // the 0..32767 range the stepping is built for
        // Scales r to 0..25: 16384 gives 13, 32767 gives 25.
        const unsigned step = r * 26 / 32768;
        previous = static_cast<char>('a' + (previous - 'a' + step) % 26);
        letters += previous;
    }
    return letters;
}
