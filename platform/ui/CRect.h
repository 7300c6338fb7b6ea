/*
 * Adds constructors and arithmetic to the Win32 structs but no fields, so a CRect can be handed to
 * code that takes a RECT pointer. Nothing here puts swapped edges in order: a width or height may
 * be negative, and IsRectEmpty is the test for it. The free functions at the end offer the
 * rectangle operations on plain RECTs and dereference their pointers unchecked.
 */
#pragma once
// The value types of window geometry: a point, a size and a rectangle (right and bottom
// exclusive) with the operations the window code uses.

#include "platform/core/win32_types.h"

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x_value, int y_value) : POINT{x_value, y_value} {}
    // Not explicit, so a plain POINT can be passed where a CPoint is expected.
    CPoint(POINT point) : POINT(point) {}
    void Offset(int dx, int dy) { x += dx, y += dy; }
    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int width, int height) : SIZE{width, height} {}
    CSize(SIZE size) : SIZE(size) {}
    bool operator==(const CSize& other) const { return cx == other.cx && cy == other.cy; }
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    // The far corner is the near one plus the size: {10,20} with size {30,40} gives {10,20,40,60}.
    CRect(POINT top_left, SIZE size) : RECT{top_left.x, top_left.y, top_left.x + size.cx, top_left.y + size.cy} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // Integer division rounds toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // Empty: no area (a zero or negative width or height).
    BOOL IsRectEmpty() const { return (right <= left || bottom <= top) ? TRUE : FALSE; }
    // Narrower than empty: {5,5,5,5} is empty but not null.
    BOOL IsRectNull() const { return (left == 0 && top == 0 && right == 0 && bottom == 0) ? TRUE : FALSE; }
    // The right and bottom edges are outside, so of two rectangles sharing an edge only one claims
    // a point on it, and an empty rectangle contains no point.
    BOOL PtInRect(POINT p) const { return (p.x >= left && p.x < right && p.y >= top && p.y < bottom) ? TRUE : FALSE; }
    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    // Moves by the difference to the old corner, which keeps the size: {10,10,30,20} moved to
    // (0,5) becomes {0,5,20,15}.
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    // Both opposite edges move, so the width grows by twice dx and the height by twice dy.
    void InflateRect(int dx, int dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
    void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    // Can turn the rectangle inside out: a width of 10 deflated by 6 becomes -2, which counts as
    // empty.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    bool operator==(const RECT& o) const { return left == o.left && top == o.top && right == o.right && bottom == o.bottom; }
    bool operator!=(const RECT& o) const { return !(*this == o); }
    // Points at this object itself, so a function that fills a RECT writes straight into it.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

inline BOOL IsRectEmpty(const RECT* r) { return CRect(*r).IsRectEmpty(); }
inline BOOL PtInRect(const RECT* r, POINT p) { return CRect(*r).PtInRect(p); }
inline BOOL SetRect(LPRECT r, int l, int t, int rr, int b) { *r = RECT{l, t, rr, b}; return TRUE; }
inline BOOL SetRectEmpty(LPRECT r) { *r = RECT{0, 0, 0, 0}; return TRUE; }
inline BOOL OffsetRect(LPRECT r, int dx, int dy) { r->left += dx, r->right += dx, r->top += dy, r->bottom += dy; return TRUE; }
inline BOOL InflateRect(LPRECT r, int dx, int dy) { r->left -= dx, r->right += dx, r->top -= dy, r->bottom += dy; return TRUE; }
inline BOOL CopyRect(LPRECT to, const RECT* from) { *to = *from; return TRUE; }
inline BOOL EqualRect(const RECT* a, const RECT* b) { return CRect(*a) == *b ? TRUE : FALSE; }
BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b);
