#pragma once
// Sub-page 4 of the camera-add page (dialog 142), for cameras that register themselves with the
// NVR. The NVR offers no request for them, so the page only has its layout: it is never shown,
// hears none of the hub's events and sends nothing.

#include "CDialogChild.h"
#include "CListCtrlEx.h"
#include "CTsButtonST.h"

class CDlgNVRCameraAddRegister : public CDialogChild {
public:
    enum { IDD = 142 };
    explicit CDlgNVRCameraAddRegister(CWnd* parent);

    BOOL OnInitDialog() override;

    // What the tests look at.
    CListCtrlEx& List() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    CTsButtonST m_refetch;
    CListCtrlEx m_list;
};
