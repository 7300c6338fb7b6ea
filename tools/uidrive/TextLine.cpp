/*
 * Measures where text stands by looking for dark pixels in a grabbed picture of the window. Both
 * measurements leave out lines that are dark nearly all the way across, since those belong to
 * frames or grids, and turn picture rows into the caller's coordinates by way of the window's
 * place on the screen.
 */
#include "TextLine.h"

#include "ui/qt_windows.h"
#include "ui/window_ops.h"

#include <QImage>

#include <algorithm>
#include <functional>
#include <vector>

namespace uidrive {

namespace {

constexpr int kWordGap = 3;

bool Dark(const QImage& shot, int x, int y) { return shot.pixelColor(x, y).lightness() < 128; }

// Whether each line of the picture, a row (`across` the columns) or a column, is dark across
// more than four fifths of it: a frame, not a letter.
std::vector<bool> FrameLines(const QImage& shot, bool rows)
{
    const int lines = rows ? shot.height() : shot.width();
    const int length = rows ? shot.width() : shot.height();
    std::vector<bool> frame(static_cast<size_t>(lines));
    for (int line = 0; line < lines; ++line) {
        int dark = 0;
        for (int i = 0; i < length; ++i)
            dark += (rows ? Dark(shot, i, line) : Dark(shot, line, i)) ? 1 : 0;
        // In whole numbers, to avoid fractions: of 100 pixels, 81 dark ones make a frame line and
        // 80 do not.
        frame[static_cast<size_t>(line)] = dark * 5 > length * 4;
    }
    return frame;
}

}  // namespace

int FirstWordBaseline(HWND control)
{
    const QImage shot = platform::ui::GrabWindow(control);
    RECT place{};
    if (shot.isNull() || !::GetWindowRect(control, &place))
        return -1;
    const std::vector<bool> frame_rows = FrameLines(shot, true);
    const std::vector<bool> frame_columns = FrameLines(shot, false);
    // The lowest dark row of a column, the frame's rows left out; -1 for none.
    const auto lowest = [&](int x) {
        if (frame_columns[static_cast<size_t>(x)])
            return -1;
        for (int y = shot.height() - 1; y >= 0; --y) {
            if (!frame_rows[static_cast<size_t>(y)] && Dark(shot, x, y))
                return y;
        }
        return -1;
    };
    std::vector<int> bottoms;
    int blank = 0;
    // Blank columns count only once a letter has been met, so a wide left margin does not end the
    // search.
    for (int x = 0; x < shot.width() && blank < kWordGap; ++x) {
        const int bottom = lowest(x);
        if (bottom >= 0) {
            bottoms.push_back(bottom);
            blank = 0;
        } else if (!bottoms.empty()) {
            ++blank;
        }
    }
    // The lowest row a third of the columns reach.
    std::sort(bottoms.begin(), bottoms.end(), std::greater<>());
    // Nine columns with bottoms 15, 12, 12, 12, 12, 12, 11, 8, 8 give index 3, row 12: the one
    // descender at 15 is passed over.
    const int line = bottoms.empty() ? -1 : bottoms[bottoms.size() / 3];
    return line < 0 ? -1 : place.top + line + 1;
}

std::pair<int, int> InkRows(HWND window, RECT part)
{
    const QImage shot = platform::ui::GrabWindow(window);
    RECT place{};
    POINT origin{0, 0};
    if (shot.isNull() || !::GetWindowRect(window, &place) || !::ClientToScreen(window, &origin))
        return {-1, -1};
    // The picture starts at the window's corner, not the client area's. With the window's top at
    // 100 and the client's at 125, client row 10 is picture row 35. A part wholly outside the
    // picture leaves no rows to scan, and the result stays {-1, -1}.
    const QRect area = QRect(part.left + origin.x - place.left, part.top + origin.y - place.top, part.right - part.left,
                             part.bottom - part.top)
                           .intersected(shot.rect());
    std::pair<int, int> rows{-1, -1};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int dark = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            dark += Dark(shot, x, y) ? 1 : 0;
        if (dark == 0 || dark * 5 > area.width() * 4)
            continue;
        // Takes the same offset off again: picture row 40 goes back as client row 15.
        const int row = y - (origin.y - place.top);
        rows = {rows.first < 0 ? row : rows.first, row};
    }
    return rows;
}

}  // namespace uidrive
