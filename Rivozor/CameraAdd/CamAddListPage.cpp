/*
 * Takes a camera-add sub-page from the listing request through its rows to the add and move
 * replies. SendListing empties the page and asks the NVR; the reply goes to ListCameras, where a
 * derived page queues records and inserts rows that carry their keys. When the hub announces an
 * add, AddRows sends an add for a camera the NVR lacks and a move for one it has. The ids of sent
 * requests wait in m_pending, by which OnCommandReply knows this page's replies before it updates
 * the model, the queue and the row.
 */
#include "CamAddListPage.h"

#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRMoveToGroup.h"
#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CamAddRows.h"
#include "CameraCodecs.h"
#include "CameraConfigCodecs.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "TLib/CodePages.h"
#include "textkeys/LangKeys.h"

namespace {

enum : int {
    kRefetch = 1289,
    kList = 1159,
    kGroupLabel = 1279,
    kGroupButton = 1150,
};

const DialogItem kListingItems[] = {
    {kRefetch, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {0, 0, 135, 26}},
    {kGroupLabel, WC_STATICW, SS_LEFT, {100, 2, 200, 24}, true},
    {kGroupButton, WC_BUTTONW, BS_PUSHBUTTON, {205, 2, 370, 22}, true},
    {kList, WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, {0, 32, 559, 316}},
};

constexpr COLORREF kNewRow = 0x404080;
constexpr COLORREF kOnNvrRow = 0xC0C0C0;

// The camera model's text lookups take a field number: 1 searches by URL, 0 by serial.
int FieldOf(CamAddKey key) { return key == CamAddKey::Url ? 1 : 0; }

// A camera without URL is none of the NVR's: an empty URL would match any camera added by
// address or serial.
bool NoneOnNvr(CamAddKey key, const std::string& keyText) { return key == CamAddKey::Url && keyText.empty(); }

}  // namespace

BEGIN_MESSAGE_MAP(CamAddListPage, CDialogChild)
    ON_BN_CLICKED(kGroupButton, &CamAddListPage::OnGroupButton)
END_MESSAGE_MAP()

std::span<const DialogItem> CamAddListPage::ListingItems() { return kListingItems; }

CamAddListPage::CamAddListPage(UINT idd, CDlgNVRCameraAdd* owner, const Traits& traits)
    : CDialogChild(idd, owner), m_owner(owner), m_traits(traits)
{
    // The page listens from construction on, when its window does not exist yet, so each handler
    // checks IsValidWindow first.
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRCamAddActiveSink>(this);
    hub.Advise<CNVRCamAddNumActiveSink>(this);
    hub.Advise<CNVRCommandSink>(this);
}

CamAddListPage::~CamAddListPage()
{
    // The hub was given pointers to this object, so each sink has to be taken off before the
    // object goes.
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRCamAddActiveSink>(this);
    hub.Unadvise<CNVRCamAddNumActiveSink>(this);
    hub.Unadvise<CNVRCommandSink>(this);
}

void CamAddListPage::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kList, m_list);
    DDX_Control(dx, kGroupLabel, m_groupLabel);
    DDX_Control(dx, kGroupButton, m_groupButton);
}

BOOL CamAddListPage::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinGenericCtrl(&m_list);
    SkinStatic(&m_groupLabel);
    SkinButton(&m_groupButton, 3, 1);
    SetUpCamAddList(m_list, m_traits.columns);
    return TRUE;
}

void CamAddListPage::Balloon(const std::wstring& text) { ShowCtrlBalloon(&m_list, text, true, 0); }

bool CamAddListPage::ReadyToSend(NVRCameraRecord&) { return true; }

bool CamAddListPage::ReadyToAdd(NVRCameraRecord&) { return true; }

void CamAddListPage::OnShown() {}

void CamAddListPage::ListCameras(const GetDynCamListReply&) {}

void CamAddListPage::RowsRegrouped() {}

void CamAddListPage::OnGroupButton()
{
    CDlgNVRMoveToGroup picker(0, 0, nullptr);
    // The active NVR is checked after the popup, since it may have gone while the popup was open.
    if (picker.DoModal() == IDOK && CNVRCommand::Instance().ActiveNVR != nullptr)
        m_owner->SelectGroupInTree(picker.GetChosenGroup());
}

void CamAddListPage::OnReset()
{
    m_queue.Clear();
    m_list.DeleteAllItems();
    // Replies still under way then match no pending id, so they cannot put rows back into the
    // emptied page.
    m_pending.Clear();
}

void CamAddListPage::OnCamAddActive()
{
    if (!IsValidWindow(this))
        return;
    // Every sub-page gets the same event and compares the hub's page number with its own: the
    // match shows itself, the others hide. The reset number makes each of them drop its cameras.
    const int page = CNVRCommand::Instance().CamAddPage;
    ShowWindow(page == m_traits.subPage ? SW_SHOW : SW_HIDE);
    if (page == CDlgNVRCameraAdd::kSubPageReset) {
        OnReset();
    } else if (page == m_traits.subPage) {
        OnShown();
        m_groupButton.SetText(CNVRCameraList::GroupText(CNVRCameraList::Instance().GetGroupById(m_owner->GetSelectedGroupId())));
    }
}

void CamAddListPage::SendListing()
{
    m_queue.Clear();
    m_list.DeleteAllItems();
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    const GetDynCamListRequest request{m_traits.kind};
    const uint16_t id = nvr != nullptr ? nvr->SendCmd(78, &request, AUTO) : 0;
    // Id 0 means that nothing was sent, for want of an NVR or because SendCmd gave none. The list
    // stays empty and no reply is awaited.
    if (id == 0) {
        Balloon(GetLangText(IDS_QUERY_ERROR));
        return;
    }
    m_pending.ListingSent(id);
}

// Decides between add and move in AddRows, and between the two row colours in ShowOldGroup.
bool CamAddListPage::IsOnNvr(const std::string& keyText) const
{
    return !NoneOnNvr(m_traits.key, keyText) && CNVRCameraList::Instance().HasCameraByText(keyText, FieldOf(m_traits.key));
}

std::wstring CamAddListPage::OldGroupText(const std::string& keyText) const
{
    if (!IsOnNvr(keyText))
        return GetLangText(IDS_NONE);
    return CNVRCameraList::GroupText(CNVRCameraList::Instance().GetCameraGroupByText(keyText, FieldOf(m_traits.key)));
}

uint32_t CamAddListPage::QueueKeyOf(const std::string& keyText) const
{
    return m_traits.key == CamAddKey::Url ? m_queue.FindKeyByText2(keyText) : m_queue.FindKeyBySerial(keyText);
}

void CamAddListPage::ShowOldGroup(int row, const std::string& keyText)
{
    m_list.SetItemText(row, kColumnOldGroup, OldGroupText(keyText).c_str());
    m_list.SetItemColor(row, IsOnNvr(keyText) ? kOnNvrRow : kNewRow);
}

int CamAddListPage::InsertRow(uint32_t key, const std::wstring& name, const std::wstring& second, const std::wstring& third,
                              const std::string& keyText)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), L"", 0xFFFFFF);
    // The count already includes the new row, so the first row gets number 1.
    m_list.SetItemText(row, kColumnIndex, std::to_wstring(m_list.GetItemCount()).c_str());
    m_list.SetItemText(row, kColumnName, name.c_str());
    m_list.SetItemText(row, kColumnName + 1, second.c_str());
    m_list.SetItemText(row, kColumnName + 2, third.c_str());
    // The key ties the row to its queued record and stays with it when a sort moves the row.
    m_list.SetItemData(row, key);
    ShowOldGroup(row, keyText);
    return row;
}

// Keys start at 1, so key 0 from a failed search finds no row and gives -1.
int CamAddListPage::FindRowByKey(uint32_t key) const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetItemData(row) == key)
            return row;
    return -1;
}

void CamAddListPage::OnCamAddNumActive()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    // The event reaches each sub-page, but only the one the hub names as current acts on it.
    if (!IsValidWindow(this) || hub.CamAddPage != m_traits.subPage)
        return;
    AddRows(RowsToAdd(m_list, hub.CamAddNum));
}

void CamAddListPage::AddRows(const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    // Read once before any popup opens, so that all rows of one click go to the same group.
    const uint32_t target = m_owner->GetSelectedGroupId();
    for (int row : rows) {
        const auto key = static_cast<uint32_t>(m_list.GetItemData(row));
        // A row whose request is on its way is not sent again.
        if (m_pending.Awaiting(key))
            continue;
        // This is a copy: a password or account filled in by the checks below goes into the
        // request and leaves the queue as it was.
        NVRCameraRecord record = m_queue.GetRecord(key);
        if (!ReadyToSend(record))
            continue;
        // ReadyToSend may open a popup during which the active NVR can change, so it is looked up
        // afterwards and for each row.
        CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
        if (nvr == nullptr)
            return;
        const std::string keyText = KeyText(record);
        uint16_t id = 0;
        if (!IsOnNvr(keyText)) {
            if (!ReadyToAdd(record))
                continue;
            AddCameraRequest request = AddRequest(record);
            // The page's own kind is sent, whatever kind the queued record carries.
            request.Kind = m_traits.kind;
            request.GroupID = target;
            id = nvr->SendCmd(19, &request, AUTO);
        } else {
            const NVRCameraRecord camera = CNVRCameraList::Instance().GetCameraByText(keyText, FieldOf(m_traits.key));
            // The camera is already in the chosen group, so there is nothing to move.
            if (camera.GroupID == target)
                continue;
            // Each move names a single camera, so each row waits for a reply under its own id.
            const MoveCameraRequest request{target, 1, &camera.ulCameraIDFromNVR};
            id = nvr->SendCmd(21, &request, AUTO);
        }
        // A row that could not be sent is not noted as waiting, so the next click tries it again.
        if (id != 0)
            m_pending.RowSent(id, key);
    }
}

void CamAddListPage::OnCommandReply()
{
    if (!IsValidWindow(this))
        return;
    const NVRLastReply reply = CNVRCommand::Instance().LastReply;
    // The connection is compared before the id, so an equal id on another NVR's connection is not
    // taken for this page's.
    if (reply.Connection == nullptr || reply.Connection != static_cast<CNVRCmdBase*>(CNVRCommand::Instance().ActiveNVR))
        return;
    const CamAddPendingIds::Kind kind = m_pending.Find(reply.TransactionID);
    if (kind == CamAddPendingIds::Kind::None)
        return;
    // A listing's id stays: its segments come as replies of their own, each under that id.
    if (kind == CamAddPendingIds::Kind::Row)
        m_pending.RowAnswered(reply.TransactionID);
    // A reply's command is the request's plus one: 20 answers the add 19, 22 the move 21, and 79
    // the listing 78.
    const uint16_t expected = kind == CamAddPendingIds::Kind::Listing ? 79 : static_cast<uint16_t>(reply.RequestCommandID + 1);
    // A listing that goes wrong is always reported; a failed add or move reply only where the
    // page's traits ask for it.
    const bool reports = m_traits.reportsBadReplies || kind == CamAddPendingIds::Kind::Listing;
    if (reply.ReplyCommandID != expected) {
        if (reports)
            Balloon(GetLangText(IDS_NO_RESPOND));
        return;
    }
    // The handlers below read the body without checking it, so a reply of the right command but
    // without a body ends here.
    if (reply.Reply == nullptr) {
        if (reports)
            Balloon(GetLangText(IDS_RESPOND_FORMAT_ERROR));
        return;
    }
    if (kind == CamAddPendingIds::Kind::Listing)
        ListReply(reply);
    else if (reply.RequestCommandID == 19)
        AddReply(reply);
    else if (reply.RequestCommandID == 21)
        MoveReply(reply);
}

void CamAddListPage::ListReply(const NVRLastReply& reply)
{
    const auto* list = static_cast<const GetDynCamListReply*>(reply.Reply);
    if (list->Result != 0) {
        Balloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(list->Result)));
        return;
    }
    // ListCameras appends to the rows already there, since one listing may come in several
    // replies; SendListing has emptied the list beforehand.
    ListCameras(*list);
}

AddCameraRequest CamAddListPage::AddRequest(const NVRCameraRecord& record) const { return AddRequestOf(record, m_traits.key); }

NVRCameraRecord CamAddListPage::AddedCamera(const AddCameraRequest& request, const AddCameraReply& reply) const
{
    NVRCameraRecord record = AddedCameraOf(request, reply, m_traits.key);
    TakeRtmpTargets(record, reply);
    return record;
}

uint32_t CamAddListPage::AddedCameraKey(const NVRCameraRecord& added) const { return QueueKeyOf(KeyText(added)); }

void CamAddListPage::AddReply(const NVRLastReply& reply)
{
    const auto* added = static_cast<const AddCameraReply*>(reply.Reply);
    if (added->Result != 0) {
        Balloon(AddRefusalText(added->Result));
        return;
    }
    // The reply alone does not describe the camera, so the record is put together from the request
    // kept with it and the reply.
    const NVRCameraRecord record = AddedCamera(*static_cast<const AddCameraRequest*>(reply.KeptRequest), *added);
    CNVRCameraList& model = CNVRCameraList::Instance();
    // The model comes first, because ShowOldGroup reads the new group and the row's colour from
    // it.
    model.AddCamera(record);
    const uint32_t key = AddedCameraKey(record);
    // When the queue no longer holds the camera, the key is 0: the id is stored nowhere and no row
    // changes, but model and capacity are still updated.
    m_queue.SetCameraId(key, added->CameraID);
    const int row = FindRowByKey(key);
    if (row >= 0) {
        ShowOldGroup(row, KeyText(record));
        RowsRegrouped();
    }
    model.NotifyCameraList(0);
    NVRSystemAbility& ability = CNVRCommand::Instance().NVRAbility;
    ability.CamerasInUse = added->CamerasInUse;
    // The ONVIF count is taken over only when the NVR supports ONVIF and the reply carries the
    // count; otherwise the old one stays.
    if (ability.OnvifSupport != 0 && added->HasOnvifInUse != 0)
        ability.OnvifCamerasInUse = added->OnvifInUse;
    m_owner->UpdateCapacityText();
    if (m_traits.confirmsAdd)
        Balloon(GetLangText(IDS_APPLY_SUCCESS));
}

// Pages that move by id find the row by the id stored when the camera was queued or added, which
// works for a camera without URL too. The others search by URL or serial.
int CamAddListPage::MovedRow(uint32_t cameraId, const std::string& keyText) const
{
    return FindRowByKey(m_traits.movesById ? m_queue.FindKeyByNumber(cameraId) : QueueKeyOf(keyText));
}

void CamAddListPage::MoveReply(const NVRLastReply& reply)
{
    const uint32_t result = static_cast<const MoveCameraReply*>(reply.Reply)->Result;
    if (result != 0) {
        if (m_traits.reportsRefusedMove)
            Balloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result)));
        return;
    }
    const auto* request = static_cast<const MoveCameraRequest*>(reply.KeptRequest);
    CNVRCameraList& model = CNVRCameraList::Instance();
    bool regrouped = false;
    for (uint32_t i = 0; i < request->Count; ++i) {
        // The move is made in the model first, since the row's group text is read back from there.
        model.MoveCamera(request->GroupID, request->IDs[i]);
        const std::string keyText = KeyText(model.GetCameraById(request->IDs[i]));
        const int row = MovedRow(request->IDs[i], keyText);
        // A camera without a row on this page has still been moved in the model.
        if (row < 0)
            continue;
        regrouped = true;
        ShowOldGroup(row, keyText);
    }
    // Called once after the loop, so that a page sorted by group sorts a single time, when all its
    // rows are up to date.
    if (regrouped)
        RowsRegrouped();
    model.NotifyCameraList(0);
    if (m_traits.confirmsMove)
        Balloon(GetLangText(IDS_APPLY_SUCCESS));
}
