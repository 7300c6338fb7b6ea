#pragma once
// The camera child (dialog 139) of the group and camera tree page: shows one camera of the
// active NVR by its kind and the NVR's camera feature level, and changes, refreshes, moves or
// deletes cameras. A change is sent with only the fields that differ from the model; each
// confirmed change goes into the camera model.

#include "CDialogChild.h"
#include "CExCheckBox.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "CTsWComboBox.h"
#include "GroupWrites.h"
#include "NVRCameraRecord.h"
#include "NVRCommandSinks.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct ModifyCameraRequest;

class CDlgNVRCameraModify : public CDialogChild, public CNVRCommandSink {
public:
    enum { IDD = 139 };
    // The ids selected in the owner's tree, in tree order.
    using SelectedIds = std::function<std::vector<uint32_t>()>;
    CDlgNVRCameraModify(SelectedIds selectedIds, CWnd* parent = nullptr);
    ~CDlgNVRCameraModify() override;

    BOOL OnInitDialog() override;
    void OnCommandReply() override;

    void ShowCamera(uint32_t cameraID);
    void DeleteSelected(bool clearGroup);
    void MoveSelected();

    void OnModify();
    void OnDelete() { DeleteSelected(false); }
    void OnPickGroup();
    void OnMove();

    // What the tests look at and work.
    CTsEditBase& Edit(int id) { return m_edits.at(id); }
    CTsButtonST& Button(int id) { return m_buttons.at(id); }
    CTsStaticText& Label(int id) { return m_labels.at(id); }
    CTsWComboBox& KindCombo() { return m_kind; }
    CExCheckBox& OnvifTypeBox() { return m_onvifType; }
    uint8_t LayoutMode() const { return m_layoutMode; }
    uint32_t ShownCamera() const { return m_shownCamera; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnKindChange();
    afx_msg void OnEditRtmpAddress(UINT id);
    afx_msg void OnRefreshButton(UINT id);
    afx_msg void OnPasswordFocus(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void InitControls();
    void ClearFields();
    void UpdateKindFields();
    void SetLayoutMode(uint8_t mode);
    void ShowCapacity();
    uint8_t GetSelectedKind() const;
    void ShowControls(std::initializer_list<int> ids, bool show);
    // The forwarding address of a server (0 or 1) and its stream (1 or 2) from m_rtmp, in its
    // read-only field.
    void ShowRtmpAddress(int server, int stream);

    // The request's fields of a modify, by kind; false when a refusal was shown (or, for an empty
    // URL, nothing at all).
    bool FillAddressFields(const NVRCameraRecord& record, ModifyCameraRequest& request);
    bool FillOnvifFields(const NVRCameraRecord& record, bool withUrl, ModifyCameraRequest& request,
                         std::array<std::string, 3>& texts);
    bool FillRtmpFields(const NVRCameraRecord& record, ModifyCameraRequest& request);
    // The selected cameras, or empty (with a balloon at the button) when one left the model.
    std::vector<uint32_t> SelectedCameras(CTsButtonST& at);
    void SendWrite(uint16_t command, const void* request, CTsButtonST& at);
    void ApplyReply(const NVRLastReply& reply, uint32_t result);

    SelectedIds m_selectedIds;
    std::map<int, CTsStaticText> m_labels;
    std::map<int, CTsEditBase> m_edits;
    std::map<int, CTsButtonST> m_buttons;
    CTsWComboBox m_kind;
    CTsWComboBox m_server;
    CExCheckBox m_onvifType;

    PendingWrites m_pending;
    std::array<uint16_t, 4> m_refresh{};
    uint32_t m_shownCamera = 0;
    uint32_t m_targetGroup = 0;
    uint8_t m_layoutMode = 0;
    // Server 1, its stream 1 and stream 2, server 2, its stream 1 and stream 2 (UTF-8).
    std::array<std::string, 6> m_rtmp;
};
