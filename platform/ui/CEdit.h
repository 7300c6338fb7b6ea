#pragma once
// The standard edit control (single line): read-only (ES_READONLY), password (ES_PASSWORD) and
// digits-only (ES_NUMBER) styles, which also apply when changed later, a selection, and a length
// limit counted in UTF-16 units (30000 unless set). Notifies its parent with EN_CHANGE (also
// when the text is set), EN_SETFOCUS and EN_KILLFOCUS. Colours come from the parent's
// WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC while read-only or disabled).

#include "ui/CWnd.h"

class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // end -1: to the end of the text; start -1: no selection.
    void SetSel(int start, int end, BOOL no_scroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(LPCWSTR text, BOOL can_undo = FALSE);
    // 0: the largest limit.
    void LimitText(int limit = 0);
    void SetLimitText(UINT limit);
    UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL read_only = TRUE);
    // 0: the text shows as typed.
    void SetPasswordChar(wchar_t character);
};
