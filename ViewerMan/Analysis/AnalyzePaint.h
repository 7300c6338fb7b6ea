#pragma once
// Painting the drawn analysis elements over the picture: solid pens two pixels wide, in the
// colours the editor gives, record units scaled to the client rectangle.

#include "Analysis/AnalyzeDrawEditor.h"
#include "platform/gdi/gdi_handles.h"

#include <vector>

namespace analyze {

void PaintSegments(HDC dc, const RECT& client, const std::vector<DrawnSegment>& segments);

}  // namespace analyze
