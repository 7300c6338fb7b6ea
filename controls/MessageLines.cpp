#include "MessageLines.h"

#include <algorithm>
#include <optional>

namespace {

// No box holds a line this long in its few lines: a longer one is measured only this far,
// so that a line of a damaged file costs no more to measure than the box can show.
constexpr size_t kLongestLine = 4096;
constexpr wchar_t kEllipsis[] = L"\u2026";

// The longest start of the line that fits the room with an ellipsis after it.
std::optional<std::wstring> Shortened(const std::wstring& line, int width, int room,
                                      const std::function<SIZE(const std::wstring&, int)>& measure)
{
    const auto fits = [&](size_t length) {
        const SIZE size = measure(line.substr(0, length) + kEllipsis, width);
        return size.cx <= width && size.cy <= room;
    };
    if (!fits(0))
        return std::nullopt;
    size_t low = 0;  // fits
    size_t high = std::min(line.size(), kLongestLine);
    while (low < high) {
        const size_t middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return line.substr(0, low) + kEllipsis;
}

}  // namespace

std::wstring FitMessageLines(const std::vector<std::wstring>& lines, const std::function<std::wstring(size_t)>& more,
                             int width, int height, const std::function<SIZE(const std::wstring&, int)>& measure,
                             const std::wstring& closing)
{
    if (!closing.empty()) {
        // What to do is never left out: the file and its reasons take the room it leaves, and
        // give way to it, down to the count of what is not shown.
        const std::wstring text = FitMessageLines(lines, more, width, height - measure(closing, width).cy, measure);
        return text + (text.empty() ? L"" : L"\n") + closing;
    }
    // The height each line takes whole, or nothing where it does not fit the width whole.
    std::vector<std::optional<int>> whole;
    whole.reserve(lines.size());
    int all = 0;
    bool all_fit = true;
    for (const std::wstring& line : lines) {
        const SIZE size = line.size() > kLongestLine ? SIZE{width + 1, 0} : measure(line, width);
        whole.push_back(size.cx <= width ? std::optional<int>(size.cy) : std::nullopt);
        all_fit = all_fit && whole.back().has_value();
        all += whole.back().value_or(0);
    }
    std::wstring text;
    bool first = true;
    const auto joined = [&first](std::wstring& to, const std::wstring& line) {
        to += (first ? L"" : L"\n") + line;
        first = false;
    };
    if (all_fit && all <= height) {
        for (const std::wstring& line : lines)
            joined(text, line);
        return text;
    }
    // The count's line is the widest when most are left out.
    const int room_for_more = measure(more(lines.size()), width).cy;
    int room = height - room_for_more;
    size_t shown = 0;
    for (; shown < lines.size(); ++shown) {
        if (whole[shown] && *whole[shown] <= room) {
            joined(text, lines[shown]);
            room -= *whole[shown];
            continue;
        }
        if (shown < 2) {
            // The last line needs no count after it.
            const int free = shown + 1 == lines.size() ? room_for_more : 0;
            if (const auto part = Shortened(lines[shown], width, room + free, measure)) {
                joined(text, *part);
                ++shown;
            }
        }
        break;
    }
    if (shown < lines.size())
        joined(text, more(lines.size() - shown));
    return text;
}
