#pragma once

#include "CDialogBase.h"

#include <cstdint>
#include <vector>

// The base of every window of its own: a title drawn over the skin in white and handed to the
// window system, dragging by the band at the top, window regions with rounded corners, a black
// frame, and the process-wide list of the popups now running modally (innermost last).
class CDialogPopup : public CDialogBase {
public:
    CDialogPopup(UINT resource_id, CWnd* parent);
    ~CDialogPopup() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    void LoadSkinTitle();
    void LoadSkinBackground();
    void SetTitleRect(const RECT& rect);
    void SetTitle(const std::wstring& text);
    void SetTitleFont(CFont* font);
    void SetCaptionRegion();
    // type 0: all corners rounded; 1: the top ones; 2: the bottom ones.
    void SetRoundRegion(int corner_w, int corner_h, int type);

    const RECT& GetTitleRect() const { return m_titleRect; }
    const RECT& GetCaptionRect() const { return m_captionRect; }
    const std::wstring& GetTitle() const { return m_title; }

    static std::size_t GetModalCount();
    static CDialogPopup* GetModalAt(std::uint32_t ulIndex);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void DrawBackground(CDC* dc) override;
    virtual BOOL HitTestCaption(int x, int y);
    virtual void DrawTitle(CDC* dc);
    virtual void DrawExtra(CDC* dc);

    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnNcPaint();

    DECLARE_MESSAGE_MAP()

private:
    void ApplyRegion(int corner_w, int corner_h, int type);
    // The title drawn becomes the window's text, the title the window system shows.
    void ShowTitleToWindowSystem();

    RECT m_titleRect{0, 0, 0, 0};
    RECT m_captionRect{0, 0, 0, 0};
    std::wstring m_title;
    CFont* m_titleFont;

    static std::vector<CDialogPopup*> m_doModalList;
};
