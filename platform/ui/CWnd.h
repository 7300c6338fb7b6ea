#pragma once
// The program's object for a window. It lives apart from its window: a page object is made
// first, creates its window, may destroy it and create it again, and outlives it. While the
// window exists, every message to it goes through WindowProc: the message map of the class
// (and of its bases), then DefWindowProc, which is what the window's class does by itself.
//
// A parent reflects WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR and the owner-draw messages of a child
// to the child's object first (ON_CONTROL_REFLECT, ON_NOTIFY_REFLECT, ON_WM_CTLCOLOR_REFLECT,
// DrawItem and MeasureItem of the controls); what the child leaves goes to the parent's map.

#include "gdi/CDC.h"
#include "gdi/CFont.h"
#include "ui/CRect.h"
#include "ui/message_map.h"
#include "ui/window_ops.h"

#include <string>

// The window procedure of every window class of this layer.
LRESULT CALLBACK RivozorUiWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

class CWnd {
public:
    CWnd();
    // Destroys the window if it still exists.
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object attached to the window, or a stand-in object owned by the window (valid
    // until the window is destroyed); null for null or an invalid window.
    static CWnd* FromHandle(HWND window);
    // Only the attached object.
    static CWnd* FromHandlePermanent(HWND window);

    // ---- making and ending the window ----
    // A null class name makes a plain window that paints nothing by itself.
    BOOL Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, LPVOID param = nullptr);
    BOOL CreateEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU id_or_menu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();
    // Attaches this object to an existing window (made by a dialog, say) and calls
    // PreSubclassWindow. Fails when the window already has an object.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    BOOL Attach(HWND window);
    HWND Detach();

    // ---- messages ----
    LRESULT SendMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
    BOOL PostMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
    // The message being handled, as DefWindowProc would get it.
    LRESULT Default();
    virtual BOOL PreTranslateMessage(MSG* message);
    virtual LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam);

    // ---- the thread's tooltip ----
    // With tooltips enabled, every mouse move over the window asks OnToolHitTest for the tool
    // under the pointer.
    BOOL EnableToolTips(BOOL enable = TRUE);
    // Fills `info` for the tool at a point of the client area and returns its id; -1: none.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const;

    // ---- state ----
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    // WM_SETICON: the big (title, task list) or small icon; returns the one set before.
    HICON SetIcon(HICON icon, BOOL big);
    HICON GetIcon(BOOL big) const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // Flags other than 0 are SetWindowPos flags applied afterwards (SWP_FRAMECHANGED...).
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    void SetWindowText(LPCWSTR text);
    int GetWindowText(LPWSTR buffer, int size) const;
    void GetWindowText(std::wstring& text) const;
    std::wstring GetWindowText() const;
    int GetWindowTextLength() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    void SetFont(HFONT font, BOOL redraw = TRUE);
    HFONT GetFont() const;

    // ---- geometry ----
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insert_after, int x, int y, int width, int height, UINT flags);
    int SetWindowRgn(HRGN region, BOOL redraw);
    void CenterWindow(CWnd* alternate = nullptr);

    // ---- relatives ----
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* new_parent);
    CWnd* GetDlgItem(int id) const;
    CWnd* GetTopLevelParent() const;

    // ---- painting ----
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr, UINT flags = RDW_INVALIDATE | RDW_ERASE);
    // A DC of the client area for measuring (drawing on it shows nothing); give it back with
    // ReleaseDC.
    CDC* GetDC();
    int ReleaseDC(CDC* dc);

    // ---- input ----
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse_ms, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // The colour answer of WM_CTLCOLORxxx for a map entry's OnCtlColor handler.
    template <typename Window>
    static LRESULT DispatchCtlColor(Window* self, HBRUSH (Window::*handler)(CDC*, CWnd*, UINT), WPARAM wparam,
                                    LPARAM lparam)
    {
        return reinterpret_cast<LRESULT>((self->*handler)(CDC::FromHandle(reinterpret_cast<HDC>(wparam)),
                                                           FromHandle(reinterpret_cast<HWND>(lparam)),
                                                           CurrentCtlColorKind()));
    }

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    virtual BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam);
    // WM_COMMAND: reflected to the control first, then the map's WM_COMMAND entries.
    virtual BOOL OnCommand(WPARAM wparam, LPARAM lparam);
    // WM_NOTIFY likewise.
    virtual BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result);
    // A message the parent reflects to this control; TRUE when handled here.
    virtual BOOL OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
    virtual void PreSubclassWindow();
    // After WM_NCDESTROY, once the window is gone.
    virtual void PostNcDestroy();

    // Handlers of the ON_WM_ entries; by themselves they do the default processing.
    afx_msg int OnCreate(LPCREATESTRUCTW create);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int width, int height);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnSysColorChange();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hit_test, UINT message);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSetFocus(CWnd* old_window);
    afx_msg void OnKillFocus(CWnd* new_window);
    afx_msg void OnCaptureChanged(CWnd* window);
    // Asks the control (reflection) first, then does the default colouring.
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseHover(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT key, UINT repeat, UINT flags);
    // Reflect to the control's DrawItem / MeasureItem.
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);

    // The CTLCOLOR_ kind of the WM_CTLCOLORxxx message being handled.
    static UINT CurrentCtlColorKind();

private:
    friend LRESULT CALLBACK RivozorUiWindowProc(HWND, UINT, WPARAM, LPARAM);
    const AFX_MSGMAP_ENTRY* FindEntry(UINT message, UINT code, UINT id) const;
    BOOL ReflectLastMsg(HWND child, LRESULT* result);
};

// A window object that still has a window; null-safe.
inline bool IsValidWindow(const CWnd* window)
{
    return window != nullptr && window->m_hWnd != nullptr && IsWindow(window->m_hWnd);
}
