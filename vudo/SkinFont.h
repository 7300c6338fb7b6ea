#pragma once

class CFont;

// The font of a font id, made on first use and owned by the font manager: never deleted by
// the caller. Ids without a font of their own get the normal text font.
CFont* GetSkinFont(int font_id);
