#pragma once

#include "CDialogPopup.h"
#include "CTsButtonST.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The program's skinned message box: a title, a word-wrapped message, OK, an optional Cancel
// and a close button. It widens itself until the text fits its text area or the box reaches
// the work area's width, stretching its skin background around the text area. A message that
// lists things is shown in whole lines, as many as the box holds at its widest, the last line
// counting the ones left out; its closing, what to do, follows whole, the box growing down to
// hold it within the work area. Without a skin the box keeps its title and its buttons' words.
// Its text and its title are drawn as they are written: no "&" marks a letter.
class CDlgMessageBox : public CDialogPopup {
public:
    static constexpr UINT IDD = 167;
    static constexpr int kTextArea = 1250;
    static constexpr int kClose = 1105;

    // buttons 0: OK only; anything else: OK and Cancel.
    CDlgMessageBox(const std::wstring& text, const std::wstring& title, int buttons, CWnd* parent);
    // lines: a head and the list;
    // more(n): the line saying that n lines were left out; closing: the last lines, shown
    // whole whatever is left out (none where empty).
    CDlgMessageBox(std::vector<std::wstring> lines, std::function<std::wstring(size_t)> more,
                   const std::wstring& title, int buttons, CWnd* parent, std::wstring closing = {});

    BOOL OnInitDialog() override;
    // What the box says, as it draws it.
    const std::wstring& GetMessageText() const { return m_text; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void DrawBackground(CDC* dc) override;
    void DrawExtra(CDC* dc) override;
    afx_msg void OnClose();

    DECLARE_MESSAGE_MAP()

private:
    void FitLines();
    // Taller by extra pixels, the text area with it, the buttons as far down.
    void GrowDown(int extra);
    void FitText();
    void RelayoutAfterWiden(int new_client_width);
    RECT ItemRect(int id) const;
    RECT WorkArea() const;

    std::wstring m_text;
    std::wstring m_title;
    int m_buttons;
    std::vector<std::wstring> m_lines;
    std::function<std::wstring(size_t)> m_more;
    std::wstring m_closing;
    RECT m_initialClient{0, 0, 0, 0};
    RECT m_margins{0, 0, 0, 0};  // left, top, right, bottom distances of the text area
    RECT m_initialClose{0, 0, 0, 0};
    RECT m_initialTitle{0, 0, 0, 0};
    RECT m_initialOk{0, 0, 0, 0};
    RECT m_initialCancel{0, 0, 0, 0};
    CTsButtonST m_ok;
    CTsButtonST m_cancel;
    CTsButtonST m_close;
};

// Runs the message box modally; a parent handle that is not a window gives an unowned box.
int ShowMessageBox(HWND parent, const std::wstring& text, const std::wstring& title, int buttons);
// Titled with the product name.
int ShowTextMessage(HWND parent, const std::wstring& text, int buttons);
// A list, titled with the product name, and its closing line.
int ShowLinesMessage(HWND parent, const std::vector<std::wstring>& lines,
                     const std::function<std::wstring(size_t)>& more, int buttons, const std::wstring& closing = {});
