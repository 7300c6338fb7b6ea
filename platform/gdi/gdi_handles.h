#pragma once
// Handles of drawing objects.

#include "platform/core/win32_types.h"

struct HFONT__;
using HFONT = HFONT__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HDC__;
using HDC = HDC__*;
struct HRGN__;
using HRGN = HRGN__*;
struct HPEN__;
using HPEN = HPEN__*;
// Any drawing object: a bitmap, brush, pen, region or font handle converts to it.
using HGDIOBJ = void*;
