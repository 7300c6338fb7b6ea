#pragma once
// A camera-add sub-page whose cameras the operator types in one by one in a popup (by address,
// by ONVIF URL): the add-to-list button, the hidden delete and group buttons, and queuing each
// entry once. The page's own popup and record come from the page.

#include "CamAddListPage.h"
#include "ui/dialog_template.h"

#include <span>
#include <string>

class CamAddTypedPage : public CamAddListPage {
public:
    BOOL OnInitDialog() override;

    // Runs the page's entry popup and queues what it gives.
    virtual void OnAddToList() = 0;

    // What the tests look at and work.
    CTsButtonST& AddButton() { return m_addToList; }
    // The control table of the typed-in pages: add-to-list button first.
    static std::span<const DialogItem> Items();

protected:
    CamAddTypedPage(UINT idd, CDlgNVRCameraAdd* owner, const Traits& traits);
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnAddToListClicked();
    afx_msg void OnDelete();
    DECLARE_MESSAGE_MAP()

    // Queues and lists a typed-in camera; false, with IDS_ADDCAM_SNEXIST at the add button, when
    // a camera with its key text (serial or URL) is queued already.
    bool QueueTyped(const NVRCameraRecord& record, const std::wstring& name, const std::wstring& second,
                    const std::wstring& third);

private:
    CTsButtonST m_delete;
    CTsButtonST m_addToList;
};
