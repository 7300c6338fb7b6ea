#pragma once
// The schedule popup (dialog 147): the week schedule grid of one camera with the value to paint
// (continuous, event recording with its triggers, or none). The caller fills the schedule before
// DoModal and reads it back only after IDOK.

#include "CDialogPopup.h"
#include "CExCheckBox.h"
#include "CExRadio.h"
#include "CNVRScheduleCtrl.h"
#include "CTsButtonST.h"
#include "RecordSchedule.h"

#include <cstdint>

class CDlgNVRCameraRecordSchedule : public CDialogPopup {
public:
    enum { IDD = 147 };
    enum : int {
        kClose = 1105,
        kOk = 1221,
        kCancel = 1222,
        kGrid = 1223,
        kZone1 = 1026,
        kZone2 = 1027,
        kZone3 = 1028,
        kDigitalInput = 1031,
        kNormal = 1045,
        kEvent = 1046,
        kNone = 1047,
    };

    explicit CDlgNVRCameraRecordSchedule(CWnd* parent);
    ~CDlgNVRCameraRecordSchedule() override;

    // An ONVIF camera (kind 16 or 32) gets no event recording. A camera the camera model does
    // not hold counts as no camera: nothing is locked.
    void SetCamera(uint32_t cameraID);
    bool IsEventLocked() const { return m_eventLock; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CNVRScheduleCtrl& Grid() { return m_grid; }

    RecordSchedule m_schedule{};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnNormal();
    afx_msg void OnEvent();
    afx_msg void OnNone();
    DECLARE_MESSAGE_MAP()

private:
    void SetRadios(int chosen);
    void EnableTriggers(bool enable);

    bool m_eventLock = false;
    CTsButtonST m_close;
    CTsButtonST m_ok;
    CTsButtonST m_cancel;
    CNVRScheduleCtrl m_grid;
    CExCheckBox m_zone1;
    CExCheckBox m_zone2;
    CExCheckBox m_zone3;
    CExCheckBox m_digitalInput;
    CExRadio m_normal;
    CExRadio m_event;
    CExRadio m_none;
};
