#pragma once
// What the camera-add sub-pages with a list of cameras to add share: the list with the target
// group's label and button, the hub's broadcasts, each row sent as an add or a move, and the NVR's
// replies to those. A page names what its kind of camera makes different.

#include "CDialogChild.h"
#include "CListCtrlEx.h"
#include "CPrepareCameraList.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"
#include "CamAddColumns.h"
#include "CamAddPendingIds.h"
#include "CamAddRecords.h"
#include "CNVRCommand.h"
#include "NVRCommandSinks.h"
#include "ui/dialog_template.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CDlgNVRCameraAdd;
struct GetDynCamListReply;

class CamAddListPage : public CDialogChild,
                       public CNVRCamAddActiveSink,
                       public CNVRCamAddNumActiveSink,
                       public CNVRCommandSink {
public:
    enum : int { kColumnIndex = 0, kColumnName = 1, kColumnOldGroup = 4 };
    ~CamAddListPage() override;

    BOOL OnInitDialog() override;
    void OnCamAddActive() override;
    void OnCamAddNumActive() override;
    void OnCommandReply() override;

    void AddRows(const std::vector<int>& rows);
    int FindRowByKey(uint32_t key) const;

    // What the tests look at and work.
    CListCtrlEx& List() { return m_list; }
    CTsButtonST& GroupButton() { return m_groupButton; }
    // The control table of the pages that list what the NVR found: re-fetch button first.
    static std::span<const DialogItem> ListingItems();

protected:
    struct Traits {
        int subPage;  // the hub's camera-add page id of the page
        uint8_t kind;  // of the cameras the page lists and adds
        CamAddKey key;
        std::span<const CamAddColumn> columns;  // five: number, name, two of the page's, old group
        bool confirmsAdd;  // a successful add is shown at the list
        bool confirmsMove;  // a successful move is shown at the list
        bool reportsRefusedMove;
        bool reportsBadReplies = true;  // a wrong or unreadable reply to an add or move is shown
        // A moved camera's row is the one whose queued camera has the moved id; otherwise it is
        // found by the key text of the model's camera of that id.
        bool movesById = false;
    };
    CamAddListPage(UINT idd, CDlgNVRCameraAdd* owner, const Traits& traits);
    void DoDataExchange(CDataExchange* dx) override;

    // Before a row is sent, add or move: false skips the row. The record is the row's copy.
    virtual bool ReadyToSend(NVRCameraRecord& record);
    // Before a camera new to the NVR is added: false skips the row.
    virtual bool ReadyToAdd(NVRCameraRecord& record);
    // The reset broadcast (entering the camera-add page): rows, queue and awaited replies go.
    virtual void OnReset();
    // The page became the shown sub-page.
    virtual void OnShown();
    // One segment of a listing the page asked for, answered with result 0. Pages that never
    // ask for a listing never get one.
    virtual void ListCameras(const GetDynCamListReply& list);
    // The add request of a queued camera, but for its kind and group; its texts point into the
    // record, which outlives the send.
    virtual AddCameraRequest AddRequest(const NVRCameraRecord& record) const;
    // The model's record of a camera the NVR added, and the queue key of its row.
    virtual NVRCameraRecord AddedCamera(const AddCameraRequest& request, const AddCameraReply& reply) const;
    virtual uint32_t AddedCameraKey(const NVRCameraRecord& added) const;
    // A reply re-grouped rows of the list.
    virtual void RowsRegrouped();
    // The hidden target-group button: the group picked becomes the target group.
    afx_msg void OnGroupButton();
    DECLARE_MESSAGE_MAP()

    // Lists anew: empties queue and list and asks the NVR for the cameras of the page's kind.
    void SendListing();
    // Appends a row for a queued camera, numbered, coloured by its old group.
    int InsertRow(uint32_t key, const std::wstring& name, const std::wstring& second, const std::wstring& third,
                  const std::string& keyText);
    // The record's serial or URL, whichever the page's cameras are known by.
    const std::string& KeyText(const NVRCameraRecord& record) const { return KeyTextOf(record, m_traits.key); }
    // The queue key of the camera whose key text (serial or URL) this is; 0 for none.
    uint32_t QueueKeyOf(const std::string& keyText) const;
    // Whether the NVR has the camera of that key text: its list says, not its group's name.
    bool IsOnNvr(const std::string& keyText) const;
    // The name of the NVR group holding the camera of that key text; IDS_NONE's text for none.
    std::wstring OldGroupText(const std::string& keyText) const;
    void Balloon(const std::wstring& text);

    CDlgNVRCameraAdd* m_owner;
    CPrepareCameraList m_queue;
    CListCtrlEx m_list;

private:
    void ListReply(const NVRLastReply& reply);
    void AddReply(const NVRLastReply& reply);
    void MoveReply(const NVRLastReply& reply);
    void ShowOldGroup(int row, const std::string& keyText);
    int MovedRow(uint32_t cameraId, const std::string& keyText) const;

    Traits m_traits;
    CamAddPendingIds m_pending;
    CTsStaticText m_groupLabel;
    CTsButtonST m_groupButton;
};
