#pragma once
// The toolkit side of the logical fonts, for the drawing code of the platform layer.

#include "fonts.h"
#include "line_chars.h"

#include <QFont>
#include <QRect>

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The toolkit font an HFONT draws with; null for an unknown handle. Valid until the
// handle is deleted.
const QFont* QtFontOf(HFONT font);

// The font's line (ascent above the baseline, descent below) with the furthest glyphs a line of
// the kind `sample` names can draw; nothing for LineSample::kNone or an unknown handle. Each kind
// is measured the first time a line of it asks, so that a face measures only what it draws:
// measuring Chinese loads the toolkit's Chinese faces, which a face drawing none never needs.
std::optional<QRect> FaceExtremes(HFONT font, LineSample sample);

// The tight box of the font's capitals and descenders ("Hg"), measured once; empty for an
// unknown handle.
QRect FaceCapitals(HFONT font);

// DrawText centres a single line by its line box, which centres Latin capitals; Chinese glyphs
// reach past the face's capitals and stand higher. How many pixels a line so centred in a
// rectangle `height` high moves down for the ink of `lines`, drawn on one baseline, to stand
// centred: 0 where their ink stays within the face's capitals and descenders, or for an unknown
// handle.
int InkCentringShift(HFONT font, const std::vector<std::wstring>& lines, int height);

// A font whose size is an exact point size rather than the pixel height of the description.
HFONT CreateFontAtPointSize(const LOGFONTW& font, double point_size);

}  // namespace platform
