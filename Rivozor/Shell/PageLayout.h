#pragma once
// The change of a page's client size since its last layout: (0, 0) while the layout is not
// yet taken, while minimised or for an empty size. Takes the new size as the layout.

#include "ui/CRect.h"
#include "ui/CWnd.h"
#include "ui/messages.h"

CSize TakeLayoutChange(CRect& layout, UINT type, int cx, int cy);

class CWnd;
// Where a child window sits in its parent's client area.
CRect ChildRectInParent(const CWnd& parent, const CWnd& child);
