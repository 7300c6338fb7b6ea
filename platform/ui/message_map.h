#pragma once
// Message maps: each window class lists the messages it handles in a table in its source file,
//
//     BEGIN_MESSAGE_MAP(CMyPage, CDialog)
//         ON_WM_PAINT()
//         ON_BN_CLICKED(IDC_APPLY, &CMyPage::OnApply)
//         ON_MESSAGE(WM_USER + 5, &CMyPage::OnRefresh)
//     END_MESSAGE_MAP()
//
// with DECLARE_MESSAGE_MAP() in the class. CWnd::OnWndMsg searches the class's table, then its
// base class's, and so on; the first entry that matches handles the message. The handler
// names and signatures of the ON_WM_ entries are fixed (OnPaint, OnTimer...), as in the
// classes they come from.

#include "ui/messages.h"

class CWnd;

// WM_COMMAND and WM_NOTIFY that a parent reflects to the control that sent them come back to
// the control as these messages.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// One table row. `invoke` calls the handler on the window and returns whether the message is
// handled (FALSE lets it go on: to the parent after a reflection, or to the default).
struct AFX_MSGMAP_ENTRY {
    UINT message;
    UINT code;     // notification code of WM_COMMAND and WM_NOTIFY entries
    UINT id;       // first control id
    UINT last_id;  // last control id (a range), same as id otherwise
    BOOL (*invoke)(CWnd* window, WPARAM wparam, LPARAM lparam, LRESULT* result);
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*base)();
    const AFX_MSGMAP_ENTRY* entries;  // ends with an entry whose invoke is null
};

#define afx_msg

#define DECLARE_MESSAGE_MAP()                      \
protected:                                         \
    static const AFX_MSGMAP* GetThisMessageMap();  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                     \
    {                                                                                   \
        using ThisClass = theClass;                                                     \
        using TheBaseClass = baseClass;                                                 \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                   \
    {0, 0, 0, 0, nullptr}};                                 \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                            \
    }

// The handler as the table calls it: `self` is the window as its own class.
#define RIVOZOR_MSG_ENTRY(message, code, id, last, body)                                   \
    {message, code, id, last,                                                                \
     [](CWnd* window_, WPARAM wParam, LPARAM lParam, LRESULT* pResult) -> BOOL {             \
         [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(window_);               \
         (void)wParam;                                                                       \
         (void)lParam;                                                                       \
         (void)pResult;                                                                      \
         body                                                                                \
     }},

#define RIVOZOR_POINT_OF(lp) CPoint(static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp)))

// ---- window messages -----------------------------------------------------------------------------
#define ON_WM_CREATE() \
    RIVOZOR_MSG_ENTRY(WM_CREATE, 0, 0, 0, *pResult = self->OnCreate(reinterpret_cast<LPCREATESTRUCTW>(lParam)); return TRUE;)
#define ON_WM_DESTROY() RIVOZOR_MSG_ENTRY(WM_DESTROY, 0, 0, 0, self->OnDestroy(); return TRUE;)
#define ON_WM_CLOSE() RIVOZOR_MSG_ENTRY(WM_CLOSE, 0, 0, 0, self->OnClose(); return TRUE;)
#define ON_WM_PAINT() RIVOZOR_MSG_ENTRY(WM_PAINT, 0, 0, 0, self->OnPaint(); return TRUE;)
#define ON_WM_NCPAINT() RIVOZOR_MSG_ENTRY(WM_NCPAINT, 0, 0, 0, self->OnNcPaint(); return TRUE;)
#define ON_WM_ERASEBKGND() \
    RIVOZOR_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0, *pResult = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam))); return TRUE;)
#define ON_WM_TIMER() RIVOZOR_MSG_ENTRY(WM_TIMER, 0, 0, 0, self->OnTimer(static_cast<UINT_PTR>(wParam)); return TRUE;)
#define ON_WM_SIZE() \
    RIVOZOR_MSG_ENTRY(WM_SIZE, 0, 0, 0, self->OnSize(static_cast<UINT>(wParam), static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))); return TRUE;)
#define ON_WM_MOVE() \
    RIVOZOR_MSG_ENTRY(WM_MOVE, 0, 0, 0, self->OnMove(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))); return TRUE;)
#define ON_WM_SHOWWINDOW() \
    RIVOZOR_MSG_ENTRY(WM_SHOWWINDOW, 0, 0, 0, self->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return TRUE;)
#define ON_WM_ENABLE() RIVOZOR_MSG_ENTRY(WM_ENABLE, 0, 0, 0, self->OnEnable(static_cast<BOOL>(wParam)); return TRUE;)
#define ON_WM_SYSCOLORCHANGE() RIVOZOR_MSG_ENTRY(WM_SYSCOLORCHANGE, 0, 0, 0, self->OnSysColorChange(); return TRUE;)
#define ON_WM_NCHITTEST() \
    RIVOZOR_MSG_ENTRY(WM_NCHITTEST, 0, 0, 0, *pResult = self->OnNcHitTest(RIVOZOR_POINT_OF(lParam)); return TRUE;)
#define ON_WM_NCACTIVATE() \
    RIVOZOR_MSG_ENTRY(WM_NCACTIVATE, 0, 0, 0, *pResult = self->OnNcActivate(static_cast<BOOL>(wParam)); return TRUE;)
#define ON_WM_SETCURSOR()                                                                          \
    RIVOZOR_MSG_ENTRY(WM_SETCURSOR, 0, 0, 0,                                                       \
                      *pResult = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), \
                                                   LOWORD(lParam), HIWORD(lParam));                 \
                      return TRUE;)
#define ON_WM_GETDLGCODE() RIVOZOR_MSG_ENTRY(WM_GETDLGCODE, 0, 0, 0, *pResult = self->OnGetDlgCode(); return TRUE;)
#define ON_WM_SETFOCUS() \
    RIVOZOR_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;)
#define ON_WM_KILLFOCUS() \
    RIVOZOR_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;)
#define ON_WM_CAPTURECHANGED() \
    RIVOZOR_MSG_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))); return TRUE;)

// Every WM_CTLCOLORxxx message goes to OnCtlColor with its CTLCOLOR_ kind.
#define ON_WM_CTLCOLOR() \
    RIVOZOR_MSG_ENTRY(WM_CTLCOLORMSGBOX, 0, 0, 0, *pResult = CWnd::DispatchCtlColor(self, &ThisClass::OnCtlColor, wParam, lParam); return TRUE;)
// A control's own colours, asked of it by its parent before the parent's OnCtlColor; a null
// brush leaves the colouring to the parent.
#define ON_WM_CTLCOLOR_REFLECT()                                                                     \
    RIVOZOR_MSG_ENTRY(WM_REFLECT_BASE + WM_CTLCOLORMSGBOX, 0, 0, 0,                                  \
                      HBRUSH brush_ = self->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),  \
                                                     static_cast<UINT>(lParam));                     \
                      *pResult = reinterpret_cast<LRESULT>(brush_); return brush_ != nullptr;)

// ---- mouse and keyboard -----------------------------------------------------------------------------
#define RIVOZOR_MOUSE_ENTRY(message, handler) \
    RIVOZOR_MSG_ENTRY(message, 0, 0, 0, self->handler(static_cast<UINT>(wParam), RIVOZOR_POINT_OF(lParam)); return TRUE;)
#define ON_WM_MOUSEMOVE() RIVOZOR_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() RIVOZOR_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() RIVOZOR_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() RIVOZOR_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() RIVOZOR_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() RIVOZOR_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() RIVOZOR_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MOUSEHOVER() RIVOZOR_MOUSE_ENTRY(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() RIVOZOR_MSG_ENTRY(WM_MOUSELEAVE, 0, 0, 0, self->OnMouseLeave(); return TRUE;)
#define ON_WM_MOUSEWHEEL()                                                                              \
    RIVOZOR_MSG_ENTRY(WM_MOUSEWHEEL, 0, 0, 0,                                                           \
                      *pResult = self->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), \
                                                    RIVOZOR_POINT_OF(lParam));                         \
                      return TRUE;)
#define RIVOZOR_KEY_ENTRY(message, handler)                                                             \
    RIVOZOR_MSG_ENTRY(message, 0, 0, 0,                                                                 \
                      self->handler(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;)
#define ON_WM_KEYDOWN() RIVOZOR_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() RIVOZOR_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() RIVOZOR_KEY_ENTRY(WM_CHAR, OnChar)

// ---- owner-drawn items ----------------------------------------------------------------------------
#define ON_WM_DRAWITEM() \
    RIVOZOR_MSG_ENTRY(WM_DRAWITEM, 0, 0, 0, self->OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); *pResult = TRUE; return TRUE;)
#define ON_WM_MEASUREITEM() \
    RIVOZOR_MSG_ENTRY(WM_MEASUREITEM, 0, 0, 0, self->OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); *pResult = TRUE; return TRUE;)

// ---- any message --------------------------------------------------------------------------------
// LRESULT handler(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) \
    RIVOZOR_MSG_ENTRY(message, 0, 0, 0, *pResult = (self->*(memberFxn))(wParam, lParam); return TRUE;)

// ---- commands and notifications from controls ------------------------------------------------------
// void handler()
#define ON_CONTROL(code, id, memberFxn) \
    RIVOZOR_MSG_ENTRY(WM_COMMAND, code, static_cast<UINT>(id), static_cast<UINT>(id), (self->*(memberFxn))(); return TRUE;)
// void handler(UINT id)
#define ON_CONTROL_RANGE(code, first, last, memberFxn)                                            \
    RIVOZOR_MSG_ENTRY(WM_COMMAND, code, static_cast<UINT>(first), static_cast<UINT>(last),         \
                      (self->*(memberFxn))(static_cast<UINT>(LOWORD(wParam))); return TRUE;)
#define ON_COMMAND(id, memberFxn) ON_CONTROL(0, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_BN_CLICKED_RANGE(first, last, memberFxn) ON_CONTROL_RANGE(BN_CLICKED, first, last, memberFxn)

// void handler(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, memberFxn)                                                             \
    RIVOZOR_MSG_ENTRY(WM_NOTIFY, code, static_cast<UINT>(id), static_cast<UINT>(id),                \
                      (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult); return TRUE;)

// BOOL handler(UINT id, NMHDR*, LRESULT*) for the notifications of a range of ids; FALSE lets
// the notification go on to the default.
#define ON_NOTIFY_EX_RANGE(code, first, last, memberFxn)                                          \
    RIVOZOR_MSG_ENTRY(WM_NOTIFY, code, static_cast<UINT>(first), static_cast<UINT>(last),          \
                      return (self->*(memberFxn))(static_cast<UINT>(wParam), reinterpret_cast<NMHDR*>(lParam), pResult);)

// Reflected to the control that sent them. The plain forms keep the parent from seeing the
// notification; the _EX forms take BOOL handler() (or BOOL handler(NMHDR*, LRESULT*)) and let
// the parent have it too when they return FALSE.
#define ON_CONTROL_REFLECT(code, memberFxn) \
    RIVOZOR_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, (self->*(memberFxn))(); return TRUE;)
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    RIVOZOR_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, return (self->*(memberFxn))();)
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                       \
    RIVOZOR_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0,                                   \
                      (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult); return TRUE;)
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                    \
    RIVOZOR_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0,                                   \
                      return (self->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), pResult);)
