#include "KeyData.h"

#include "LangKeys.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

std::vector<KeyRecord> ReadKeyData()
{
    std::ifstream in(TEXTKEYS_KEY_DATA);
    if (!in)
        throw std::runtime_error("cannot open the key data");
    std::vector<KeyRecord> keys;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream cells(line);
        std::string placeholders, limit;
        KeyRecord key;
        std::getline(cells, key.name, '\t');
        std::getline(cells, placeholders, '\t');
        std::getline(cells, limit, '\t');
        if (placeholders != "-") {
            std::istringstream each(placeholders);
            for (std::string p; each >> p;)
                key.placeholders.push_back(p);
        }
        key.limit = limit == "-" ? 0 : std::stoul(limit);
        keys.push_back(key);
    }
    return keys;
}

const std::vector<CompiledKey>& CompiledKeys()
{
    // A constant table that the tests loop over: a statement per key would make a function of
    // hundreds of statements, slow to compile with the sanitizers.
    static const CompiledKey table[] = {
#define LANG_KEY(name) {L## #name, &name},
#include "LangKeyList.inc"
#undef LANG_KEY
    };
    static const std::vector<CompiledKey> keys(std::begin(table), std::end(table));
    return keys;
}
