#include "CDlgNVRCameraAddSearch.h"

#include "CDlgCheckCamPwd.h"
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRMoveToGroup.h"
#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CamAddRows.h"
#include "CameraCodecs.h"
#include "CameraConfigCodecs.h"
#include "CamPasswordCheck.h"
#include "CfgErrorText.h"
#include "FoundCameras.h"
#include "LangText.h"
#include "TLib/CodePages.h"
#include "TLib/DeviceId.h"
#include "TLib/IPv4Text.h"
#include "TLib/Md5Digest.h"
#include "TLib/TextCase.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <algorithm>
#include <cstring>

namespace {

enum : int {
    kRefetch = 1289,
    kList = 1159,
    kGroupLabel = 1279,
    kGroupButton = 1150,
};

const DialogItem kItems[] = {
    {kRefetch, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {0, 0, 135, 26}},
    {kGroupLabel, WC_STATICW, SS_LEFT, {100, 2, 200, 24}, true},
    {kGroupButton, WC_BUTTONW, BS_PUSHBUTTON, {205, 2, 370, 22}, true},
    {kList, WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, {0, 32, 559, 316}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRCameraAddSearch::IDD, WS_CHILD, 0, {559, 316}, L"", kItems}};

constexpr int kSubPage = CDlgNVRCameraAdd::kSubPageSearch;
constexpr uint8_t kKind = 8;
constexpr COLORREF kNewRow = 0x404080;
constexpr COLORREF kOnNvrRow = 0xC0C0C0;

struct Column {
    const std::wstring* key;
    int widthDelta;
};
const Column kColumns[] = {{&IDS_INDEX, -50}, {&IDS_NAME, -10}, {&IDS_IP, -10}, {&IDS_SERIAL, 80}, {&IDS_OLD_GROUP, -10}};

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

template <size_t N>
std::string Text(const uint8_t (&field)[N], uint32_t length) { return Bytes(field, std::min<size_t>(length, N)); }

int CompareTexts(const std::string& x, const std::string& y)
{
    const std::wstring a = Utf8ToWide(x), b = Utf8ToWide(y);
    return NoCaseLessW(a, b) ? -1 : NoCaseLessW(b, a) ? 1 : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRCameraAddSearch, CDialogChild)
    ON_BN_CLICKED(kRefetch, &CDlgNVRCameraAddSearch::Fetch)
    ON_NOTIFY(LVN_COLUMNCLICK, kList, &CDlgNVRCameraAddSearch::OnColumnClick)
END_MESSAGE_MAP()

CDlgNVRCameraAddSearch::CDlgNVRCameraAddSearch(CDlgNVRCameraAdd* owner) : CDialogChild(IDD, owner), m_owner(owner)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRCamAddActiveSink>(this);
    hub.Advise<CNVRCamAddNumActiveSink>(this);
    hub.Advise<CNVRCommandSink>(this);
}

CDlgNVRCameraAddSearch::~CDlgNVRCameraAddSearch()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRCamAddActiveSink>(this);
    hub.Unadvise<CNVRCamAddNumActiveSink>(this);
    hub.Unadvise<CNVRCommandSink>(this);
}

void CDlgNVRCameraAddSearch::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kRefetch, m_refetch);
    DDX_Control(dx, kList, m_list);
    DDX_Control(dx, kGroupLabel, m_groupLabel);
    DDX_Control(dx, kGroupButton, m_groupButton);
}

BOOL CDlgNVRCameraAddSearch::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinStatic(&m_groupLabel);
    SkinButton(&m_groupButton, 3, 1);
    SkinGenericCtrl(&m_list);
    SkinButton(&m_refetch, 4, 1);
    m_list.GetHeader().SetFont(m_list.GetFont());
    CRect client;
    m_list.GetClientRect(&client);
    const int w = client.Width() / 5;
    int index = 0;
    for (const Column& column : kColumns)
        m_list.InsertColumn(index++, GetLangText(*column.key).c_str(), LVCFMT_LEFT, w + column.widthDelta);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.DeleteAllItems();
    return TRUE;
}

void CDlgNVRCameraAddSearch::Balloon(const std::wstring& text) { ShowCtrlBalloon(&m_list, text, true, 0); }

void CDlgNVRCameraAddSearch::OnCamAddActive()
{
    if (!IsValidWindow(this))
        return;
    const int page = CNVRCommand::Instance().CamAddPage;
    ShowWindow(page == kSubPage ? SW_SHOW : SW_HIDE);
    if (page == CDlgNVRCameraAdd::kSubPageReset) {
        m_pending.Clear();
        m_sortColumn = -1;
        m_descending = false;
        Fetch();
    } else if (page == kSubPage) {
        m_groupButton.SetText(Utf8ToWide(CNVRCameraList::Instance().GetGroupById(m_owner->GetSelectedGroupId()).Name));
    }
}

void CDlgNVRCameraAddSearch::Fetch()
{
    m_queue.Clear();
    m_list.DeleteAllItems();
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    const GetDynCamListRequest request{kKind};
    const uint16_t id = nvr != nullptr ? nvr->SendCmd(78, &request, AUTO) : 0;
    if (id == 0) {
        Balloon(GetLangText(IDS_QUERY_ERROR));
        return;
    }
    m_pending.ListingSent(id);
}

std::wstring CDlgNVRCameraAddSearch::OldGroupText(const std::string& serial) const
{
    return Utf8ToWide(CNVRCameraList::Instance().GetCameraGroupByText(serial, 0).Name);
}

void CDlgNVRCameraAddSearch::ShowOldGroup(int row, const std::string& serial)
{
    const std::wstring group = OldGroupText(serial);
    m_list.SetItemText(row, kColumnOldGroup, group.c_str());
    m_list.SetItemColor(row, group == GetLangText(IDS_NONE) ? kNewRow : kOnNvrRow);
}

int CDlgNVRCameraAddSearch::FindRowByKey(uint32_t key) const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetItemData(row) == key)
            return row;
    return -1;
}

void CDlgNVRCameraAddSearch::OnCamAddNumActive()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    if (!IsValidWindow(this) || hub.CamAddPage != kSubPage)
        return;
    AddRows(RowsToAdd(m_list, hub.CamAddNum));
}

bool CDlgNVRCameraAddSearch::CheckRowPassword(const NVRCameraRecord& record, std::string& password)
{
    password.clear();
    if (CamCheckValueEmpty(record.Password))
        return true;
    CDlgCheckCamPwd popup(record.Name, record.Password, record.SearchData, nullptr);
    if (popup.DoModal() != IDOK)
        return false;
    password = popup.GetPassword();
    return true;
}

void CDlgNVRCameraAddSearch::AddRows(const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    const uint32_t target = m_owner->GetSelectedGroupId();
    for (int row : rows) {
        const auto key = static_cast<uint32_t>(m_list.GetItemData(row));
        // A row whose request is on its way is not sent again.
        if (m_pending.Awaiting(key))
            continue;
        const NVRCameraRecord record = m_queue.GetRecord(key);
        if (record.Name.empty())
            continue;
        std::string password;
        if (!CheckRowPassword(record, password))
            continue;
        CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
        if (nvr == nullptr)
            return;
        uint16_t id = 0;
        if (OldGroupText(record.SerialNumber) == GetLangText(IDS_NONE)) {
            AddCameraRequest request{};
            request.Kind = kKind;
            request.GroupID = target;
            request.Name = {static_cast<uint8_t>(std::min<size_t>(record.Name.size(), 255)),
                            reinterpret_cast<const uint8_t*>(record.Name.data())};
            std::memcpy(request.Serial, record.SerialNumber.data(), std::min<size_t>(record.SerialNumber.size(), sizeof request.Serial));
            const std::string digest = Md5Digest(password);
            std::memcpy(request.PasswordDigest, digest.data(), std::min(digest.size(), sizeof request.PasswordDigest));
            request.IP = record.IP;
            request.Port = record.Port;
            id = nvr->SendCmd(19, &request, AUTO);
        } else {
            const NVRCameraRecord camera = CNVRCameraList::Instance().GetCameraByText(record.SerialNumber, 0);
            if (camera.GroupID == target)
                continue;
            const MoveCameraRequest request{target, 1, &camera.ulCameraIDFromNVR};
            id = nvr->SendCmd(21, &request, AUTO);
        }
        if (id != 0)
            m_pending.RowSent(id, key);
    }
}

void CDlgNVRCameraAddSearch::OnCommandReply()
{
    if (!IsValidWindow(this))
        return;
    const NVRLastReply reply = CNVRCommand::Instance().LastReply;
    if (reply.Connection == nullptr || reply.Connection != static_cast<CNVRCmdBase*>(CNVRCommand::Instance().ActiveNVR))
        return;
    const CamAddPendingIds::Kind kind = m_pending.Find(reply.TransactionID);
    if (kind == CamAddPendingIds::Kind::None)
        return;
    if (kind == CamAddPendingIds::Kind::Row)
        m_pending.RowAnswered(reply.TransactionID);
    const uint16_t expected = kind == CamAddPendingIds::Kind::Listing ? 79 : static_cast<uint16_t>(reply.RequestCommandID + 1);
    if (reply.ReplyCommandID != expected) {
        Balloon(GetLangText(IDS_NO_RESPOND));
        return;
    }
    if (reply.Reply == nullptr) {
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

void CDlgNVRCameraAddSearch::ListReply(const NVRLastReply& reply)
{
    const auto* list = static_cast<const GetDynCamListReply*>(reply.Reply);
    if (list->Result != 0) {
        Balloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(list->Result)));
        return;
    }
    for (uint32_t key : QueueFoundCameras(*list, CNVRCameraList::Instance(), m_queue)) {
        const NVRCameraRecord& record = m_queue.GetRecord(key);
        const int row = m_list.InsertItem(m_list.GetItemCount(), L"", 0xFFFFFF);
        m_list.SetItemText(row, kColumnIndex, std::to_wstring(m_list.GetItemCount()).c_str());
        m_list.SetItemText(row, kColumnName, Utf8ToWide(record.Name).c_str());
        m_list.SetItemText(row, kColumnIP, IPToText(record.IP).c_str());
        m_list.SetItemText(row, kColumnSerial, Utf8ToWide(record.SerialNumber).c_str());
        m_list.SetItemData(row, key);
        ShowOldGroup(row, record.SerialNumber);
    }
    Resort();
}

void CDlgNVRCameraAddSearch::AddReply(const NVRLastReply& reply)
{
    const auto* added = static_cast<const AddCameraReply*>(reply.Reply);
    if (added->Result != 0) {
        Balloon(AddRefusalText(added->Result));
        return;
    }
    const auto* request = static_cast<const AddCameraRequest*>(reply.KeptRequest);
    NVRCameraRecord record;
    record.Kind = request->Kind;
    record.GroupID = request->GroupID;
    record.Name = Bytes(request->Name.Text, request->Name.Length);
    record.IP = request->IP;
    record.Port = request->Port;
    record.ulCameraIDFromNVR = added->CameraID;
    record.SerialNumber = Bytes(request->Serial, strnlen(reinterpret_cast<const char*>(request->Serial), sizeof request->Serial));
    record.DeviceNumber = DeviceIdToNumber(record.SerialNumber.c_str());
    record.Password = Bytes(request->PasswordDigest, sizeof request->PasswordDigest);
    record.Rtmp1Server = Text(added->Rtmp1.Server, added->Rtmp1.ServerLength);
    record.Rtmp1Stream1 = Text(added->Rtmp1.Stream1, added->Rtmp1.Stream1Length);
    record.Rtmp1Stream2 = Text(added->Rtmp1.Stream2, added->Rtmp1.Stream2Length);
    record.Rtmp2Server = Text(added->Rtmp2.Server, added->Rtmp2.ServerLength);
    record.Rtmp2Stream1 = Text(added->Rtmp2.Stream1, added->Rtmp2.Stream1Length);
    record.Rtmp2Stream2 = Text(added->Rtmp2.Stream2, added->Rtmp2.Stream2Length);
    CNVRCameraList& model = CNVRCameraList::Instance();
    model.AddCamera(record);
    const int row = FindRowByKey(m_queue.FindKeyBySerial(record.SerialNumber));
    if (row >= 0) {
        ShowOldGroup(row, record.SerialNumber);
        ResortIfSortedBy(kColumnOldGroup);
    }
    model.NotifyCameraList(0);
    NVRSystemAbility& ability = CNVRCommand::Instance().NVRAbility;
    ability.CamerasInUse = added->CamerasInUse;
    if (ability.OnvifSupport != 0 && added->HasOnvifInUse != 0)
        ability.OnvifCamerasInUse = added->OnvifInUse;
    m_owner->UpdateCapacityText();
}

void CDlgNVRCameraAddSearch::MoveReply(const NVRLastReply& reply)
{
    if (static_cast<const MoveCameraReply*>(reply.Reply)->Result != 0)
        return;
    const auto* request = static_cast<const MoveCameraRequest*>(reply.KeptRequest);
    CNVRCameraList& model = CNVRCameraList::Instance();
    bool found = false;
    for (uint32_t i = 0; i < request->Count; ++i) {
        model.MoveCamera(request->GroupID, request->IDs[i]);
        // By serial: a camera this page added was queued before it had an NVR id.
        const std::string serial = model.GetCameraById(request->IDs[i]).SerialNumber;
        const int row = FindRowByKey(m_queue.FindKeyBySerial(serial));
        if (row < 0)
            continue;
        found = true;
        ShowOldGroup(row, serial);
    }
    if (found)
        ResortIfSortedBy(kColumnOldGroup);
    model.NotifyCameraList(0);
}

void CDlgNVRCameraAddSearch::OnColumnClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    SortBy(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

void CDlgNVRCameraAddSearch::SortBy(int column)
{
    if (column < kColumnName || column > kColumnOldGroup)
        return;
    m_descending = column == m_sortColumn && !m_descending;
    m_sortColumn = column;
    Resort();
}

void CDlgNVRCameraAddSearch::Resort()
{
    m_list.SortItems(&CDlgNVRCameraAddSearch::CompareRows, reinterpret_cast<DWORD_PTR>(this));
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        m_list.SetItemText(row, kColumnIndex, std::to_wstring(row + 1).c_str());
}

void CDlgNVRCameraAddSearch::ResortIfSortedBy(int column)
{
    if (column < 0 || column == m_sortColumn)
        Resort();
}

int CALLBACK CDlgNVRCameraAddSearch::CompareRows(LPARAM a, LPARAM b, LPARAM self)
{
    const auto* page = reinterpret_cast<const CDlgNVRCameraAddSearch*>(self);
    const NVRCameraRecord& x = page->m_queue.GetRecord(static_cast<uint32_t>(a));
    const NVRCameraRecord& y = page->m_queue.GetRecord(static_cast<uint32_t>(b));
    int order = 0;
    switch (page->m_sortColumn) {
        case kColumnName: order = CompareTexts(x.Name, y.Name); break;
        case kColumnIP: order = x.IP < y.IP ? -1 : x.IP > y.IP ? 1 : 0; break;
        case kColumnSerial: order = CompareTexts(x.SerialNumber, y.SerialNumber); break;
        case kColumnOldGroup: {
            const std::wstring none = GetLangText(IDS_NONE);
            std::wstring gx = page->OldGroupText(x.SerialNumber), gy = page->OldGroupText(y.SerialNumber);
            if (gx == none) gx.clear();
            if (gy == none) gy.clear();
            order = NoCaseLessW(gx, gy) ? -1 : NoCaseLessW(gy, gx) ? 1 : 0;
            break;
        }
        default: break;
    }
    return page->m_descending ? -order : order;
}
