/*
 * Passes the font id on to the font manager.
 */
#include "SkinFont.h"

#include "font_manager.h"

CFont* GetSkinFont(int font_id) { return vudo::get_font_manager().get_font(font_id); }
