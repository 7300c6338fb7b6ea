#include "platform/files/shown_name.h"

#include "platform/text/codepage.h"
#include "platform/text/utf8.h"

#include <QChar>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace platform {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

template <size_t N>
bool InRanges(char32_t c, const Range (&ranges)[N])
{
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const Range& range) { return c >= range.first && c <= range.last; });
}

// C0, DEL and C1 (U+0080..U+009F, which some terminals take as orders in UTF-8 too).
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Unicode's default-ignorable characters, which a font draws as nothing (the bidirectional
// controls, the Hangul fillers, the variation selectors and the tags among them), and the line
// and paragraph separators, which end a line where a terminal or a box does not expect one; the
// interlinear annotation marks hide what they enclose. Then, by their category, every other
// format character (which shapes its neighbours rather than drawing), a private-use character
// and one not assigned (which every face draws as the same empty box, if at all).
bool IsInvisible(char32_t c)
{
    static constexpr Range kRanges[] = {
        {0x00AD, 0x00AD}, {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
        {0x180B, 0x180F}, {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
        {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    if (InRanges(c, kRanges))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned: return true;
    default: return false;
    }
}

// The spaces other than U+0020 and the ideographic space, each drawn as a plain space is (or,
// U+1680, as a dash in some fonts), and the braille blank, a symbol drawn as a space: a name
// holding one would pass for another.
bool IsLookAlikeSpace(char32_t c)
{
    static constexpr Range kRanges[] = {
        {0x00A0, 0x00A0}, {0x1680, 0x1680}, {0x2000, 0x200A}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x2800, 0x2800},
    };
    return InRanges(c, kRanges);
}

constexpr char32_t kIdeographicSpace = 0x3000;
constexpr char32_t kEllipsis = 0x2026;

// Chinese and Japanese text, in which the ideographic space is the space of the text: its
// ideographs, kana, bopomofo, punctuation and full-width forms.
bool IsIdeographicText(char32_t c)
{
    static constexpr Range kRanges[] = {
        {0x2E80, 0x2FDF}, {0x3001, 0x303F}, {0x3040, 0x30FF}, {0x3100, 0x312F}, {0x3190, 0x31FF},
        {0x3200, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F},
        {0xFF01, 0xFF60}, {0x20000, 0x3FFFF},
    };
    return InRanges(c, kRanges);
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

// A character of the text, or a byte of none.
struct Unit {
    std::string_view bytes;
    char32_t code;  // the character's; the byte's where stray
    bool stray;
};

std::vector<Unit> UnitsOf(std::string_view text)
{
    std::vector<Unit> units;
    for (size_t i = 0; i < text.size();) {
        const size_t length = detail::Utf8CharacterLength(text.substr(i));
        if (length == 0) {
            units.push_back({text.substr(i, 1), static_cast<unsigned char>(text[i]), true});
            ++i;
            continue;
        }
        units.push_back({text.substr(i, length), CodePoint(text.substr(i, length)), false});
        i += length;
    }
    return units;
}

std::string CodeMark(char32_t c)
{
    char mark[12];
    std::snprintf(mark, sizeof mark, c > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<uint32_t>(c));
    return mark;
}

// Whether the ideographic space at i stands in Chinese or Japanese text: the nearest character
// on either side that is no such space is of that text.
bool InIdeographicText(const std::vector<Unit>& units, size_t i)
{
    const auto ideographic = [](const Unit& unit) { return !unit.stray && IsIdeographicText(unit.code); };
    const auto other = [](const Unit& unit) { return unit.stray || unit.code != kIdeographicSpace; };
    const auto before = std::find_if(units.rbegin() + static_cast<std::ptrdiff_t>(units.size() - i), units.rend(), other);
    const auto after = std::find_if(units.begin() + static_cast<std::ptrdiff_t>(i) + 1, units.end(), other);
    return (before != units.rend() && ideographic(*before)) || (after != units.end() && ideographic(*after));
}

// Which of a name's own characters a line marks too.
enum class Rule {
    Name,  // one-to-one: a backslash, an ellipsis and a space at the end marked as well
    Line,  // a line holding shown names and commands: a backslash and a cut's ellipsis are themselves
};

// What each character or stray byte of the text shows as, in order.
std::vector<std::string> Shown(std::string_view text, Rule rule)
{
    const std::vector<Unit> units = UnitsOf(text);
    std::vector<std::string> shown;
    shown.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const Unit& unit = units[i];
        const char32_t c = unit.code;
        if (unit.stray) {
            char mark[8];
            std::snprintf(mark, sizeof mark, "\\x%02X", static_cast<unsigned>(c));
            shown.emplace_back(mark);
        } else if (rule == Rule::Name && c == U'\\') {
            shown.emplace_back("\\\\");
        } else if (rule == Rule::Name && c == kEllipsis) {
            shown.push_back(CodeMark(c));
        } else if (IsControl(c) || IsInvisible(c) || IsLookAlikeSpace(c) ||
                   (c == kIdeographicSpace && !InIdeographicText(units, i))) {
            shown.push_back(CodeMark(c));
        } else if (rule == Rule::Name && i + 1 == units.size() && (c == U' ' || c == kIdeographicSpace)) {
            shown.push_back(CodeMark(c));
        } else {
            shown.emplace_back(unit.bytes);
        }
    }
    return shown;
}

// The marks of the name, its middle given up for an ellipsis where there are more than most:
// the name's own ellipses are marked, so that the one shown as itself is always the cut.
std::vector<std::string> Shortened(const std::string& name, size_t most)
{
    std::vector<std::string> shown = Shown(name, Rule::Name);
    if (shown.size() <= most || most < 3)
        return shown;
    const size_t head = (most - 1) / 2;
    const size_t tail = most - 1 - head;
    shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(head), shown.end() - static_cast<std::ptrdiff_t>(tail));
    shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(head), "\u2026");
    return shown;
}

std::string Joined(const std::vector<std::string>& marks)
{
    std::string text;
    for (const std::string& mark : marks)
        text += mark;
    return text;
}

}  // namespace

std::string ShownName(const std::string& name, size_t most) { return Joined(Shortened(name, most)); }

std::wstring ShownNameText(const std::string& name, size_t most)
{
    return DecodeCodePage(CP_UTF8, ShownName(name, most));
}

std::wstring ShownNameText(const std::wstring& name, size_t most)
{
    return ShownNameText(EncodeCodePage(CP_UTF8, name), most);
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

std::string ShownLine(const std::string& line) { return Joined(Shown(line, Rule::Line)); }

std::wstring ShownLineText(const std::string& line) { return DecodeCodePage(CP_UTF8, ShownLine(line)); }

}  // namespace platform
