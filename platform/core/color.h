#pragma once
// COLORREF <-> the toolkit's colour, for the drawing code inside the platform layer.

#include "platform/core/win32_types.h"

#include <QColor>

namespace platform {

inline QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

inline COLORREF ToColorRef(const QColor& c)
{
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

}  // namespace platform
