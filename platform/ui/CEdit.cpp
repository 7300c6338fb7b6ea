/*
 * Turns calls on an edit control object into EM_ messages sent straight to m_hWnd. Nothing is
 * cached here: selection, limit and styles live in the window, so a getter asks it afresh and
 * Create must have made the window first.
 */
#include "ui/CEdit.h"

#include "ui/dialog_template.h"

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_EDITW, L"", style, rect, parent, id);
}

// The third argument is ignored. Going through LONG_PTR keeps -1 negative at full width, so
// SetSel(0, -1) reaches the control as "from 0 to the end".
void CEdit::SetSel(int start, int end, BOOL)
{
    ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(static_cast<LONG_PTR>(start)), end);
}

void CEdit::GetSel(int& start, int& end) const
{
    DWORD from = 0;
    DWORD to = 0;
    ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    start = static_cast<int>(from);
    end = static_cast<int>(to);
}

void CEdit::ReplaceSel(LPCWSTR text, BOOL can_undo)
{
    ::SendMessageW(m_hWnd, EM_REPLACESEL, static_cast<WPARAM>(can_undo), reinterpret_cast<LPARAM>(text));
}

void CEdit::LimitText(int limit) { ::SendMessageW(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0); }
void CEdit::SetLimitText(UINT limit) { ::SendMessageW(m_hWnd, EM_SETLIMITTEXT, limit, 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
BOOL CEdit::SetReadOnly(BOOL read_only) { return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_SETREADONLY, static_cast<WPARAM>(read_only), 0)); }
void CEdit::SetPasswordChar(wchar_t character) { ::SendMessageW(m_hWnd, EM_SETPASSWORDCHAR, static_cast<WPARAM>(character), 0); }
