#pragma once

#include "ImageEx.h"

#include "ui/CDialog.h"

#include <memory>
#include <string>

// The borderless window that plays the wait picture over a screen rectangle while a long
// operation runs. Shown modally: the windows beneath take no input until Hide ends it. White is
// see-through in it.
class CWndWaiting : public CDialog {
public:
    static constexpr UINT IDD = 198;
    static constexpr COLORREF kKeyColour = 0xFFFFFF;

    static CWndWaiting& Instance();

    ~CWndWaiting() override;

    // Returns once the window is ended (Hide, or a later Show); at once when the picture file is
    // missing.
    void Show(const RECT& rect);
    void Hide();

    const ImageEx* GetAnimation() const { return m_animation.get(); }
    // RivozorSkin/wait.gif in the program folder.
    static std::wstring GetPicturePath();

protected:
    CWndWaiting();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange*) override {}
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);

    DECLARE_MESSAGE_MAP()

private:
    bool IsOpen() const;

    std::unique_ptr<ImageEx> m_animation;
    RECT m_rect{0, 0, 0, 0};
    HBRUSH m_keyBrush = nullptr;
};
