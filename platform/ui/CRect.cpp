/*
 * Intersects and joins plain rectangles, treating one without area as absent.
 */
#include "ui/CRect.h"

#include <algorithm>

BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b)
{
    // {0,0,10,10} and {5,5,20,20} give {5,5,10,10}. Rectangles that only touch give zero width or
    // height, so the result is zeroed.
    const CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                  std::min(a->bottom, b->bottom));
    *result = r.IsRectEmpty() ? CRect() : r;
    return r.IsRectEmpty() ? FALSE : TRUE;
}

BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b)
{
    // An empty operand must not stretch the union: {0,0,0,0} with {5,5,9,9} gives {5,5,9,9}, not
    // {0,0,9,9}.
    if (CRect(*a).IsRectEmpty()) {
        *result = CRect(*b).IsRectEmpty() ? CRect() : CRect(*b);
    } else if (CRect(*b).IsRectEmpty()) {
        *result = *a;
    } else {
        *result = CRect(std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                        std::max(a->bottom, b->bottom));
    }
    return CRect(*result).IsRectEmpty() ? FALSE : TRUE;
}
