/*
 * Keeps a combo box's real texts and data in m_items and gives the platform's list a number per
 * item, sent both as the item's string and as its item data. An index is turned into its key by
 * KeyAt, and the key then finds the text or data. Since the list knows no texts, searching,
 * drawing, sorting and choosing by a typed letter are done here. Items have to enter through
 * AddStringW or InsertString, which set the key.
 */
#include "CTsWComboBox.h"

#include "gdi/dc.h"
#include "gdi/fonts.h"
#include "gdi/text.h"

#include <cstdlib>
#include <cwctype>
#include <string>

BEGIN_MESSAGE_MAP(CTsWComboBox, CTsComboBox)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &CTsWComboBox::OnSelChange)
    ON_WM_CHAR()
END_MESSAGE_MAP()

int CTsWComboBox::KeyAt(int index) const
{
    // A bad index gives CB_ERR, which is -1 and cannot be mistaken for a key, since keys start at
    // 1.
    const LRESULT key = const_cast<CTsWComboBox*>(this)->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index));
    return static_cast<int>(key);
}

int CTsWComboBox::AddStringW(const std::wstring& text)
{
    const int key = m_items.NextKey();
    // Must be set before CB_ADDSTRING: a sorted list calls CompareItem during that message, when
    // the new key has no text in m_items yet.
    m_adding = text;
    const std::wstring key_text = std::to_wstring(key);
    const int index = static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(key_text.c_str())));
    // The text is stored only once the list has taken the item; a failed add uses up its key and
    // leaves nothing else.
    if (index != CB_ERR && index != CB_ERRSPACE) {
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), key);
        m_items.SetText(key, text);
    }
    return index;
}

int CTsWComboBox::InsertString(int index, const std::wstring& text)
{
    const int key = m_items.NextKey();
    const std::wstring key_text = std::to_wstring(key);
    // CB_INSERTSTRING does not sort, so m_adding is not needed; index -1 appends.
    const int at = static_cast<int>(
        SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(key_text.c_str())));
    if (at != CB_ERR && at != CB_ERRSPACE) {
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(at), key);
        m_items.SetText(key, text);
    }
    return at;
}

int CTsWComboBox::SetItemData(int index, DWORD data)
{
    const int key = KeyAt(index);
    if (key == CB_ERR)
        return CB_ERR;
    m_items.SetData(key, data);
    return 1;
}

DWORD CTsWComboBox::GetItemData(int index) const
{
    const int key = KeyAt(index);
    if (key == CB_ERR)
        return static_cast<DWORD>(CB_ERR);
    // CB_ERR stands both for a bad index and for an item that was given no data.
    return m_items.Data(key).value_or(static_cast<DWORD>(CB_ERR));
}

void CTsWComboBox::ShowInEdit(int index)
{
    std::wstring text;
    // The list's own string is the key, so an editable box gets the stored text written into its
    // edit field.
    if (!IsDropDownList() && GetLBText(index, text))
        SetWindowText(text.c_str());
}

int CTsWComboBox::SetCurSel(int index)
{
    const int result = static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
    if (result != CB_ERR)
        ShowInEdit(result);
    return result;
}

BOOL CTsWComboBox::GetLBText(int index, std::wstring& text) const
{
    const int key = KeyAt(index);
    const std::wstring* stored = key == CB_ERR ? nullptr : m_items.Text(key);
    if (stored == nullptr)
        return FALSE;
    text = *stored;
    return TRUE;
}

int CTsWComboBox::DeleteString(int index)
{
    // Read the key before deleting, because afterwards the index belongs to the next item.
    const int key = KeyAt(index);
    if (key != CB_ERR)
        m_items.EraseText(key);
    return static_cast<int>(SendMessage(CB_DELETESTRING, static_cast<WPARAM>(index)));
}

int CTsWComboBox::FindStringExact(int start, const std::wstring& text) const
{
    const int count = static_cast<int>(const_cast<CTsWComboBox*>(this)->SendMessage(CB_GETCOUNT));
    for (int step = 0; step < count; ++step) {
        // Starts after `start` and wraps, testing `start` itself last: with 4 items and start 1
        // the order is 2, 3, 0, 1. Start -1 searches from the top. The comparison is
        // case-sensitive.
        const int index = (start + 1 + step) % count;
        std::wstring item;
        if (GetLBText(index, item) && item == text)
            return index;
    }
    return CB_ERR;
}

int CTsWComboBox::SelectString(int start, const std::wstring& text)
{
    // Needs the whole text to match, unlike CB_SELECTSTRING, which accepts a prefix.
    const int index = FindStringExact(start, text);
    return index == CB_ERR ? CB_ERR : SetCurSel(index);
}

// Returning FALSE lets the reflected notification go on to the parent.
BOOL CTsWComboBox::OnSelChange()
{
    const int index = static_cast<int>(SendMessage(CB_GETCURSEL));
    if (index != CB_ERR)
        ShowInEdit(index);
    return FALSE;
}

// The list holds only keys and cannot match a typed character itself: the next item whose
// text begins with it is chosen, from the top again past the last, as in a list of texts.
void CTsWComboBox::OnChar(UINT character, UINT repeat, UINT flags)
{
    if (!IsDropDownList() || character < 0x20) {
        CTsComboBox::OnChar(character, repeat, flags);
        return;
    }
    const auto typed = std::towlower(static_cast<wint_t>(character));
    const int count = GetCount();
    const int current = GetCurSel();
    // The current item comes last: with 4 items and item 2 chosen the order is 3, 0, 1, 2. With no
    // choice, current is -1 and the first step gives 0.
    for (int step = 1; step <= count; ++step) {
        const int index = (current + step) % count;
        std::wstring text;
        if (!GetLBText(index, text) || text.empty() || std::towlower(static_cast<wint_t>(text[0])) != typed)
            continue;
        // The only match is already chosen, so nothing changes and the parent is not notified.
        if (index == current)
            return;
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the parent is told by hand, as after a choice by
        // the user.
        SetCurSel(index);
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetSafeHwnd()));
        return;
    }
}

void CTsWComboBox::DrawItemText(const DRAWITEMSTRUCT* item, CDC* dc)
{
    const std::wstring* text = m_items.Text(static_cast<int>(item->itemData));
    if (text == nullptr)
        return;
    RECT rect = item->rcItem;
    ::DrawTextW(dc->GetSafeHdc(), text->c_str(), -1, &rect, m_itemFormat);
}

void CTsWComboBox::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    LOGFONTW log{};
    HFONT font = GetFont();
    if (font == nullptr || ::GetObjectW(font, sizeof(log), &log) == 0)
        return;
    CDC* dc = GetDC();
    const int dpi = dc != nullptr ? ::GetDeviceCaps(dc->GetSafeHdc(), LOGPIXELSX) : 96;
    if (dc != nullptr)
        ReleaseDC(dc);
    // At 96 dpi a font height of -12 gives 96 * 12 / 72 = 16. The item only grows to this; a
    // larger height already set stays.
    const int height = dpi * std::abs(log.lfHeight) / 72;
    if (height >= 0 && static_cast<UINT>(height) > item->itemHeight)
        item->itemHeight = static_cast<UINT>(height);
}

int CTsWComboBox::CompareItem(LPCOMPAREITEMSTRUCT item)
{
    // The result is seen from the existing item: negative puts it before the text in m_adding.
    return m_items.Compare(static_cast<int>(item->itemData1), m_adding);
}
