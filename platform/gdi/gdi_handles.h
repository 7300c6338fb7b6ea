#pragma once
// Handles of drawing objects.

#include "win32_types.h"

struct HFONT__;
using HFONT = HFONT__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
