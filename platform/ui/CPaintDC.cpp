/*
 * Both classes store the window handle at construction, because EndPaint and ReleaseDC need the
 * same handle the DC was obtained with.
 */
#include "ui/CPaintDC.h"

#include "ui/CWnd.h"

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window != nullptr ? window->m_hWnd : nullptr)
{
    Attach(BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    // Detached first, so the base class no longer holds the handle that EndPaint gives back.
    Detach();
    EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* window) : m_hWnd(window != nullptr ? window->m_hWnd : nullptr)
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
