#pragma once
// A small reader of the key data file, so the tests check the program against the data
// rather than against what the generator made of it.

#include <cstddef>
#include <string>
#include <vector>

struct KeyRecord {
    std::string name;
    std::vector<std::string> placeholders;  // "%1".."%5", or one "%s" per log template place
    std::size_t limit = 0;                  // longest text in characters; 0 for none
};

std::vector<KeyRecord> ReadKeyData();

// Every key constant beside the identifier it was declared with, in declaration order.
struct CompiledKey {
    const wchar_t* name;
    const std::wstring* key;
};

const std::vector<CompiledKey>& CompiledKeys();
