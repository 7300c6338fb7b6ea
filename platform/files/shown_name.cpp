#include "platform/files/shown_name.h"

#include "platform/text/codepage.h"
#include "platform/text/utf8.h"

#include <cstdio>
#include <vector>

namespace platform {

namespace {

// C0, DEL and C1 (U+0080..U+009F, which some terminals take as orders in UTF-8 too).
bool IsControl(std::string_view character)
{
    const auto first = static_cast<unsigned char>(character[0]);
    if (character.size() == 1)
        return first < 0x20 || first == 0x7F;
    return character.size() == 2 && first == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

// What each character or stray byte of the name shows as, in order.
std::vector<std::string> Shown(std::string_view name)
{
    std::vector<std::string> shown;
    for (size_t i = 0; i < name.size();) {
        const size_t length = detail::Utf8CharacterLength(name.substr(i));
        if (length == 0) {
            char mark[5];
            std::snprintf(mark, sizeof mark, "\\x%02X", static_cast<unsigned char>(name[i]));
            shown.emplace_back(mark);
            ++i;
            continue;
        }
        const std::string_view character = name.substr(i, length);
        shown.emplace_back(IsControl(character) ? std::string_view("?") : character);
        i += length;
    }
    return shown;
}

}  // namespace

std::string ShownName(const std::string& name, size_t most)
{
    const std::vector<std::string> shown = Shown(name);
    const bool whole = shown.size() <= most || most < 3;
    const size_t head = whole ? shown.size() : (most - 1) / 2;
    const size_t tail = whole ? 0 : most - 1 - head;
    std::string text;
    for (size_t i = 0; i < head; ++i)
        text += shown[i];
    if (whole)
        return text;
    text += "\u2026";
    for (size_t i = shown.size() - tail; i < shown.size(); ++i)
        text += shown[i];
    return text;
}

std::wstring ShownNameText(const std::string& name, size_t most)
{
    return DecodeCodePage(CP_UTF8, ShownName(name, most));
}

}  // namespace platform
