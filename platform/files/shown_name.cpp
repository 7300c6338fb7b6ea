#include "platform/files/shown_name.h"

#include "platform/text/codepage.h"
#include "platform/text/utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// C0, DEL and C1 (U+0080..U+009F, which some terminals take as orders in UTF-8 too).
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Unicode's default-ignorable characters, which a font draws as nothing (the bidirectional
// controls among them), and the line and paragraph separators, which end a line where a
// terminal or a box does not expect one; the interlinear annotation marks hide what they
// enclose.
bool IsInvisible(char32_t c)
{
    static constexpr struct {
        char32_t first;
        char32_t last;
    } kRanges[] = {
        {0x00AD, 0x00AD}, {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
        {0x180B, 0x180F}, {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
        {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const auto& range : kRanges)
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

// The code point of a well-formed UTF-8 character.
char32_t CodePoint(std::string_view character)
{
    const auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(character[i])); };
    switch (character.size()) {
    case 1: return byte(0);
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

// What each character or stray byte of the name shows as, in order.
std::vector<std::string> Shown(std::string_view name)
{
    std::vector<std::string> shown;
    for (size_t i = 0; i < name.size();) {
        char mark[12];
        const size_t length = detail::Utf8CharacterLength(name.substr(i));
        if (length == 0) {
            std::snprintf(mark, sizeof mark, "\\x%02X", static_cast<unsigned char>(name[i]));
            shown.emplace_back(mark);
            ++i;
            continue;
        }
        const std::string_view character = name.substr(i, length);
        const char32_t c = CodePoint(character);
        if (IsControl(c)) {
            shown.emplace_back("?");
        } else if (IsInvisible(c)) {
            std::snprintf(mark, sizeof mark, c > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<uint32_t>(c));
            shown.emplace_back(mark);
        } else {
            shown.emplace_back(character);
        }
        i += length;
    }
    return shown;
}

// The marks of the name, its middle given up for an ellipsis where there are more than most.
std::vector<std::string> Shortened(const std::string& name, size_t most)
{
    std::vector<std::string> shown = Shown(name);
    if (shown.size() <= most || most < 3)
        return shown;
    const size_t head = (most - 1) / 2;
    const size_t tail = most - 1 - head;
    shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(head), shown.end() - static_cast<std::ptrdiff_t>(tail));
    shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(head), "\u2026");
    return shown;
}

}  // namespace

std::string ShownName(const std::string& name, size_t most)
{
    std::string text;
    for (const std::string& mark : Shortened(name, most))
        text += mark;
    return text;
}

std::wstring ShownNameText(const std::string& name, size_t most)
{
    return DecodeCodePage(CP_UTF8, ShownName(name, most));
}

std::wstring ShownNameLines(const std::string& name, size_t width, size_t lines)
{
    width = std::max<size_t>(width, 1);
    lines = std::max<size_t>(lines, 1);
    // A line that breaks at a '/' holds fewer than width: the name is shortened further until
    // its lines are few enough.
    for (size_t most = width * lines;; --most) {
        const std::vector<std::string> shown = Shortened(name, most);
        std::string text;
        size_t count = 0;
        for (size_t begin = 0; begin < shown.size(); ++count) {
            size_t end = std::min(begin + width, shown.size());
            if (end < shown.size())
                for (size_t slash = end; slash > begin + width / 2; --slash)
                    if (shown[slash - 1] == "/") {
                        end = slash;
                        break;
                    }
            if (begin > 0)
                text += '\n';
            for (size_t i = begin; i < end; ++i)
                text += shown[i];
            begin = end;
        }
        if (count <= lines || most < 3)
            return DecodeCodePage(CP_UTF8, text);
    }
}

}  // namespace platform
