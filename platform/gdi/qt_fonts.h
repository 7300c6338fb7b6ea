#pragma once
// The toolkit side of the logical fonts, for the drawing code of the platform layer.

#include "fonts.h"

#include <QFont>

namespace platform {

// The toolkit font an HFONT draws with; null for an unknown handle. Valid until the
// handle is deleted.
const QFont* QtFontOf(HFONT font);

// A font whose size is an exact point size rather than the pixel height of the description.
HFONT CreateFontAtPointSize(const LOGFONTW& font, double point_size);

}  // namespace platform
