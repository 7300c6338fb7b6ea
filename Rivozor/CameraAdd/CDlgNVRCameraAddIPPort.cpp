#include "CDlgNVRCameraAddIPPort.h"

#include "CDlgAddCamWithIP.h"
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRMoveToGroup.h"
#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CamAddRows.h"
#include "CameraCodecs.h"
#include "CameraConfigCodecs.h"
#include "LangText.h"
#include "TLib/CodePages.h"
#include "TLib/DeviceId.h"
#include "TLib/IPv4Text.h"
#include "TLib/Md5Digest.h"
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
const DialogTemplateRegistration kRegistration{{CDlgNVRCameraAddIPPort::IDD, WS_CHILD, 0, {559, 316}, L"", kItems}};

constexpr int kSubPage = CDlgNVRCameraAdd::kSubPageIPPort;
constexpr uint8_t kKind = 1;
constexpr COLORREF kNewRow = 0x404080;
constexpr COLORREF kOnNvrRow = 0xC0C0C0;

struct Column {
    const std::wstring* key;
    int widthDelta;
};
const Column kColumns[] = {{&IDS_INDEX, -50}, {&IDS_NAME, -20}, {&IDS_IP, 10}, {&IDS_SERIAL, 70}, {&IDS_OLD_GROUP, -10}};

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

template <size_t N>
std::string Text(const uint8_t (&field)[N], uint32_t length) { return Bytes(field, std::min<size_t>(length, N)); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRCameraAddIPPort, CDialogChild)
    ON_BN_CLICKED(kAddToList, &CDlgNVRCameraAddIPPort::OnAddToList)
    ON_BN_CLICKED(kDelete, &CDlgNVRCameraAddIPPort::OnDelete)
    ON_BN_CLICKED(kGroupButton, &CDlgNVRCameraAddIPPort::OnGroupButton)
END_MESSAGE_MAP()

CDlgNVRCameraAddIPPort::CDlgNVRCameraAddIPPort(CDlgNVRCameraAdd* owner) : CDialogChild(IDD, owner), m_owner(owner)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRCamAddActiveSink>(this);
    hub.Advise<CNVRCamAddNumActiveSink>(this);
    hub.Advise<CNVRCommandSink>(this);
}

CDlgNVRCameraAddIPPort::~CDlgNVRCameraAddIPPort()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRCamAddActiveSink>(this);
    hub.Unadvise<CNVRCamAddNumActiveSink>(this);
    hub.Unadvise<CNVRCommandSink>(this);
}

void CDlgNVRCameraAddIPPort::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kDelete, m_delete);
    DDX_Control(dx, kAddToList, m_addToList);
    DDX_Control(dx, kList, m_list);
    DDX_Control(dx, kGroupLabel, m_groupLabel);
    DDX_Control(dx, kGroupButton, m_groupButton);
}

BOOL CDlgNVRCameraAddIPPort::OnInitDialog()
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

void CDlgNVRCameraAddIPPort::Balloon(const std::wstring& text) { ShowCtrlBalloon(&m_list, text, true, 0); }

void CDlgNVRCameraAddIPPort::OnCamAddActive()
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

void CDlgNVRCameraAddIPPort::OnAddToList()
{
    CDlgAddCamWithIP popup(0, nullptr);
    if (popup.DoModal() != IDOK)
        return;
    QueueEntry(popup.GetEntry());
}

bool CDlgNVRCameraAddIPPort::QueueEntry(const IPCameraEntry& entry)
{
    NVRCameraRecord record;
    record.Kind = kKind;
    record.SerialNumber = ToString(entry.serial);
    record.DeviceNumber = DeviceIdToNumber(record.SerialNumber.c_str());
    if (m_queue.FindKeyBySerial(record.SerialNumber) != 0) {
        ShowCtrlBalloon(&m_addToList, GetLangText(IDS_ADDCAM_SNEXIST), true, 0);
        return false;
    }
    record.Name = WideToUtf8(entry.name);
    record.IP = TextToIP(entry.ipText);
    record.Port = entry.port;
    record.Password = Md5Digest(ToString(entry.password));
    const uint32_t key = m_queue.Add(record);
    const int row = m_list.InsertItem(m_list.GetItemCount(), L"", 0xFFFFFF);
    m_list.SetItemText(row, kColumnIndex, std::to_wstring(m_list.GetItemCount()).c_str());
    m_list.SetItemText(row, kColumnName, entry.name.c_str());
    m_list.SetItemText(row, kColumnIP, entry.ipText.c_str());
    m_list.SetItemText(row, kColumnSerial, entry.serial.c_str());
    m_list.SetItemData(row, key);
    ShowOldGroup(row, record.SerialNumber);
    return true;
}

void CDlgNVRCameraAddIPPort::OnDelete()
{
    if (m_list.GetItemCount() == 0)
        ShowCtrlBalloon(&m_delete, GetLangText(IDS_ADDCAM_NOACC), true, 0);
}

void CDlgNVRCameraAddIPPort::OnGroupButton()
{
    CDlgNVRMoveToGroup picker(0, 0, nullptr);
    if (picker.DoModal() == IDOK && CNVRCommand::Instance().ActiveNVR != nullptr)
        m_owner->SelectGroupInTree(picker.GetChosenGroup());
}

std::wstring CDlgNVRCameraAddIPPort::OldGroupText(const std::string& serial) const
{
    return Utf8ToWide(CNVRCameraList::Instance().GetCameraGroupByText(serial, 0).Name);
}

void CDlgNVRCameraAddIPPort::ShowOldGroup(int row, const std::string& serial)
{
    const std::wstring group = OldGroupText(serial);
    m_list.SetItemText(row, kColumnOldGroup, group.c_str());
    m_list.SetItemColor(row, group == GetLangText(IDS_NONE) ? kNewRow : kOnNvrRow);
}

int CDlgNVRCameraAddIPPort::FindRowByKey(uint32_t key) const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetItemData(row) == key)
            return row;
    return -1;
}

void CDlgNVRCameraAddIPPort::OnCamAddNumActive()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    if (!IsValidWindow(this) || hub.CamAddPage != kSubPage)
        return;
    AddRows(RowsToAdd(m_list, hub.CamAddNum));
}

void CDlgNVRCameraAddIPPort::AddRows(const std::vector<int>& rows)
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
        if (OldGroupText(record.SerialNumber) == GetLangText(IDS_NONE)) {
            AddCameraRequest request{};
            request.Kind = kKind;
            request.GroupID = target;
            request.Name = {static_cast<uint8_t>(std::min<size_t>(record.Name.size(), 255)),
                            reinterpret_cast<const uint8_t*>(record.Name.data())};
            std::memcpy(request.Serial, record.SerialNumber.data(), std::min(record.SerialNumber.size(), sizeof request.Serial));
            std::memcpy(request.PasswordDigest, record.Password.data(), std::min(record.Password.size(), sizeof request.PasswordDigest));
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

void CDlgNVRCameraAddIPPort::OnCommandReply()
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

void CDlgNVRCameraAddIPPort::AddReply(const NVRLastReply& reply)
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
    if (row >= 0)
        ShowOldGroup(row, record.SerialNumber);
    model.NotifyCameraList(0);
    NVRSystemAbility& ability = CNVRCommand::Instance().NVRAbility;
    ability.CamerasInUse = added->CamerasInUse;
    if (ability.OnvifSupport != 0 && added->HasOnvifInUse != 0)
        ability.OnvifCamerasInUse = added->OnvifInUse;
    m_owner->UpdateCapacityText();
    Balloon(GetLangText(IDS_APPLY_SUCCESS));
}

void CDlgNVRCameraAddIPPort::MoveReply(const NVRLastReply& reply)
{
    if (static_cast<const MoveCameraReply*>(reply.Reply)->Result != 0)
        return;
    const auto* request = static_cast<const MoveCameraRequest*>(reply.KeptRequest);
    CNVRCameraList& model = CNVRCameraList::Instance();
    for (uint32_t i = 0; i < request->Count; ++i) {
        model.MoveCamera(request->GroupID, request->IDs[i]);
        const std::string serial = model.GetCameraById(request->IDs[i]).SerialNumber;
        const int row = FindRowByKey(m_queue.FindKeyBySerial(serial));
        if (row >= 0)
            ShowOldGroup(row, serial);
    }
    model.NotifyCameraList(0);
    Balloon(GetLangText(IDS_APPLY_SUCCESS));
}
