#include "CDlgUpdateNVR.h"

#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CRivozorMan.h"
#include "CfgErrorText.h"
#include "FirmwareCodecs.h"
#include "LangText.h"
#include "NVRPasswordPrompt.h"
#include "TLib/Base64.h"
#include "TLib/Crc32.h"
#include "platform/files/path_bytes.h"
#include "platform/files/regular_file.h"
#include "platform/files/shown_name.h"
#include "platform/text/codepage.h"
#include "platform/time/clock.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "ui/file_dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

enum : int {
    kInfo = 1435,
    kFolderLabel = 1430,
    kTree = 1436,
    kFolder = 1431,
    kStart = 1429,
    kUntickAll = 1434,
    kTickAll = 1432,
    kOk = 1106,
    kBrowse = 1108,
    kClose = 1105,
};

const DialogItem kItems[] = {
    {kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {532, 5, 552, 25}},
    {kInfo, WC_STATICW, SS_LEFT, {20, 40, 540, 62}},
    {kFolderLabel, WC_STATICW, SS_LEFT, {20, 72, 120, 96}},
    {kFolder, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {125, 72, 435, 96}},
    {kBrowse, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {445, 71, 540, 97}},
    {kTree, WC_STATICW, SS_NOTIFY, {20, 106, 540, 336}, false, L"", WS_EX_CLIENTEDGE},
    {kTickAll, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {20, 350, 115, 376}},
    {kUntickAll, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {125, 350, 220, 376}},
    {kStart, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {300, 350, 435, 376}},
    {kOk, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {445, 350, 540, 376}},
};
const DialogTemplateRegistration kRegistration{{CDlgUpdateNVR::IDD, WS_POPUP, 0, {560, 392}, L"", kItems}};

constexpr uint32_t kImageMagic = 0x78646B43;
constexpr size_t kHeaderSize = 20;
constexpr uint32_t kBlockTaken = 0;
constexpr uint32_t kResend = 56;
constexpr uint32_t kWriting = 57;
constexpr uint32_t kMaxBlockSize = 0xFFFF;  // the block length field of SendImage is 16-bit

// The share of blocks sent, in whole percent rounded up, as the row shows it.
uint32_t UploadPercent(const UpdateState& state)
{
    const double share = state.BlockCount != 0 ? static_cast<double>(state.NextBlock) * 100 / state.BlockCount : 0;
    return static_cast<uint32_t>(std::ceil(share));
}

uint32_t LittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Every byte from offset 8 on.
uint32_t ImageCrc(const std::vector<uint8_t>& image)
{
    uint32_t crc = 0;
    Crc32(crc, image.data() + 8, static_cast<uint32_t>(image.size() - 8));
    return crc;
}

std::string FieldText(const uint8_t* field, size_t size)
{
    const auto* begin = reinterpret_cast<const char*>(field);
    return std::string(begin, std::find(begin, begin + size, '\0'));
}

// A version code that the NVR or the image gives, in the locale's code set up to its first zero
// byte, shown as an outside name is.
std::wstring ShownCode(const std::string& code)
{
    return platform::ShownNameText(platform::DecodeCodePage(CP_ACP, code.substr(0, code.find('\0'))));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgUpdateNVR, CDialogPopup)
    ON_BN_CLICKED(kBrowse, &CDlgUpdateNVR::OnBrowse)
    ON_BN_CLICKED(kTickAll, &CDlgUpdateNVR::OnTickAll)
    ON_BN_CLICKED(kUntickAll, &CDlgUpdateNVR::OnUntickAll)
    ON_BN_CLICKED(kStart, &CDlgUpdateNVR::OnStart)
    ON_BN_CLICKED(kOk, &CDlgUpdateNVR::OnCloseOk)
    ON_BN_CLICKED(kClose, &CDlgUpdateNVR::OnCloseCancel)
    ON_NOTIFY(NM_CLICK, kTree, &CDlgUpdateNVR::OnTreeClick)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgUpdateNVR::CDlgUpdateNVR(CWnd* parent) : CDialogPopup(IDD, parent)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRCommandSink>(this);
    hub.Advise<CUpdateNVRImageInfoSink>(this);
    hub.Advise<CNVRIntraRemoveSink>(this);
}

CDlgUpdateNVR::~CDlgUpdateNVR()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRCommandSink>(this);
    hub.Unadvise<CUpdateNVRImageInfoSink>(this);
    hub.Unadvise<CNVRIntraRemoveSink>(this);
}

void CDlgUpdateNVR::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kInfo, m_info);
    DDX_Control(dx, kFolderLabel, m_folderLabel);
    DDX_Control(dx, kTree, m_tree);
    DDX_Control(dx, kFolder, m_folderEdit);
    DDX_Control(dx, kStart, m_start);
    DDX_Control(dx, kUntickAll, m_untickAll);
    DDX_Control(dx, kTickAll, m_tickAll);
    DDX_Control(dx, kOk, m_ok);
    DDX_Control(dx, kBrowse, m_browse);
    DDX_Control(dx, kClose, m_close);
}

BOOL CDlgUpdateNVR::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SkinButton(&m_close, 3, 1);
    for (CTsButtonST* button : {&m_start, &m_untickAll, &m_tickAll, &m_ok, &m_browse})
        SkinButton(button, 4, 1);
    SkinEdit(&m_folderEdit);
    SetCtrlBorderColor(&m_folderEdit, RGB(164, 168, 179));
    SkinStatic(&m_info);
    SkinStatic(&m_folderLabel);
    SkinGenericCtrl(&m_tree);
    m_info.SetTextColor(RGB(0, 0, 255));
    ApplyCtrlFont(&m_info, 20);

    RECT client{};
    m_tree.GetClientRect(&client);
    const int w = client.right - client.left;
    m_tree.InsertColumn(0, GetLangText(IDS_UPDATE_NVRNAME).c_str(), HDF_LEFT, w / 3);
    m_tree.InsertColumn(1, GetLangText(IDS_NVR_CURVERSION).c_str(), HDF_LEFT, w / 3 - 30);
    m_tree.InsertColumn(2, GetLangText(IDS_UPDATE_UPDATESTATE).c_str(), HDF_LEFT, w / 3 + 30);
    m_tree.GetTreeCtrl().ModifyStyle(0, TVS_CHECKBOXES | TVS_SHOWSELALWAYS);
    CRivozorMan::Instance().AttachTreeSmallImages(&m_tree.GetTreeCtrl());

    FillList();
    EnableImageControls(false);
    SetTimer(kStallTimer, kStallPeriodMs, nullptr);
    // The folder choice, the first step, has the focus rather than the caption's close button.
    m_browse.SetFocus();
    return FALSE;
}

BOOL CDlgUpdateNVR::PreTranslateMessage(MSG* message)
{
    // Space ticks the row under the tree's caret as a click on its box does: an NVR not logged
    // in asks for its password first and stays unticked without it.
    CTreeCtrl& tree = m_tree.GetTreeCtrl();
    if (message != nullptr && message->message == WM_KEYDOWN && message->wParam == VK_SPACE &&
        message->hwnd == tree.GetSafeHwnd()) {
        const HTREEITEM row = tree.GetSelectedItem();
        if (row != nullptr && RefusesTick(row))
            return TRUE;
    }
    return CDialogPopup::PreTranslateMessage(message);
}

void CDlgUpdateNVR::FillList()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    CTreeCtrl& tree = m_tree.GetTreeCtrl();
    for (CNVRCmdIntra* intra : hub.GetNVRList()) {
        const NVRRecord* record = intra->GetRecord();
        const std::wstring name = platform::ShownNameText(FieldText(record->Name, sizeof record->Name));
        const int image = !intra->IsLoggedIn() ? 3 : intra == hub.ActiveNVR ? 2 : 1;
        HTREEITEM row = tree.InsertItem(name.c_str(), image, image, TVI_ROOT, TVI_LAST);
        m_tree.SetItemText(row, 1, ShownCode(intra->GetDeviceCode()).c_str());
        tree.SetItemData(row, reinterpret_cast<DWORD_PTR>(intra));
    }
}

HTREEITEM CDlgUpdateNVR::RowOf(CNVRCmdIntra* intra) const
{
    const auto found = m_rows.find(intra);
    if (found != m_rows.end())
        return found->second;
    CCustomTreeChildCtrl& tree = const_cast<CColumnTreeCtrl&>(m_tree).GetTreeCtrl();
    for (HTREEITEM row = tree.GetRootItem(); row != nullptr; row = tree.GetNextSiblingItem(row)) {
        if (reinterpret_cast<CNVRCmdIntra*>(tree.GetItemData(row)) == intra)
            return row;
    }
    return nullptr;
}

void CDlgUpdateNVR::EnableImageControls(bool enable)
{
    for (CWnd* control : {static_cast<CWnd*>(&m_tree), static_cast<CWnd*>(&m_tickAll),
                          static_cast<CWnd*>(&m_untickAll), static_cast<CWnd*>(&m_start)})
        control->EnableWindow(enable ? TRUE : FALSE);
}

void CDlgUpdateNVR::EnableStartControls(bool enable)
{
    for (CWnd* control : {&m_start, &m_browse, &m_tickAll, &m_untickAll})
        control->EnableWindow(enable ? TRUE : FALSE);
}

bool CDlgUpdateNVR::CheckImage(const std::wstring& path, std::wstring& info)
{
    // Only a regular file: an image path that is a folder or a named pipe cannot be opened.
    const std::optional<std::string> bytes =
        platform::ReadRegularFile(platform::PathBytes(path)).bytes;
    if (!bytes) {
        info = GetLangText(IDS_UPDATE_IMAGEINFO2);
        return false;
    }
    if (bytes->size() < kHeaderSize) {
        info = GetLangText(IDS_UPDATE_IMAGEINFO3);
        return false;
    }
    std::vector<uint8_t> image(bytes->begin(), bytes->end());
    if (LittleEndian32(image.data()) != kImageMagic || ImageCrc(image) != LittleEndian32(image.data() + 4)) {
        info = GetLangText(IDS_UPDATE_IMAGEINFO3);
        return false;
    }
    m_imageVersion = FieldText(image.data() + 12, 8);
    m_image = std::move(image);
    info = FormatLangText(IDS_UPDATE_IMAGEINFO1, ShownCode(m_imageVersion));
    return true;
}

void CDlgUpdateNVR::OnBrowse()
{
    const std::optional<std::wstring> folder =
        BrowseForFolder(GetSafeHwnd(), L"", BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_BROWSEINCLUDEURLS);
    if (!folder)
        return;
    m_folder = *folder;
    // Only read: the image is found from m_folder, the name itself.
    m_folderEdit.SetWindowText(platform::ShownNameText(m_folder).c_str());
    std::wstring info;
    m_imageValid = CheckImage(m_folder + L"/" + kImageName, info) ? 1 : 0;
    EnableImageControls(m_imageValid != 0);
    m_info.SetText(info, 0);
    Invalidate(TRUE);
}

bool CDlgUpdateNVR::EnsureLoggedIn(HTREEITEM row)
{
    CTreeCtrl& tree = m_tree.GetTreeCtrl();
    auto* intra = reinterpret_cast<CNVRCmdIntra*>(tree.GetItemData(row));
    if (intra == nullptr)
        return false;
    if (intra->IsLoggedIn())
        return true;
    if (!AskNVRPassword(intra, true))
        return false;
    // The popup ran a modal loop: the row may have gone with its NVR meanwhile.
    if (RowOf(intra) != row)
        return false;
    tree.SetItemImage(row, 1, 1);
    m_tree.SetItemText(row, 1, ShownCode(intra->GetDeviceCode()).c_str());
    return true;
}

bool CDlgUpdateNVR::RefusesTick(HTREEITEM row)
{
    CTreeCtrl& tree = m_tree.GetTreeCtrl();
    const auto* intra = reinterpret_cast<CNVRCmdIntra*>(tree.GetItemData(row));
    return !tree.GetCheck(row) && intra != nullptr && !intra->IsLoggedIn() && !EnsureLoggedIn(row);
}

void CDlgUpdateNVR::OnTickAll()
{
    CTreeCtrl& tree = m_tree.GetTreeCtrl();
    for (HTREEITEM row = tree.GetRootItem(); row != nullptr;) {
        const HTREEITEM next = tree.GetNextSiblingItem(row);
        if (!tree.GetCheck(row) && EnsureLoggedIn(row))
            tree.SetCheck(row, TRUE);
        row = next;
    }
}

void CDlgUpdateNVR::OnUntickAll()
{
    CTreeCtrl& tree = m_tree.GetTreeCtrl();
    for (HTREEITEM row = tree.GetRootItem(); row != nullptr; row = tree.GetNextSiblingItem(row)) {
        if (tree.GetCheck(row))
            tree.SetCheck(row, FALSE);
    }
}

void CDlgUpdateNVR::OnTreeClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    CTreeCtrl& tree = m_tree.GetTreeCtrl();
    const DWORD position = GetMessagePos();
    CPoint point(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)));
    tree.ScreenToClient(&point);
    UINT flags = 0;
    const HTREEITEM row = tree.HitTest(point, &flags);
    if (row != nullptr && (flags & TVHT_ONITEMSTATEICON) != 0 && RefusesTick(row))
        *result = 1;
}

void CDlgUpdateNVR::OnStart()
{
    m_rows.clear();
    m_states.clear();
    CTreeCtrl& tree = m_tree.GetTreeCtrl();
    for (HTREEITEM row = tree.GetRootItem(); row != nullptr; row = tree.GetNextSiblingItem(row)) {
        if (tree.GetCheck(row))
            m_rows[reinterpret_cast<CNVRCmdIntra*>(tree.GetItemData(row))] = row;
    }
    // StartNVR may end an entry at once; walk a copy.
    const std::map<CNVRCmdIntra*, HTREEITEM> rows = m_rows;
    for (const auto& [intra, row] : rows) {
        if (intra->GetDeviceCode().empty())
            m_tree.SetItemText(row, 2, GetLangText(IDS_UPDATE_UNDEPEND).c_str());
        else if (intra->GetState() != 1)
            m_tree.SetItemText(row, 2, GetLangText(IDS_NVR_UPDATE_NETDENY).c_str());
        else
            StartNVR(intra);
    }
}

void CDlgUpdateNVR::StartNVR(CNVRCmdIntra* intra)
{
    auto [entry, created] = m_states.try_emplace(intra);
    if (created) {
        entry->second.LastActivity = GetTickCount();
        m_busy = 1;
        EnableStartControls(false);
    }
    UpdateImageRequest request{};
    request.ImageSize = static_cast<uint32_t>(m_image.size());
    // The field holds 60 bytes: a longer Base64 text cannot be sent, so the NVR is not asked.
    const std::string password = Base64EncodeString(intra->GetPassword());
    entry->second.PendingID = 0;
    if (password.size() <= sizeof request.Password) {
        std::memcpy(request.Password, password.data(), password.size());
        entry->second.PendingID = intra->SendCmd(124, &request, AUTO);
    }
    if (entry->second.PendingID == 0)
        Fail(intra);
}

void CDlgUpdateNVR::Fail(CNVRCmdIntra* intra)
{
    const auto entry = m_states.find(intra);
    if (entry == m_states.end())
        return;
    entry->second.State = 4;
    ShowRowState(intra, 0);
    FinishNVR(intra);
}

void CDlgUpdateNVR::SendBlock(CNVRCmdIntra* intra)
{
    UpdateState& state = m_states.at(intra);
    const uint64_t offset = static_cast<uint64_t>(state.NextBlock) * state.BlockSize;
    // Only blocks inside the image are ever sent; an NVR naming another one ends the entry.
    if (state.NextBlock >= state.BlockCount || offset >= m_image.size()) {
        Fail(intra);
        return;
    }
    const auto length = static_cast<uint16_t>(std::min<uint64_t>(state.BlockSize, m_image.size() - offset));
    const SendImageRequest request{state.TransferID, state.NextBlock, length, m_image.data() + offset};
    state.PendingID = intra->SendCmd(126, &request, AUTO);
    if (state.PendingID == 0)
        Fail(intra);
}

void CDlgUpdateNVR::SendWrite(CNVRCmdIntra* intra)
{
    UpdateState& state = m_states.at(intra);
    const WriteImageRequest request{state.TransferID};
    state.PendingID = intra->SendCmd(128, &request, AUTO);
    if (state.PendingID == 0)
        Fail(intra);
}

void CDlgUpdateNVR::OnCommandReply()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    if (!IsValidWindow(this))
        return;
    const NVRLastReply reply = hub.LastReply;
    auto* intra = static_cast<CNVRCmdIntra*>(nullptr);
    for (const auto& [candidate, state] : m_states) {
        if (static_cast<CNVRCmdBase*>(candidate) == reply.Connection)
            intra = candidate;
    }
    if (intra == nullptr || reply.Reply == nullptr)
        return;
    UpdateState& state = m_states.at(intra);
    if (reply.RequestCommandID == 124) {
        if (reply.ReplyCommandID != 125 || reply.TransactionID != state.PendingID)
            return;
        const auto& opened = *static_cast<const UpdateImageReply*>(reply.Reply);
        if (opened.Result != 0) {
            ShowRowState(intra, opened.Result);
            FinishNVR(intra);
            return;
        }
        // A block size the 16-bit length field cannot carry, or 0, leaves nothing to send.
        if (opened.BlockSize == 0 || opened.BlockSize > kMaxBlockSize) {
            Fail(intra);
            return;
        }
        state.TransferID = opened.TransferID;
        state.BlockSize = opened.BlockSize;
        state.NextBlock = 0;
        state.BlockCount = static_cast<uint32_t>(std::ceil(static_cast<double>(m_image.size()) / opened.BlockSize));
        state.WriteProgress = 0;
        state.State = 1;
        state.LastActivity = GetTickCount();
        state.PendingID = 0;
        SendBlock(intra);
        return;
    }
    if (reply.RequestCommandID == 126) {
        if (reply.ReplyCommandID != 127 || reply.TransactionID != state.PendingID)
            return;
        const auto& taken = *static_cast<const SendImageReply*>(reply.Reply);
        if (taken.Result == kBlockTaken) {
            if (taken.BlockIndex >= state.BlockCount) {
                Fail(intra);
                return;
            }
            const uint32_t shown = UploadPercent(state);
            state.NextBlock = taken.BlockIndex + 1;
            state.LastActivity = GetTickCount();
            state.PendingID = 0;
            if (state.NextBlock == state.BlockCount) {
                state.State = 2;
                SendWrite(intra);
            } else {
                SendBlock(intra);
            }
            // A failed send ends the entry. The row's text changes a hundred times an upload,
            // not with every block.
            const auto entry = m_states.find(intra);
            if (entry != m_states.end() && (entry->second.State != 1 || UploadPercent(entry->second) != shown))
                ShowRowState(intra, 0);
        } else if (taken.Result == kResend) {
            state.NextBlock = taken.BlockIndex;
            state.LastActivity = GetTickCount();
            SendBlock(intra);
        } else {
            ShowRowState(intra, taken.Result);
            FinishNVR(intra);
        }
        return;
    }
    if (reply.ReplyCommandID != 129)
        return;
    const auto& written = *static_cast<const WriteImageReply*>(reply.Reply);
    if (written.Result == 0) {
        state.State = 3;
        ShowRowState(intra, 0);
        FinishNVR(intra);
    } else if (written.Result == kWriting) {
        state.WriteProgress = written.Progress;
        state.LastActivity = GetTickCount();
        ShowRowState(intra, 0);
    } else {
        ShowRowState(intra, written.Result);
        FinishNVR(intra);
    }
}

void CDlgUpdateNVR::ShowRowState(CNVRCmdIntra* intra, uint32_t code)
{
    const auto entry = m_states.find(intra);
    const auto row = m_rows.find(intra);
    if (entry == m_states.end() || row == m_rows.end())
        return;
    const UpdateState& state = entry->second;
    std::wstring text;
    if (code != 0) {
        text = GetCfgErrorText(code);
    } else {
        switch (state.State) {
        case 1: text = FormatLangNum(IDS_UPDATE_UPLOADPROGS, UploadPercent(state)); break;
        case 2: text = FormatLangNum(IDS_UPDATE_WRITEPROGS, state.WriteProgress); break;
        case 3: text = GetLangText(IDS_UPDATE_UPDATEFINISH); break;
        case 4: text = GetLangText(IDS_UPDATE_EXCEPT); break;
        default: break;
        }
    }
    m_tree.SetItemText(row->second, 2, text.c_str());
}

void CDlgUpdateNVR::FinishNVR(CNVRCmdIntra* intra)
{
    m_states.erase(intra);
    if (!m_states.empty())
        return;
    m_busy = 0;
    EnableStartControls(true);
}

void CDlgUpdateNVR::OnTimer(UINT_PTR id)
{
    if (id != kStallTimer || m_states.empty())
        return;
    const uint32_t now = GetTickCount();
    std::vector<CNVRCmdIntra*> stalled;
    for (const auto& [intra, state] : m_states) {
        if (now - state.LastActivity > kStallLimitMs)
            stalled.push_back(intra);
    }
    for (CNVRCmdIntra* intra : stalled)
        Fail(intra);
}

void CDlgUpdateNVR::OnUpdateNVRImageInfo(CNVRCmdIntra* intra)
{
    if (!IsValidWindow(this) || m_states.count(intra) != 0)
        return;
    const auto row = m_rows.find(intra);
    if (row == m_rows.end())
        return;
    m_tree.SetItemText(row->second, 1, ShownCode(m_imageVersion).c_str());
    m_tree.SetItemText(row->second, 2, GetLangText(IDS_NVR_RELOGIN).c_str());
}

void CDlgUpdateNVR::OnIntraRemove(CNVRCmdIntra* intra)
{
    if (!IsValidWindow(this))
        return;
    // The NVR's row and its update go together, so no later step addresses a deleted row.
    CTreeCtrl& tree = m_tree.GetTreeCtrl();
    if (HTREEITEM row = RowOf(intra))
        tree.DeleteItem(row);
    m_rows.erase(intra);
    if (m_states.erase(intra) != 0 && m_states.empty()) {
        m_busy = 0;
        EnableStartControls(true);
    }
}

void CDlgUpdateNVR::OnClose(CTsButtonST& button, int result)
{
    if (m_busy != 0) {
        ShowCtrlBalloon(&button, GetLangText(IDS_UPDATE_WAITING), true, 0);
        return;
    }
    EndDialog(result);
}
