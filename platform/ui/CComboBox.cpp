/*
 * Wraps the combo box control: each accessor sends one or more messages to the window, which holds
 * the items, selection and text. Owner-draw requests travel the other way, from the parent through
 * OnChildNotify to the virtual item methods. Failures come back as the control's negative codes,
 * not as exceptions.
 */
#include "ui/CComboBox.h"

#include "ui/dialog_template.h"

namespace {

// Narrows the reply to int, which suits counts, indexes and codes such as CB_ERR (-1) but not
// pointer-sized replies.
int Send(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    return static_cast<int>(::SendMessageW(window, message, wparam, lparam));
}

}  // namespace

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_COMBOBOXW, L"", style, rect, parent, id);
}

int CComboBox::AddString(LPCWSTR text) { return Send(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }

int CComboBox::InsertString(int index, LPCWSTR text)
{
    // Widening through LONG_PTR keeps the sign, so an index of -1 reaches the control as -1 and
    // not as 4294967295. The other methods that take a signed index do the same.
    return Send(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(static_cast<LONG_PTR>(index)), reinterpret_cast<LPARAM>(text));
}

int CComboBox::DeleteString(UINT index) { return Send(m_hWnd, CB_DELETESTRING, index); }
void CComboBox::ResetContent() { Send(m_hWnd, CB_RESETCONTENT); }
int CComboBox::GetCount() const { return Send(m_hWnd, CB_GETCOUNT); }
int CComboBox::GetCurSel() const { return Send(m_hWnd, CB_GETCURSEL); }
int CComboBox::SetCurSel(int index) { return Send(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(static_cast<LONG_PTR>(index))); }

// Nothing here limits the copy: the buffer must hold GetLBTextLen(index) characters plus the
// terminating null.
int CComboBox::GetLBText(int index, LPWSTR buffer) const
{
    return Send(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(static_cast<LONG_PTR>(index)), reinterpret_cast<LPARAM>(buffer));
}

void CComboBox::GetLBText(int index, std::wstring& text) const
{
    const int length = GetLBTextLen(index);
    // CB_ERR is negative; without this check it would be converted to a huge size below. The
    // caller gets an empty string for a bad index.
    if (length < 0) {
        text.clear();
        return;
    }
    // The control writes a terminating null too, so a text of length 3 needs 4 characters; the
    // resize afterwards drops the null again.
    text.assign(static_cast<size_t>(length) + 1, L'\0');
    GetLBText(index, text.data());
    text.resize(static_cast<size_t>(length));
}

int CComboBox::GetLBTextLen(int index) const
{
    return Send(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(static_cast<LONG_PTR>(index)));
}

DWORD_PTR CComboBox::GetItemData(int index) const
{
    // Does not go through Send, whose int result would cut a 64-bit item value, such as a pointer,
    // to 32 bits.
    return static_cast<DWORD_PTR>(::SendMessageW(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(static_cast<LONG_PTR>(index)), 0));
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    return Send(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(static_cast<LONG_PTR>(index)), static_cast<LPARAM>(data));
}

int CComboBox::FindString(int start, LPCWSTR text) const
{
    return Send(m_hWnd, CB_FINDSTRING, static_cast<WPARAM>(static_cast<LONG_PTR>(start)), reinterpret_cast<LPARAM>(text));
}

int CComboBox::FindStringExact(int start, LPCWSTR text) const
{
    return Send(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(static_cast<LONG_PTR>(start)), reinterpret_cast<LPARAM>(text));
}

int CComboBox::SelectString(int start, LPCWSTR text)
{
    return Send(m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(static_cast<LONG_PTR>(start)), reinterpret_cast<LPARAM>(text));
}

int CComboBox::SetItemHeight(int index, UINT height)
{
    return Send(m_hWnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(static_cast<LONG_PTR>(index)), height);
}

int CComboBox::GetItemHeight(int index) const
{
    return Send(m_hWnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(static_cast<LONG_PTR>(index)));
}

void CComboBox::ShowDropDown(BOOL show) { Send(m_hWnd, CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
BOOL CComboBox::GetDroppedState() const { return Send(m_hWnd, CB_GETDROPPEDSTATE); }
BOOL CComboBox::LimitText(int limit) { return Send(m_hWnd, CB_LIMITTEXT, static_cast<WPARAM>(limit)); }
// Both ends are packed in one value: the start in the low word, the end in the high word. A
// selection from 2 to 5 reads as 0x00050002.
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(Send(m_hWnd, CB_GETEDITSEL)); }

BOOL CComboBox::SetEditSel(int start, int end)
{
    // Each end is cut to 16 bits, so -1 is sent as 0xFFFF.
    return Send(m_hWnd, CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
}

// The defaults draw nothing, leave the measurements as they came and treat all items as equal. A
// list that needs more overrides them.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    switch (message) {
    case WM_DRAWITEM: DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lparam)); return TRUE;
    case WM_MEASUREITEM: MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lparam)); return TRUE;
    case WM_COMPAREITEM:
        // Only the comparison has an answer to return through `result`; the draw, measure and
        // delete cases leave it unwritten. When `result` is null, CompareItem is not called, yet
        // the message still counts as handled.
        if (result != nullptr)
            *result = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lparam));
        return TRUE;
    case WM_DELETEITEM: DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lparam)); return TRUE;
    // Other notifications keep the base class's handling.
    default: return CWnd::OnChildNotify(message, wparam, lparam, result);
    }
}
