#pragma once

#include "CDialogPopup.h"
#include "CExCheckBox.h"
#include "CExRadio.h"
#include "CGalleryGrid.h"
#include "CSkinButton.h"
#include "CSuperStaticView.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsHyperLink.h"
#include "CTsSliderCtrl.h"
#include "CTsStaticText.h"
#include "CTsWComboBox.h"

// A skinned popup that shows one of each control, skinned from the gallery's layout: for a
// person to look at the skin, and for the tests to photograph.
class CGalleryPopup : public CDialogPopup {
public:
    static constexpr UINT IDD = 9000;

    explicit CGalleryPopup(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnMessage();
    afx_msg void OnBalloon();
    afx_msg void OnCloseButton();
    afx_msg void OnLink();

    DECLARE_MESSAGE_MAP()

private:
    CTsButtonST m_close;
    CTsButtonST m_message;
    CTsButtonST m_disabled;
    CExCheckBox m_check;
    CExCheckBox m_checked;
    CExRadio m_radio;
    CExRadio m_chosen;
    CTsStaticText m_label;
    CTsEditBase m_edit;
    CTsWComboBox m_combo;
    CTsSliderCtrl m_slider;
    CSuperStaticView m_links;
    CGalleryGrid m_grid;
    CSkinButton m_pictureButton;
    CTsHyperLink m_hyperlink;
};
