#include "CDlgNVRCameraAddOnvifSearch.h"

#include "CDlgInputCamAccount.h"
#include "CDlgNVRCameraAdd.h"
#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CamAddRows.h"
#include "CameraCodecs.h"
#include "CameraConfigCodecs.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "TLib/CodePages.h"
#include "TLib/DeviceId.h"
#include "TLib/IPv4Text.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <algorithm>
#include <cstring>

namespace {

enum : int {
    kRefresh = 1289,
    kList = 1159,
    kGroupLabel = 1279,
    kGroupButton = 1150,
};

const DialogItem kItems[] = {
    {kRefresh, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {0, 0, 135, 26}},
    {kGroupLabel, WC_STATICW, SS_LEFT, {100, 2, 200, 24}, true},
    {kGroupButton, WC_BUTTONW, BS_PUSHBUTTON, {205, 2, 370, 22}, true},
    {kList, WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, {0, 32, 559, 316}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRCameraAddOnvifSearch::IDD, WS_CHILD, 0, {559, 316}, L"", kItems}};

constexpr int kSubPage = CDlgNVRCameraAdd::kSubPageOnvifSearch;
constexpr uint8_t kKind = 16;
constexpr COLORREF kNewRow = 0x404080;
constexpr COLORREF kOnNvrRow = 0xC0C0C0;

struct Column {
    const std::wstring* key;
    int widthDelta;
};
const Column kColumns[] = {{&IDS_INDEX, -50}, {&IDS_NAME, -10}, {&IDS_IP, -10}, {&IDS_URL, 80}, {&IDS_OLD_GROUP, -10}};

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }
std::string Text(const CameraText& text) { return text.Text != nullptr ? Bytes(text.Text, text.Length) : std::string(); }
CameraText Field(const std::string& text) {
    return {static_cast<uint8_t>(std::min<size_t>(text.size(), 255)), reinterpret_cast<const uint8_t*>(text.data())};
}

// A camera without URL is none of the NVR's: an empty URL would match any camera added by
// address or serial.
NVRGroupRecord GroupOfUrl(const std::string& url) {
    if (url.empty()) {
        NVRGroupRecord none;
        none.Name = WideToUtf8(GetLangText(IDS_NONE));
        return none;
    }
    return CNVRCameraList::Instance().GetCameraGroupByText(url, 1);
}
NVRCameraRecord CameraOfUrl(const std::string& url) {
    return url.empty() ? NVRCameraRecord{} : CNVRCameraList::Instance().GetCameraByText(url, 1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRCameraAddOnvifSearch, CDialogChild)
    ON_BN_CLICKED(kRefresh, &CDlgNVRCameraAddOnvifSearch::OnRefresh)
END_MESSAGE_MAP()

CDlgNVRCameraAddOnvifSearch::CDlgNVRCameraAddOnvifSearch(CDlgNVRCameraAdd* owner) : CDialogChild(IDD, owner), m_owner(owner)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRCamAddActiveSink>(this);
    hub.Advise<CNVRCamAddNumActiveSink>(this);
    hub.Advise<CNVRCommandSink>(this);
}

CDlgNVRCameraAddOnvifSearch::~CDlgNVRCameraAddOnvifSearch()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRCamAddActiveSink>(this);
    hub.Unadvise<CNVRCamAddNumActiveSink>(this);
    hub.Unadvise<CNVRCommandSink>(this);
}

void CDlgNVRCameraAddOnvifSearch::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kRefresh, m_refresh);
    DDX_Control(dx, kList, m_list);
    DDX_Control(dx, kGroupLabel, m_groupLabel);
    DDX_Control(dx, kGroupButton, m_groupButton);
}

BOOL CDlgNVRCameraAddOnvifSearch::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinStatic(&m_groupLabel);
    SkinButton(&m_groupButton, 3, 1);
    SkinGenericCtrl(&m_list);
    SkinButton(&m_refresh, 4, 1);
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

void CDlgNVRCameraAddOnvifSearch::Balloon(const std::wstring& text) { ShowCtrlBalloon(&m_list, text, true, 0); }

void CDlgNVRCameraAddOnvifSearch::OnCamAddActive()
{
    if (!IsValidWindow(this))
        return;
    const int page = CNVRCommand::Instance().CamAddPage;
    ShowWindow(page == kSubPage ? SW_SHOW : SW_HIDE);
    if (page == CDlgNVRCameraAdd::kSubPageReset) {
        m_list.DeleteAllItems();
        m_pending.Clear();
    } else if (page == kSubPage) {
        OnRefresh();
        m_groupButton.SetText(Utf8ToWide(CNVRCameraList::Instance().GetGroupById(m_owner->GetSelectedGroupId()).Name));
    }
}

void CDlgNVRCameraAddOnvifSearch::OnRefresh()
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

void CDlgNVRCameraAddOnvifSearch::ShowOldGroup(int row, const std::string& url)
{
    const std::wstring group = Utf8ToWide(GroupOfUrl(url).Name);
    m_list.SetItemText(row, kColumnOldGroup, group.c_str());
    m_list.SetItemColor(row, group == GetLangText(IDS_NONE) ? kNewRow : kOnNvrRow);
}

int CDlgNVRCameraAddOnvifSearch::FindRowByKey(uint32_t key) const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetItemData(row) == key)
            return row;
    return -1;
}

void CDlgNVRCameraAddOnvifSearch::OnCamAddNumActive()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    if (!IsValidWindow(this) || hub.CamAddPage != kSubPage)
        return;
    AddRows(RowsToAdd(m_list, hub.CamAddNum));
}

bool CDlgNVRCameraAddOnvifSearch::AskCameraAccount(const std::string& name, std::string& account, std::string& password)
{
    CDlgInputCamAccount popup(name, nullptr);
    if (popup.DoModal() != IDOK)
        return false;
    popup.GetResult(account, password);
    return true;
}

void CDlgNVRCameraAddOnvifSearch::AddRows(const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    const uint32_t target = m_owner->GetSelectedGroupId();
    for (int row : rows) {
        const auto key = static_cast<uint32_t>(m_list.GetItemData(row));
        // A row whose request is on its way is not sent again.
        if (m_pending.Awaiting(key))
            continue;
        NVRCameraRecord record = m_queue.GetRecord(key);
        if (record.Name.empty())
            continue;
        uint16_t id = 0;
        if (GroupOfUrl(record.URL).Name == WideToUtf8(GetLangText(IDS_NONE))) {
            if (!AskCameraAccount(record.Name, record.AccountName, record.AccountPassword))
                continue;
            CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
            if (nvr == nullptr)
                return;
            AddCameraRequest request{};
            request.Kind = kKind;
            request.GroupID = target;
            request.Name = Field(record.Name);
            request.IP = record.IP;
            request.Port = record.Port;
            request.Account = Field(record.AccountName);
            request.AccountPassword = Field(record.AccountPassword);
            request.UUID = Field(record.UUID);
            request.URL = Field(record.URL);
            id = nvr->SendCmd(19, &request, AUTO);
        } else {
            const NVRCameraRecord camera = CameraOfUrl(record.URL);
            if (camera.GroupID == target)
                continue;
            CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
            if (nvr == nullptr)
                return;
            const MoveCameraRequest request{target, 1, &camera.ulCameraIDFromNVR};
            id = nvr->SendCmd(21, &request, AUTO);
        }
        if (id != 0)
            m_pending.RowSent(id, key);
    }
}

void CDlgNVRCameraAddOnvifSearch::OnCommandReply()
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

void CDlgNVRCameraAddOnvifSearch::ListReply(const NVRLastReply& reply)
{
    const auto* list = static_cast<const GetDynCamListReply*>(reply.Reply);
    if (list->Result != 0) {
        Balloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(list->Result)));
        return;
    }
    for (uint32_t i = 0; i < list->Count; ++i) {
        const DynCameraEntry& entry = list->Entries[i];
        NVRCameraRecord record;
        record.Kind = entry.Kind;
        record.SerialNumber = Bytes(entry.Serial, strnlen(reinterpret_cast<const char*>(entry.Serial), sizeof entry.Serial));
        record.DeviceNumber = DeviceIdToNumber(record.SerialNumber.c_str());
        record.UUID = Text(entry.UUID);
        record.URL = Text(entry.URL);
        record.ulCameraIDFromNVR = CameraOfUrl(record.URL).ulCameraIDFromNVR;
        record.Name = Text(entry.Name);
        record.IP = entry.IP;
        record.Port = entry.Port;
        const uint32_t key = m_queue.Add(record);
        const int row = m_list.InsertItem(m_list.GetItemCount(), L"", 0xFFFFFF);
        m_list.SetItemText(row, kColumnIndex, std::to_wstring(m_list.GetItemCount()).c_str());
        m_list.SetItemText(row, kColumnName, Utf8ToWide(record.Name).c_str());
        m_list.SetItemText(row, kColumnIP, IPToText(record.IP).c_str());
        m_list.SetItemText(row, kColumnURL, Utf8ToWide(record.URL).c_str());
        m_list.SetItemData(row, key);
        ShowOldGroup(row, record.URL);
    }
}

void CDlgNVRCameraAddOnvifSearch::AddReply(const NVRLastReply& reply)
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
    record.Name = Text(request->Name);
    record.IP = request->IP;
    record.Port = request->Port;
    record.ulCameraIDFromNVR = added->CameraID;
    record.SerialNumber = Bytes(added->Field20, strnlen(reinterpret_cast<const char*>(added->Field20), sizeof added->Field20));
    record.DeviceNumber = DeviceIdToNumber(record.SerialNumber.c_str());
    record.AccountName = Text(request->Account);
    record.AccountPassword = Text(request->AccountPassword);
    record.UUID = Text(request->UUID);
    record.URL = Text(request->URL);
    CNVRCameraList& model = CNVRCameraList::Instance();
    model.AddCamera(record);
    const int row = FindRowByKey(m_queue.FindKeyByText1(record.UUID));
    if (row >= 0)
        ShowOldGroup(row, record.URL);
    model.NotifyCameraList(0);
    NVRSystemAbility& ability = CNVRCommand::Instance().NVRAbility;
    ability.CamerasInUse = added->CamerasInUse;
    if (ability.OnvifSupport != 0 && added->HasOnvifInUse != 0)
        ability.OnvifCamerasInUse = added->OnvifInUse;
    m_owner->UpdateCapacityText();
}

void CDlgNVRCameraAddOnvifSearch::MoveReply(const NVRLastReply& reply)
{
    if (static_cast<const MoveCameraReply*>(reply.Reply)->Result != 0)
        return;
    const auto* request = static_cast<const MoveCameraRequest*>(reply.KeptRequest);
    CNVRCameraList& model = CNVRCameraList::Instance();
    for (uint32_t i = 0; i < request->Count; ++i) {
        model.MoveCamera(request->GroupID, request->IDs[i]);
        // By URL: a camera this page added was queued before it had an NVR id.
        const std::string url = model.GetCameraById(request->IDs[i]).URL;
        const int row = FindRowByKey(m_queue.FindKeyByText2(url));
        if (row >= 0)
            ShowOldGroup(row, url);
    }
    model.NotifyCameraList(0);
}
