#pragma once
// The DC of a WM_PAINT handler: BeginPaint on construction, EndPaint on destruction.

#include "gdi/CDC.h"
#include "ui/paint.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};

// A DC of a window's client area for measuring, given back on destruction.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

private:
    HWND m_hWnd;
};
