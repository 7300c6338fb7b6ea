#pragma once

#include "CSkinPicture.h"
#include "CTsWTipCtrl.h"
#include "SkinnedControls.h"
#include "SliderModel.h"

#include "ui/CStatic.h"

#include <string>

// A slider drawn from pictures on a static: the background (the dialog's under it, a channel
// picture, or the window colour), a thumb placed by the position, mouse and keys, and a
// tooltip showing the position. It tells its parent of changes with four private messages.
class CTsSliderCtrl : public CStatic, public vudo::ITsSliderCtrl {
public:
    static constexpr UINT kPosChanged = 0x811E;
    static constexpr UINT kDragEnded = 0x811F;
    static constexpr UINT kClickMoved = 0x8120;
    static constexpr UINT kKeyReleased = 0x8121;

    void SetBackground(HBITMAP bitmap) override;
    void SetThumbPicture(HBITMAP bitmap, int columns, int rows) override;
    void SetParentBackground(HBITMAP bitmap, CWnd* owner) override;
    int GetPos() const { return m_model.Pos(); }
    void SetPos(int pos);
    void SetRange(int min, int max, BOOL erase);
    void EnableWindow(BOOL enable);
    RECT GetThumbRect() const;

    BOOL PreTranslateMessage(MSG* message) override;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* old_window);
    afx_msg void OnKillFocus(CWnd* new_window);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);

    DECLARE_MESSAGE_MAP()

private:
    void Send(UINT code);
    void RefreshTooltip();
    int PositionAt(int x) const;

    std::wstring m_tipText;
    CTsWTipCtrl m_tooltip;
    CSkinPicture m_channel;
    CSkinPicture m_thumb;
    CSkinPicture m_parentBackground;
    CWnd* m_bkOwner = nullptr;
    int m_thumbColumns = 1;
    int m_thumbRows = 1;
    SliderModel m_model;
    bool m_changedByClick = false;
};
