#include "TextFunctions.h"

namespace ServerConn {

std::string LowerCaseString(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace ServerConn
