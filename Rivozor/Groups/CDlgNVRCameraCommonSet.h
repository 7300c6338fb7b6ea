#pragma once
// The configuration page of page type 4 (dialog 145): the picture quality of one camera of the
// active NVR. A camera picked in the tree is read from the NVR and shown as three streams
// (media server, mobile, recording: resolution, frame rate, bit rate), time sync and fixed TCP;
// apply writes them to that camera, apply-to to the cameras ticked in the camera picker, and the
// camera is read back. The page object also serves page type 6, for which it stays hidden.

#include "CDialogChild.h"
#include "CExCheckBox.h"
#include "CExRadio.h"
#include "CNVRUpdateCameraListSink.h"
#include "CToolTipTreeCtrl.h"
#include "CTsButtonST.h"
#include "CTsSliderCtrl.h"
#include "CTsStaticText.h"
#include "CTsWComboBox.h"
#include "NVRCommandSinks.h"

#include <cstdint>
#include <list>
#include <string>

struct CameraCfgEntry;
struct NVRLastReply;

class CDlgNVRCameraCommonSet : public CDialogChild,
                               public CNVRSetActiveSink,
                               public CNVRCommandSink,
                               public CNVRUpdateCameraListSink,
                               public CNVRUpdateSystemInfoSink {
public:
    enum { IDD = 145 };
    explicit CDlgNVRCameraCommonSet(CWnd* parent = nullptr);
    ~CDlgNVRCameraCommonSet() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void OnCommandReply() override;
    void OnUpdateCameraList(uint32_t flags) override;
    void OnUpdateSystemInfo() override;

    void OnApply();
    void OnApplyTo();

    // One stream's controls.
    struct Stream {
        CTsWComboBox resolution;
        CTsWComboBox frameRate;
        CTsSliderCtrl bitRate;
    };
    // What the tests look at and work.
    Stream& ServerStream() { return m_server; }
    Stream& MobileStream() { return m_mobile; }
    Stream& RecordStream() { return m_record; }
    CExRadio& SourceRadio(int source) { return m_sources[source]; }
    CExCheckBox& TimeSyncBox() { return m_timeSync; }
    CExCheckBox& FixedTcpBox() { return m_fixedTcp; }
    CTsButtonST& ApplyButton() { return m_apply; }
    CTsButtonST& ApplyToButton() { return m_applyTo; }
    CToolTipTreeCtrl& Tree() { return m_tree; }
    int SourceLayout() const { return m_sourceLayout; }
    uint32_t SelectedCamera() const { return m_cameraID; }
    bool Loaded() const { return m_loaded; }
    // The largest bit rate a slider offers.
    int SliderTop() const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnRecordChoice();
    afx_msg void OnServerChoice();
    afx_msg void OnMobileChoice();
    afx_msg void OnSourceClicked(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    enum class Kind { Record, Server, Mobile };

    void InitControls();
    void ResetState();
    void SelectCamera(uint32_t cameraID);
    void QueryCameraCfg();
    void RefreshControls(int sourceNibble);
    void FillStream(Stream& stream, uint32_t streamWord);
    void EnableStream(Stream& stream, bool lists);
    void SetSourceLayout(int layout);
    void ShowRecord(const CameraCfgEntry& entry);
    void ShowSetting(Stream& stream, uint32_t param, uint32_t streamWord);
    void ShowSource(uint8_t source);
    uint32_t ReadParam(const Stream& stream) const;
    uint8_t ReadSource() const;
    uint32_t Recommend(Kind kind, uint32_t param) const;
    void OnChoice(Kind kind);
    bool HasChanges() const;
    bool IsValidSetting(const Stream& stream, uint32_t param) const;
    void SendCameraCfg(std::list<uint32_t> cameraIDs, uint16_t button);
    void ApplyReply(const NVRLastReply& reply);
    CWnd* ResultButton();
    uint32_t Blank() const;

    CExRadio m_sources[3];  // 1465, 1466, 1467: sources 0, 1, 2
    CTsStaticText m_note;
    CTsStaticText m_hiddenNote;
    CExCheckBox m_fixedTcp;
    CTsStaticText m_recordCaption;
    CToolTipTreeCtrl m_tree;
    CTsStaticText m_treeCaption;
    CTsButtonST m_applyTo;
    CTsButtonST m_apply;
    CExCheckBox m_timeSync;
    CTsStaticText m_mobileLabels[3];  // BPS, RES, FPS
    CTsStaticText m_mobileCaption;
    CTsStaticText m_serverLabels[3];  // BPS, RES, FPS
    CTsStaticText m_serverCaption;
    CTsStaticText m_recordLabels[3];  // RES, FPS, BPS
    Stream m_server;
    Stream m_mobile;
    Stream m_record;

    uint16_t m_pending = 0;
    uint16_t m_applyButton = 0;
    int m_sourceLayout = 0;
    int m_ceiling = 2000;  // 1000 x the NVR's bit-rate ceiling word
    bool m_loaded = false;
    uint32_t m_cameraID = 0;
    std::string m_serial;
    bool m_onvif = false;
    uint32_t m_recordParam = 0;
    uint32_t m_serverParam = 0;
    uint32_t m_mobileParam = 0;
    uint8_t m_source = 0;
    bool m_timeSyncOn = false;
    bool m_fixedTcpOn = false;
    bool m_streamFlag = false;
    uint32_t m_streamMode = 0;
    uint32_t m_resolutionWord = 0;
    uint32_t m_mainWord = 0;
    uint32_t m_subWord = 0;
};
