#pragma once

#include "CDialogBase.h"

// The base of the pages embedded in another window: it paints the skin background, takes its
// place and size from its skin entry, and ignores Enter and Escape so that a key press never
// closes a page.
class CDialogChild : public CDialogBase {
public:
    CDialogChild(UINT resource_id, CWnd* parent);

    BOOL OnInitDialog() override;
    void PlaceBySkin();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    void DrawBackground(CDC* dc) override;
    // For pages that paint over the background.
    virtual void DrawExtra(CDC* dc);
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()
};
