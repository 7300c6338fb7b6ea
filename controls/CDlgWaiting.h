#pragma once

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"

#include <cstdint>
#include <string>

// The modeless box shown while a long operation runs; its Cancel button only records the wish
// to stop (wait state 3) for the code that polls the state. At most one exists; the functions
// below make and end it. UI thread only.
class CDlgWaiting : public CDialogPopup {
public:
    static constexpr UINT IDD = 179;
    enum : int { kMessage = 1304, kLabel = 1305, kCancel = 1222 };

    CDlgWaiting(const std::wstring& title, const std::wstring& message, CWnd* parent);

    BOOL OnInitDialog() override;
    const std::wstring& GetMessageText() const { return m_message; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    void DrawExtra(CDC*) override {}
    // A box whose window goes with its owner, without CloseWaitingBox, is forgotten and freed.
    void PostNcDestroy() override;
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()

private:
    CTsStaticText m_label;
    CTsStaticText m_messageCtrl;
    CTsButtonST m_cancel;
    std::wstring m_message;
    std::wstring m_title;
};

// Nothing when a box exists already or the parent has no window.
void ShowWaitingBox(const std::wstring& title, const std::wstring& message, CWnd* parent);
// Ends the box and resets the state to 0; nothing without a box.
void CloseWaitingBox();
// 0 no box, 1 shown, 3 Cancel pressed; other values are the polling code's own.
std::uint8_t GetWaitingState();
void SetWaitingState(std::uint8_t state);
// The box now shown; null when there is none.
CDlgWaiting* GetWaitingBox();
