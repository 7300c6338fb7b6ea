/*
 * Joins user input and NVR callbacks in one child dialog page. Button, radio, combo and tree
 * events arrive through the message map, while activation, command replies, system information and
 * camera list changes arrive through the four sink bases. The two sides meet in the private state:
 * the chosen camera, one pending code each for address, switch and drawing, and the analysis
 * record with its received flag. A record counts as usable only while a camera is chosen and the
 * flag is set, which Drawable() tests.
 */
#pragma once
// The configuration page of page type 5 (dialog 202): for the camera chosen in the tree it
// switches the NVR's video analysis on or off, shows and sets the analysis server's address,
// and edits the camera's analysis drawing over the live picture of its video child before
// storing it in the NVR.

#include "CDialogChild.h"
#include "CDlgAnalyzeVideo.h"
#include "CExCheckBox.h"
#include "CExRadio.h"
#include "CNVRUpdateCameraListSink.h"
#include "CToolTipTreeCtrl.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "CTsWComboBox.h"
#include "NVRCommandSinks.h"
#include "nvrlink/AnalysisCodecs.h"

#include <cstdint>

// A forward declaration is enough here because the class only takes this type by reference; code
// that reads its fields needs the full definition.
struct NVRLastReply;

// CDialogChild has to stay the first base: MFC's message dispatch expects the window class to come
// first under multiple inheritance.
class CDlgNVRCameraPeopleSet : public CDialogChild,
                               public CNVRSetActiveSink,
                               public CNVRCommandSink,
                               public CNVRUpdateSystemInfoSink,
                               public CNVRUpdateCameraListSink {
public:
    enum { IDD = 202 };
    // The numbers do not follow the groups, so a numeric range must not stand for one group: 1457
    // to 1462 covers the people controls but also takes in kHotQuad, 1459.
    enum : int {
        kTree = 1253,
        kTreeLabel = 1117,
        kAnalysisOn = 1042,
        kAnalysisOff = 1043,
        kApplySwitch = 1136,
        kAddressLabel = 1469,
        kAddress = 1472,
        kApplyAddress = 1137,
        kTypeLabel = 1466,
        kType = 1467,
        kDrawOn = 1464,
        kDrawOff = 1465,
        kPeopleQuad = 1457,
        kPeopleScale = 1460,
        kPeopleDirection = 1458,
        kPeopleLines = 1461,
        kPeopleElement = 1462,
        kHotQuad = 1459,
        kHotScale = 1463,
        kHotElement = 1474,
        kFaceScale = 1470,
        kFaceElement = 1475,
        kInvadeLines = 1468,
        kInvadeRegions = 1473,
        kInvadeScale = 1471,
        kInvadeLineElement = 1476,
        kInvadeRegionElement = 1477,
        kLostQuad = 1478,
        kLostElement = 1479,
        kClear = 1154,
        kUndo = 1155,
        kApplyDrawing = 1134,
    };

    explicit CDlgNVRCameraPeopleSet(CWnd* parent = nullptr);
    ~CDlgNVRCameraPeopleSet() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void OnCommandReply() override;
    void OnUpdateSystemInfo() override;
    void OnUpdateCameraList(uint32_t flags) override;

    // Zero means that no camera is chosen, so callers have to test for it before using the number.
    uint32_t SelectedCamera() const { return m_camera; }
    bool RecordReceived() const { return m_received; }
    CToolTipTreeCtrl& Tree() { return m_tree; }
    CDlgAnalyzeVideo& Video() { return m_video; }

    afx_msg void OnApplyAddress();
    afx_msg void OnApplySwitch();
    afx_msg void OnApplyDrawing();
    afx_msg void OnClear();
    afx_msg void OnUndo();
    afx_msg void OnAnalysisOn();
    afx_msg void OnAnalysisOff();
    afx_msg void OnDrawOn();
    afx_msg void OnDrawOff();
    afx_msg void OnInvadeLines();
    afx_msg void OnInvadeRegions();
    afx_msg void OnShowFlagChanged();
    afx_msg void OnTypeChanged();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    // The macro leaves the access level at protected, so the private label after it is needed to
    // hide the helpers and fields.
    DECLARE_MESSAGE_MAP()

private:
    void ResetSelection();
    void ShowNewSelection();
    void TakeTreeSelection();
    void SelectCamera(uint32_t camera);
    void ForgetRecord();
    void RefreshVideo();
    void RefreshTreeLabel();
    void QueryAddress();
    void QueryDrawing();
    void FillTypeBox(uint8_t record_type);
    uint32_t SelectedKind() const;
    void LoadRecordIntoVideo();
    void UpdateAddressControls();
    void UpdateSwitchRadios();
    void UpdateDrawingControls(bool reset);
    void ShowKindControls();
    void UpdateShowFlags();
    void ApplyAddressReply(const NVRLastReply& reply);
    void ApplySwitchReply(const NVRLastReply& reply);
    void ApplyStoreReply(const NVRLastReply& reply);
    void ApplyDrawingReply(const NVRLastReply& reply);
    // Both tests matter: with camera 3 chosen and m_received still false the result is false, and
    // a record without a camera gives false too.
    bool Drawable() const { return m_camera != 0 && m_received; }
    void Balloon(CWnd* at, const std::wstring& text);
    // The reply's decoded body when it is the awaited code; otherwise null, and a balloon says
    // why: another code at `wrongCodeAt`, an unreadable body at `unreadableAt`.
    template <class Body>
    const Body* AwaitedReply(const NVRLastReply& reply, uint16_t code, CWnd* wrongCodeAt, CWnd* unreadableAt);

    uint32_t m_camera = 0;
    uint16_t m_pendingAddress = 0;
    uint16_t m_pendingSwitch = 0;
    uint16_t m_pendingDrawing = 0;
    bool m_received = false;
    // Zero is also the starting value, so only m_received tells whether this came from a record.
    uint8_t m_recordType = 0;
    // The empty braces value-initialise the record, so it holds no indeterminate values before a
    // reply fills it.
    AnalyzeDrawRecord m_record{};

    CDlgAnalyzeVideo m_video;

    CToolTipTreeCtrl m_tree;
    CTsStaticText m_treeLabel;
    CExRadio m_analysisOn;
    CExRadio m_analysisOff;
    CTsButtonST m_applySwitch;
    CTsStaticText m_addressLabel;
    CTsEditBase m_address;
    CTsButtonST m_applyAddress;
    CTsStaticText m_typeLabel;
    CTsWComboBox m_type;
    CExRadio m_drawOn;
    CExRadio m_drawOff;
    CExCheckBox m_peopleQuad;
    CExCheckBox m_peopleScale;
    CExCheckBox m_peopleDirection;
    CExCheckBox m_peopleLines;
    CTsWComboBox m_peopleElement;
    CExCheckBox m_hotQuad;
    CExCheckBox m_hotScale;
    CTsWComboBox m_hotElement;
    CExCheckBox m_faceScale;
    CTsWComboBox m_faceElement;
    CExRadio m_invadeLines;
    CExRadio m_invadeRegions;
    CExCheckBox m_invadeScale;
    CTsWComboBox m_invadeLineElement;
    CTsWComboBox m_invadeRegionElement;
    CExCheckBox m_lostQuad;
    CTsWComboBox m_lostElement;
    CTsButtonST m_clear;
    CTsButtonST m_undo;
    CTsButtonST m_applyDrawing;
};
