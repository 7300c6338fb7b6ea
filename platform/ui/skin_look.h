#pragma once
// The look of the skin's pictures for the parts the platform draws itself on skinned pages
// (scroll bars, the drop-down arrow of combo boxes without an arrow picture), so that they
// match the pictures beside them: a bordered face with a vertical gradient, and a chevron.

#include "platform/core/win32_types.h"
#include "platform/gdi/gdi_handles.h"

namespace platform::ui {

enum class SkinState { normal, hover, pressed, disabled };
enum class SkinChevron { up, down, left, right };

// Behind the thumb of a scroll bar.
COLORREF SkinTrackColour();
void PaintSkinFace(HDC dc, const RECT& rect, SkinState state);
// Centred in the rectangle, sized by its shorter side.
void PaintSkinChevron(HDC dc, const RECT& rect, SkinChevron direction, SkinState state);

}  // namespace platform::ui
