#pragma once
// The configuration page of page type 7 (dialog 146): a camera's record policy (retention or
// cycle, audio, always continuous or event recording with its triggers, or the week schedule,
// and the event seconds of the extended form) and the start or stop of its recording, each
// written for the selected camera or for cameras ticked in the picker.

#include "CDialogChild.h"
#include "CExCheckBox.h"
#include "CExRadio.h"
#include "CNVRCommand.h"
#include "CNVRUpdateCameraListSink.h"
#include "CToolTipTreeCtrl.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "CTsWComboBox.h"
#include "NVRCommandSinks.h"
#include "RecordSchedule.h"

#include <cstdint>
#include <list>
#include <optional>
#include <string>

struct NVRRecordPolicy;

class CDlgNVRCameraRecordSet : public CDialogChild,
                               public CNVRSetActiveSink,
                               public CNVRCommandSink,
                               public CNVRUpdateCameraListSink {
public:
    enum { IDD = 146 };
    enum : int {
        kStart = 1042,
        kStop = 1043,
        kApplyControl = 1136,
        kApplyControlTo = 1135,
        kDays = 1015,
        kCycle = 1437,
        kAudio = 1025,
        kPre = 1452,
        kPost = 1453,
        kPreLabel = 1213,
        kPostLabel = 1214,
        kAlways = 1044,
        kNormal = 1045,
        kEvent = 1046,
        kZone1 = 1026,
        kZone2 = 1027,
        kZone3 = 1028,
        kDigitalInput = 1031,
        kSchedule = 1047,
        kScheduleButton = 1023,
        kApplyPolicy = 1134,
        kApplyPolicyTo = 1133,
        kNote = 1311,
        kTreeLabel = 1117,
        kTree = 1253,
        kDaysLabel = 1212,
    };
    static constexpr uint32_t kMaxRetentionDays = 100000;

    explicit CDlgNVRCameraRecordSet(CWnd* parent = nullptr);
    ~CDlgNVRCameraRecordSet() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void OnCommandReply() override;
    void OnUpdateCameraList(uint32_t flags) override;

    void SetPolicyForm(int form);
    int PolicyForm() const { return m_form; }
    uint32_t SelectedCamera() const { return m_cameraID; }
    const RecordSchedule& CurrentSchedule() const { return m_schedule; }
    CToolTipTreeCtrl& Tree() { return m_tree; }
    // A typed number of days as the edit holds it: digits only (blanks around them allowed).
    static std::optional<uint32_t> ReadDays(const std::wstring& text);

    // The buttons and boxes, as a click reaches them.
    afx_msg void OnStart();
    afx_msg void OnStop();
    afx_msg void OnAlways();
    afx_msg void OnNormal();
    afx_msg void OnEvent();
    afx_msg void OnScheduleRadio();
    afx_msg void OnCycle();
    afx_msg void OnScheduleButton();
    afx_msg void OnApplyPolicy();
    afx_msg void OnApplyPolicyTo();
    afx_msg void OnApplyControl();
    afx_msg void OnApplyControlTo();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void QueryPolicy();
    void ClearForm();
    void ShowPolicy(const NVRRecordPolicy& record);
    void ShowPolicyEx(int form, const NVRRecordPolicy& record);
    bool SendPolicy(const std::list<uint32_t>& cameras);
    bool SendRecordControl(const std::list<uint32_t>& cameras);
    // The ticked cameras of the picker, or nothing when it was cancelled or there is no NVR.
    std::optional<std::list<uint32_t>> PickCameras();
    void ApplyReply(const NVRLastReply& reply);
    void ApplyControlToModel(const NVRLastReply& reply);
    void UpdateApplyButtons();
    void EnableTriggers(bool enable);
    void CheckTriggers(bool check);
    void SelectSeconds(CTsWComboBox& combo, uint32_t seconds);
    bool Checked(const CButton& button) const;
    void Balloon(CWnd* at, const std::wstring& text);
    CWnd* ResultButton(bool control);

    uint32_t m_cameraID = 0;
    bool m_cameraSelected = false;
    uint16_t m_pendingControl = 0;
    uint16_t m_pendingPolicy = 0;
    int m_form = 0;
    bool m_applyTo = false;
    RecordSchedule m_schedule{};

    CExRadio m_start;
    CExRadio m_stop;
    CTsButtonST m_applyControl;
    CTsButtonST m_applyControlTo;
    CTsEditBase m_days;
    CExCheckBox m_cycle;
    CExCheckBox m_audio;
    CTsWComboBox m_pre;
    CTsWComboBox m_post;
    CTsStaticText m_preLabel;
    CTsStaticText m_postLabel;
    CExRadio m_always;
    CExRadio m_normal;
    CExRadio m_event;
    CExCheckBox m_zone1;
    CExCheckBox m_zone2;
    CExCheckBox m_zone3;
    CExCheckBox m_digitalInput;
    CExRadio m_scheduleRadio;
    CTsButtonST m_scheduleButton;
    CTsButtonST m_applyPolicy;
    CTsButtonST m_applyPolicyTo;
    CTsStaticText m_note;
    CTsStaticText m_treeLabel;
    CToolTipTreeCtrl m_tree;
    CTsStaticText m_daysLabel;
};
