#include "CDlgNVRCameraAddOnvifStatic.h"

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
#include "TLib/DeviceId.h"
#include "OnvifUrl.h"
#include "TLib/Base64.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <algorithm>
#include <cstring>

namespace {

enum : int {
    kDelete = 1291,
    kAddToList = 1290,
    kList = 1159,
    kGroupLabel = 1279,
    kGroupButton = 1150,
};

const DialogItem kItems[] = {
    {kAddToList, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {0, 0, 135, 26}},
    {kDelete, WC_BUTTONW, BS_PUSHBUTTON, {140, 0, 275, 26}, true},
    {kGroupLabel, WC_STATICW, SS_LEFT, {280, 2, 370, 24}, true},
    {kGroupButton, WC_BUTTONW, BS_PUSHBUTTON, {375, 2, 540, 22}, true},
    {kList, WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, {0, 32, 559, 316}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRCameraAddOnvifStatic::IDD, WS_CHILD, 0, {559, 316}, L"", kItems}};

constexpr int kSubPage = CDlgNVRCameraAdd::kSubPageOnvifStatic;
constexpr uint8_t kKind = 32;
constexpr COLORREF kNewRow = 0x404080;
constexpr COLORREF kOnNvrRow = 0xC0C0C0;

struct Column {
    const std::wstring* key;
    int widthDelta;
};
const Column kColumns[] = {{&IDS_INDEX, -50}, {&IDS_NAME, -20}, {&IDS_ACCOUNT, 10}, {&IDS_URL, 70}, {&IDS_OLD_GROUP, -10}};

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

CameraText Field(const std::string& text)
{
    return {static_cast<uint8_t>(std::min<size_t>(text.size(), 255)), reinterpret_cast<const uint8_t*>(text.data())};
}

template <size_t N>
std::string Text(const uint8_t (&field)[N], uint32_t length) { return Bytes(field, std::min<size_t>(length, N)); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRCameraAddOnvifStatic, CDialogChild)
    ON_BN_CLICKED(kAddToList, &CDlgNVRCameraAddOnvifStatic::OnAddToList)
    ON_BN_CLICKED(kDelete, &CDlgNVRCameraAddOnvifStatic::OnDelete)
    ON_BN_CLICKED(kGroupButton, &CDlgNVRCameraAddOnvifStatic::OnGroupButton)
END_MESSAGE_MAP()

CDlgNVRCameraAddOnvifStatic::CDlgNVRCameraAddOnvifStatic(CDlgNVRCameraAdd* owner) : CDialogChild(IDD, owner), m_owner(owner)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRCamAddActiveSink>(this);
    hub.Advise<CNVRCamAddNumActiveSink>(this);
    hub.Advise<CNVRCommandSink>(this);
}

CDlgNVRCameraAddOnvifStatic::~CDlgNVRCameraAddOnvifStatic()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRCamAddActiveSink>(this);
    hub.Unadvise<CNVRCamAddNumActiveSink>(this);
    hub.Unadvise<CNVRCommandSink>(this);
}

void CDlgNVRCameraAddOnvifStatic::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kDelete, m_delete);
    DDX_Control(dx, kAddToList, m_addToList);
    DDX_Control(dx, kList, m_list);
    DDX_Control(dx, kGroupLabel, m_groupLabel);
    DDX_Control(dx, kGroupButton, m_groupButton);
}

BOOL CDlgNVRCameraAddOnvifStatic::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinButton(&m_addToList, 4, 1);
    SkinButton(&m_delete, 4, 1);
    SkinGenericCtrl(&m_list);
    SkinStatic(&m_groupLabel);
    SkinButton(&m_groupButton, 3, 1);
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

void CDlgNVRCameraAddOnvifStatic::Balloon(const std::wstring& text) { ShowCtrlBalloon(&m_list, text, true, 0); }

void CDlgNVRCameraAddOnvifStatic::OnCamAddActive()
{
    if (!IsValidWindow(this))
        return;
    const int page = CNVRCommand::Instance().CamAddPage;
    ShowWindow(page == kSubPage ? SW_SHOW : SW_HIDE);
    if (page == CDlgNVRCameraAdd::kSubPageReset) {
        m_queue.Clear();
        m_list.DeleteAllItems();
        m_pending.Clear();
    } else if (page == kSubPage) {
        m_groupButton.SetText(Utf8ToWide(CNVRCameraList::Instance().GetGroupById(m_owner->GetSelectedGroupId()).Name));
    }
}

void CDlgNVRCameraAddOnvifStatic::OnAddToList()
{
    CAddCameraByOnvif popup(nullptr);
    if (popup.DoModal() != IDOK)
        return;
    QueueEntry(popup.GetResult());
}

bool CDlgNVRCameraAddOnvifStatic::QueueEntry(const OnvifCameraEntry& entry)
{
    NVRCameraRecord record;
    record.Kind = kKind;
    record.URL = WideToUtf8(entry.url);
    if (m_queue.FindKeyByText2(record.URL) != 0) {
        ShowCtrlBalloon(&m_addToList, GetLangText(IDS_ADDCAM_SNEXIST), true, 0);
        return false;
    }
    record.Name = WideToUtf8(entry.name);
    record.AccountName = WideToUtf8(entry.account);
    record.AccountPassword = Base64EncodeString(ToString(entry.password));
    record.IP = GetUrlIP(record.URL);
    record.Port = record.IP != 0 ? GetUrlPort(record.URL) : 0;
    const uint8_t level = CNVRCameraList::Instance().CameraListLayout;
    record.OnvifTypePresent = level >= 1 && level <= 3 ? 1 : 0;
    record.OnvifType = entry.onvifType ? 1 : 0;
    const uint32_t key = m_queue.Add(record);
    const int row = m_list.InsertItem(m_list.GetItemCount(), L"", 0xFFFFFF);
    m_list.SetItemText(row, kColumnIndex, std::to_wstring(m_list.GetItemCount()).c_str());
    m_list.SetItemText(row, kColumnName, entry.name.c_str());
    m_list.SetItemText(row, kColumnAccount, entry.account.c_str());
    m_list.SetItemText(row, kColumnUrl, entry.url.c_str());
    m_list.SetItemData(row, key);
    ShowOldGroup(row, record.URL);
    return true;
}

void CDlgNVRCameraAddOnvifStatic::OnDelete()
{
    if (m_list.GetItemCount() == 0)
        ShowCtrlBalloon(&m_delete, GetLangText(IDS_ADDCAM_NOACC), true, 0);
}

void CDlgNVRCameraAddOnvifStatic::OnGroupButton()
{
    CDlgNVRMoveToGroup picker(0, 0, nullptr);
    if (picker.DoModal() == IDOK && CNVRCommand::Instance().ActiveNVR != nullptr)
        m_owner->SelectGroupInTree(picker.GetChosenGroup());
}

std::wstring CDlgNVRCameraAddOnvifStatic::OldGroupText(const std::string& url) const
{
    return Utf8ToWide(CNVRCameraList::Instance().GetCameraGroupByText(url, 1).Name);
}

void CDlgNVRCameraAddOnvifStatic::ShowOldGroup(int row, const std::string& url)
{
    const std::wstring group = OldGroupText(url);
    m_list.SetItemText(row, kColumnOldGroup, group.c_str());
    m_list.SetItemColor(row, group == GetLangText(IDS_NONE) ? kNewRow : kOnNvrRow);
}

int CDlgNVRCameraAddOnvifStatic::FindRowByKey(uint32_t key) const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetItemData(row) == key)
            return row;
    return -1;
}

void CDlgNVRCameraAddOnvifStatic::OnCamAddNumActive()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    if (!IsValidWindow(this) || hub.CamAddPage != kSubPage)
        return;
    AddRows(RowsToAdd(m_list, hub.CamAddNum));
}

void CDlgNVRCameraAddOnvifStatic::AddRows(const std::vector<int>& rows)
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
        CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
        if (nvr == nullptr)
            return;
        uint16_t id = 0;
        if (OldGroupText(record.URL) == GetLangText(IDS_NONE)) {
            AddCameraRequest request{};
            request.Kind = kKind;
            request.GroupID = target;
            request.Name = Field(record.Name);
            request.IP = record.IP;
            request.Port = record.Port;
            request.Account = Field(record.AccountName);
            request.AccountPassword = Field(record.AccountPassword);
            request.URL = Field(record.URL);
            request.OnvifType = record.OnvifType;
            id = nvr->SendCmd(19, &request, AUTO);
        } else {
            const NVRCameraRecord camera = CNVRCameraList::Instance().GetCameraByText(record.URL, 1);
            if (camera.GroupID == target)
                continue;
            const MoveCameraRequest request{target, 1, &camera.ulCameraIDFromNVR};
            id = nvr->SendCmd(21, &request, AUTO);
        }
        if (id != 0)
            m_pending.RowSent(id, key);
    }
}

void CDlgNVRCameraAddOnvifStatic::OnCommandReply()
{
    if (!IsValidWindow(this))
        return;
    const NVRLastReply reply = CNVRCommand::Instance().LastReply;
    if (reply.Connection == nullptr || reply.Connection != static_cast<CNVRCmdBase*>(CNVRCommand::Instance().ActiveNVR))
        return;
    if (m_pending.Find(reply.TransactionID) != CamAddPendingIds::Kind::Row)
        return;
    m_pending.RowAnswered(reply.TransactionID);
    if (reply.ReplyCommandID != static_cast<uint16_t>(reply.RequestCommandID + 1)) {
        Balloon(GetLangText(IDS_NO_RESPOND));
        return;
    }
    if (reply.Reply == nullptr) {
        Balloon(GetLangText(IDS_RESPOND_FORMAT_ERROR));
        return;
    }
    if (reply.RequestCommandID == 19)
        AddReply(reply);
    else if (reply.RequestCommandID == 21)
        MoveReply(reply);
}

void CDlgNVRCameraAddOnvifStatic::AddReply(const NVRLastReply& reply)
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
    // The NVR names the camera's device id; the camera password stays empty.
    record.SerialNumber = Bytes(added->Field20, strnlen(reinterpret_cast<const char*>(added->Field20), sizeof added->Field20));
    record.DeviceNumber = DeviceIdToNumber(record.SerialNumber.c_str());
    record.AccountName = Bytes(request->Account.Text, request->Account.Length);
    record.AccountPassword = Bytes(request->AccountPassword.Text, request->AccountPassword.Length);
    record.URL = Bytes(request->URL.Text, request->URL.Length);
    record.Rtmp1Server = Text(added->Rtmp1.Server, added->Rtmp1.ServerLength);
    record.Rtmp1Stream1 = Text(added->Rtmp1.Stream1, added->Rtmp1.Stream1Length);
    record.Rtmp1Stream2 = Text(added->Rtmp1.Stream2, added->Rtmp1.Stream2Length);
    record.Rtmp2Server = Text(added->Rtmp2.Server, added->Rtmp2.ServerLength);
    record.Rtmp2Stream1 = Text(added->Rtmp2.Stream1, added->Rtmp2.Stream1Length);
    record.Rtmp2Stream2 = Text(added->Rtmp2.Stream2, added->Rtmp2.Stream2Length);
    CNVRCameraList& model = CNVRCameraList::Instance();
    model.AddCamera(record);
    const int row = FindRowByKey(m_queue.FindKeyByText2(record.URL));
    if (row >= 0)
        ShowOldGroup(row, record.URL);
    model.NotifyCameraList(0);
    NVRSystemAbility& ability = CNVRCommand::Instance().NVRAbility;
    ability.CamerasInUse = added->CamerasInUse;
    if (ability.OnvifSupport != 0 && added->HasOnvifInUse != 0)
        ability.OnvifCamerasInUse = added->OnvifInUse;
    m_owner->UpdateCapacityText();
    Balloon(GetLangText(IDS_APPLY_SUCCESS));
}

void CDlgNVRCameraAddOnvifStatic::MoveReply(const NVRLastReply& reply)
{
    const uint32_t result = static_cast<const MoveCameraReply*>(reply.Reply)->Result;
    if (result != 0) {
        Balloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result)));
        return;
    }
    const auto* request = static_cast<const MoveCameraRequest*>(reply.KeptRequest);
    CNVRCameraList& model = CNVRCameraList::Instance();
    for (uint32_t i = 0; i < request->Count; ++i) {
        model.MoveCamera(request->GroupID, request->IDs[i]);
        const std::string url = model.GetCameraById(request->IDs[i]).URL;
        const int row = FindRowByKey(m_queue.FindKeyByText2(url));
        if (row >= 0)
            ShowOldGroup(row, url);
    }
    model.NotifyCameraList(0);
    Balloon(GetLangText(IDS_APPLY_SUCCESS));
}
