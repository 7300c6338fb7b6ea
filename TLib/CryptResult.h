#pragma once

#include <string>

// Result of the DES helpers: on success ok is true and text holds exactly one 8-byte block;
// on failure ok is false and text is empty.
struct CryptResult
{
    bool ok = false;
    std::string text;
};
