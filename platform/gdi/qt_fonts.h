#pragma once
// The toolkit side of the logical fonts, for the drawing code of the platform layer.

#include "fonts.h"

#include <QFont>
#include <QRect>

#include <string>
#include <vector>

namespace platform {

// The toolkit font an HFONT draws with; null for an unknown handle. Valid until the
// handle is deleted.
const QFont* QtFontOf(HFONT font);

// Where a font's glyphs reach about the baseline, measured once for the font.
struct FaceReach {
    QRect capitals;  // its capitals and descenders: the tight box of "Hg"
    // Its line (ascent above the baseline, descent below) with the glyphs that reach past it:
    // accented capitals, the deepest descenders and brackets, and the Chinese it draws.
    QRect extremes;
};

// Empty rectangles for an unknown handle.
FaceReach FaceReachOf(HFONT font);

// DrawText centres a single line by its line box, which centres Latin capitals; Chinese glyphs
// reach past the face's capitals and stand higher. How many pixels a line so centred in a
// rectangle `height` high moves down for the ink of `lines`, drawn on one baseline, to stand
// centred: 0 where their ink stays within the face's capitals and descenders, or for an unknown
// handle.
int InkCentringShift(HFONT font, const std::vector<std::wstring>& lines, int height);

// A font whose size is an exact point size rather than the pixel height of the description.
HFONT CreateFontAtPointSize(const LOGFONTW& font, double point_size);

}  // namespace platform
