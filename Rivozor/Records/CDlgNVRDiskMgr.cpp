/*
 * Lists the active NVR's disks and sends the ticked ones back to be initialised or deleted, or as
 * recording paths on device variant 2. OnSetActive sends request 116, and OnCommandReply gathers
 * its segments in m_disks and has FillDiskList rebuild the rows, with m_rows mapping each disk row
 * to its record. A press in the button row leads through a question to SendDiskOperation, which
 * disables the page until a reply or the timer calls EndOperation. m_transactionID ties replies to
 * the latest request, and a successful operation goes on to SendReboot.
 */
#include "CDlgNVRDiskMgr.h"

#include "CDlgDiskinitmsg.h"
#include "CNVRCmdIntra.h"
#include "CWndWaiting.h"
#include "CfgErrorText.h"
#include "DiskRows.h"
#include "FixedHeader.h"
#include "LangText.h"
#include "NVRPageSinks.h"
#include "SkinCtrlLookup.h"
#include "SystemCodecs.h"
#include "platform/files/shown_name.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "ui/tab_order.h"

#include <algorithm>

namespace {

enum : int { kList = 1426 };

const DialogItem kItems[] = {
    // Tab runs through the boxes and buttons in the rows: the rows themselves do nothing.
    {kList, L"SysListView32", LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL | WS_BORDER, {10, 10, 870, 430}, false, L"",
     WS_EX_CONTROLPARENT},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRDiskMgr::IDD, WS_CHILD, 0, {880, 440}, L"", kItems}};

constexpr COLORREF kDiskColour = RGB(192, 192, 192);
constexpr COLORREF kInUseColour = RGB(143, 189, 236);
constexpr COLORREF kButtonRowColour = RGB(144, 153, 162);

struct Column {
    const std::wstring* key;  // null: "I/O"
    int format;
    int width;                // below 0: the client width less this
};

// The column sets by layout number; layout 0 has none. The one negative width in a set is the sum
// of its fixed widths, so that column takes the rest of the client area. In layout 4 the fixed
// ones add up to 45+65+55+60+75+70+80 = 450, so a client 858 wide gives the serial column 408.
// Change a fixed width and the negative one must change with it.
const std::vector<Column>& LayoutColumns(int layout)
{
    static const std::vector<Column> layouts[] = {
        {},
        {{&IDS_DISKMGR_RECPATH, LVCFMT_LEFT, -340}, {&IDS_DISKMGR_SIZE, LVCFMT_RIGHT, 80},
         {&IDS_DISKMGR_BRECPATH, LVCFMT_CENTER, 100}, {&IDS_DISKMGR_ADDPATH, LVCFMT_CENTER, 80},
         {&IDS_DISKMGR_DELPATH, LVCFMT_CENTER, 80}},
        {{&IDS_SERIAL, LVCFMT_LEFT, -340}, {&IDS_DISKMGR_SIZE, LVCFMT_RIGHT, 80},
         {&IDS_DISKMGR_BINIT, LVCFMT_CENTER, 100}, {&IDS_DISKMGR_INIT, LVCFMT_CENTER, 80},
         {&IDS_DISKMGR_DELETE, LVCFMT_CENTER, 80}},
        {{&IDS_DISKMGR_CHANNEL, LVCFMT_LEFT, 55}, {&IDS_DISKMGR_RECPATH, LVCFMT_LEFT, -485},
         {&IDS_DISKMGR_HEALTH, LVCFMT_CENTER, 75}, {&IDS_DISKMGR_TEMPTURE, LVCFMT_CENTER, 60},
         {nullptr, LVCFMT_CENTER, 60}, {&IDS_DISKMGR_SIZE, LVCFMT_RIGHT, 75},
         {&IDS_DISKMGR_ADDPATH, LVCFMT_CENTER, 80}, {&IDS_DISKMGR_DELPATH, LVCFMT_CENTER, 80}},
        {{&IDS_DISKMGR_CHANNEL, LVCFMT_LEFT, 45}, {&IDS_SERIAL, LVCFMT_LEFT, -450},
         {&IDS_DISKMGR_HEALTH, LVCFMT_CENTER, 65}, {&IDS_DISKMGR_TEMPTURE, LVCFMT_CENTER, 55},
         {nullptr, LVCFMT_CENTER, 60}, {&IDS_DISKMGR_SIZE, LVCFMT_RIGHT, 75},
         {&IDS_DISKMGR_INIT, LVCFMT_CENTER, 70}, {&IDS_DISKMGR_DELETE, LVCFMT_CENTER, 80}},
    };
    // Numbers outside the table fall to its nearest end: -1 gives the empty layout 0, and 9 gives
    // layout 4.
    return layouts[std::clamp(layout, 0, 4)];
}

// Returns a reference to the key itself, not to a temporary. Any value other than Good and Normal
// reads as bad, and HealthPicture falls back the same way, so text and picture agree.
const std::wstring& HealthKey(DiskHealth health)
{
    switch (health) {
    case DiskHealth::Good: return IDS_DISKMGR_HEALTH_GOOD;
    case DiskHealth::Normal: return IDS_DISKMGR_HEALTH_NORMAL;
    default: return IDS_DISKMGR_HEALTH_BAD;
    }
}

// Read anew at each call and null while no NVR is active, so callers test it before use.
CNVRCmdIntra* Active() { return CNVRCommand::Instance().ActiveNVR; }

// The page's pictures by id: the cells' boxes, the button row's faces, the health pictures.
enum : int { kBoxPicture = 117, kInitPicture = 113, kUninstallPicture = 115 };

HBITMAP Picture(int id) { return GetSkinCtrlPicture(CDlgNVRDiskMgr::IDD, id); }

int HealthPicture(DiskHealth health)
{
    switch (health) {
    case DiskHealth::Good: return 118;
    case DiskHealth::Normal: return 119;
    default: return 120;
    }
}

// The disk list's columns keep their widths: the cell boxes and buttons sit at fixed places.
constexpr const wchar_t* kHeaderProcProperty = L"DiskCtrlHeadProc";

// Hands on the same property name that OnInitDialog gives to FixHeaderColumns; the two must stay
// equal.
LRESULT DiskHeaderProc(HWND header, UINT message, WPARAM wParam, LPARAM lParam)
{
    return FixedHeaderMessage(kHeaderProcProperty, header, message, wParam, lParam);
}
}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRDiskMgr, CDialogChild)
    ON_MESSAGE(CDiskInfoCtrl::kOperationMessage, &CDlgNVRDiskMgr::OnDiskOperation)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgNVRDiskMgr::CDlgNVRDiskMgr(CWnd* parent) : CDialogChild(IDD, parent)
{
    // Undone in the destructor, so the registration lasts just as long as the object.
    AdviseNVRPage(this);
}

CDlgNVRDiskMgr::~CDlgNVRDiskMgr()
{
    UnadviseNVRPage(this);
}

void CDlgNVRDiskMgr::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kList, m_list);
}

BOOL CDlgNVRDiskMgr::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinGenericCtrl(&m_list);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES);
    m_list.SetHeaderBkColor(249, 250, 255, 6);
    m_list.SetRowHeight(31);
    m_list.SetFontHW(15, 0);
    // The header exists only once the list control does, so this waits for the base class to have
    // set up the controls.
    if (CWnd* header = m_list.GetHeaderCtrl(); header != nullptr)
        FixHeaderColumns(header->GetSafeHwnd(), kHeaderProcProperty, &DiskHeaderProc);
    // Gives the list columns before a reply has told the real format. FillDiskList changes them
    // later if the reply calls for another layout.
    SetListLayout(4);
    m_list.DeleteAllRows();
    return TRUE;
}

void CDlgNVRDiskMgr::OnSetActive()
{
    if (!IsValidWindow(this))
        return;
    // 17 is this page's type. When another page is active, this one hides itself and sends
    // nothing.
    if (CNVRCommand::Instance().ActivePage != 17) {
        ShowWindow(SW_HIDE);
        return;
    }
    ShowWindow(SW_SHOW);
    RequestDiskInfo();
}

void CDlgNVRDiskMgr::RequestDiskInfo()
{
    // Rows, records and the row map are emptied together, since m_rows holds indices into m_disks.
    // Starting empty also matters because the reply segments are appended to m_disks.
    m_list.DeleteAllRows();
    m_disks.clear();
    m_rows.clear();
    const GetDiskInfoRequest request{3};
    // An id of 0 stands for a request that did not go out, whether there is no NVR or SendCmd
    // failed. Both cases show the text of error 1001.
    m_transactionID = Active() != nullptr ? Active()->SendCmd(116, &request, AUTO) : 0;
    if (m_transactionID == 0)
        Balloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(1001)));
}

void CDlgNVRDiskMgr::SetListLayout(int layout)
{
    // The same layout keeps its columns, so rebuilding the list for each segment doesn't recreate
    // them.
    if (layout == m_layout)
        return;
    m_list.DeleteAllRows();
    // Counts the columns of the old layout, so m_layout may change only after this loop. Deleting
    // from the last to the first keeps the remaining indices valid.
    for (int column = static_cast<int>(LayoutColumns(m_layout).size()); column-- > 0;)
        m_list.DeleteColumn(column);
    m_layout = layout;
    RECT client{};
    m_list.GetClientRect(&client);
    int index = 0;
    for (const Column& c : LayoutColumns(layout)) {
        const std::wstring text = c.key != nullptr ? GetLangText(*c.key) : L"I/O";
        m_list.InsertColumn(index++, text.c_str(), c.format, c.width < 0 ? client.right + c.width : c.width);
    }
}

// Every segment's records are kept, so a reply in several segments lists them all; the button
// row comes after the last one.
void CDlgNVRDiskMgr::FillDiskList(bool last)
{
    // With no NVR the variant is 0. The layout depends on both the reply's format and the variant,
    // and it must be set before the rows, as switching it deletes them.
    const uint8_t variant = Active() != nullptr ? Active()->GetDeviceVariant() : 0;
    SetListLayout(DiskLayoutOf(m_format, variant));
    m_list.DeleteAllRows();
    m_list.ClearColorList();
    m_rows.clear();
    if (m_disks.empty())
        return;
    const bool formatZero = m_format == 0;
    // Carries just the channel of each record to DiskRowOrder, in the order of m_disks, so the
    // indices that come back can be used on m_disks directly.
    std::vector<NVRDiskInfo> channels(m_disks.size());
    // Format 0 has no channels: every record counts as channel 0 and keeps its place.
    for (std::size_t i = 0; i < m_disks.size() && !formatZero; ++i)
        channels[i].Group = m_disks[i].channel;
    m_rows = DiskRowOrder(channels.data(), static_cast<uint32_t>(channels.size()));
    // Format 0 puts the name in column 0 and has 5 columns; the other formats put the channel
    // first, the name in column 1, and have 8. These counts must match the sets in LayoutColumns.
    const int nameColumn = formatZero ? 0 : 1;
    const int columns = formatZero ? 5 : 8;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const Disk& d = m_disks[m_rows[r]];
        const int row = m_list.InsertItem(static_cast<int>(r), L"");
        m_list.SetItemText(row, nameColumn, platform::ShownNameText(d.name).c_str());
        if (formatZero) {
            m_list.SetItemText(row, 1, std::to_wstring(d.size).c_str());
            m_list.SetItemText(row, 2, GetLangText(d.inUse ? IDS_DISKMGR_INIT_T : IDS_DISKMGR_INIT_F).c_str());
        } else {
            m_list.SetItemText(row, 0, std::to_wstring(d.channel).c_str());
            const DiskHealth health = DiskHealthOf(d.health);
            m_list.SetCellCheck(row, 2, Picture(HealthPicture(health)), 1, TRUE, GetLangText(HealthKey(health)).c_str(),
                                1, 1, 41, 24);
            m_list.SetItemText(row, 3, DiskTemperatureText(m_format, d.temperature).c_str());
            m_list.SetItemText(row, 4, DiskLoadText(m_format, d.load).c_str());
            m_list.SetItemText(row, 5, DiskSizeText(d.size).c_str());
        }
        // The two boxes are enabled in opposite cases: Init for a disk not in use, Uninstall for
        // one in use. RestoreOperationControls repeats this rule, so change both together.
        m_list.SetCellCheck(row, InitColumn(), Picture(kBoxPicture), 0, !d.inUse, nullptr, 4, 2, 18, 18);
        m_list.SetCellCheck(row, UninstallColumn(), Picture(kBoxPicture), 0, d.inUse, nullptr, 4, 2, 18, 18);
        // In format 0 a disk in use keeps the plain colour, as its column 2 already tells the
        // state in words.
        const COLORREF colour = !formatZero && d.inUse ? kInUseColour : kDiskColour;
        for (int column = 0; column < columns; ++column)
            m_list.SetItemColor(column, row, colour);
    }
    if (last && DiskVariantHasOperations(variant))
        AddButtonRow();
    // Opened before its rows came, the page had no stop to take the focus, which stayed on a
    // control of the page shown before.
    const HWND focus = ::GetFocus();
    if (last && (focus == nullptr || !::IsWindowVisible(focus)))
        platform::ui::EnterPage(GetSafeHwnd());
}

// Appends one row below the disks. As m_rows gets no entry for it, list rows and m_rows indices
// still match, and loops over m_rows never reach the buttons. Variant 2 gets the captions for
// paths, the others those for disks, with the same pictures.
void CDlgNVRDiskMgr::AddButtonRow()
{
    const bool paths = Active() != nullptr && Active()->GetDeviceVariant() == 2;
    const int row = m_list.CreateOpButtons(m_list.GetItemCount(), InitColumn(), UninstallColumn(),
                                           GetLangText(paths ? IDS_DISKMGR_ADDPATH : IDS_DISKMGR_INIT),
                                           GetLangText(paths ? IDS_DISKMGR_DELPATH : IDS_DISKMGR_DELETE),
                                           Picture(kInitPicture), Picture(kUninstallPicture));
    if (row < 0)
        return;
    for (int column = 0; column < static_cast<int>(LayoutColumns(m_layout).size()); ++column)
        m_list.SetItemColor(column, row, kButtonRowColour);
}

// Handles a press in the button row: kind 1 is the Init column, kind 2 the Uninstall column. Other
// kinds, variants without operations and a press during a running operation are ignored. The
// result is 1 only when no disk was ticked.
LRESULT CDlgNVRDiskMgr::OnDiskOperation(WPARAM kind, LPARAM)
{
    const uint8_t variant = Active() != nullptr ? Active()->GetDeviceVariant() : 0;
    if ((kind != 1 && kind != 2) || !DiskVariantHasOperations(variant) || m_operation != 0)
        return 0;
    const bool paths = variant == 2;
    uint32_t flag = 0;
    if (kind == 1 && !paths) {
        CDlgDiskinitmsg question(GetLangText(IDS_DISKMGR_INITCOMF), GetLangText(IDS_CONFIRM_TITLE),
                                 GetLangText(IDS_DISKMGR_CHECKFORMAT), 1, nullptr);
        if (question.DoModal() != IDOK)
            return 0;
        // The flag is the reverse of the check box: left clear it sends 1, ticked it sends 0.
        flag = question.GetCheck() == 0 ? 1 : 0;
    } else {
        // Kind 1 gets here only on variant 2, so it asks about adding a path. Kind 2 asks about
        // deleting a path on variant 2 and about deleting a disk on the others.
        const std::wstring& text = kind == 1 ? IDS_DISKMGR_ADDPATHCOMF : paths ? IDS_DISKMGR_DELPATHCOMF : IDS_DISKMGR_DELCOMF;
        if (ShowMessageTitled(GetLangText(text), GetLangText(IDS_CONFIRM_TITLE), 1) != IDOK)
            return 0;
    }
    const std::vector<std::string> names = GetSelectedDiskNames(static_cast<int>(kind));
    if (names.empty()) {
        Balloon(GetLangText(IDS_NO_MODIFY));
        return 1;
    }
    SendDiskOperation(kind == 1 ? 118 : 120, names, flag);
    return 0;
}

// The names go back as the NVR sent them, not through the list's text.
std::vector<std::string> CDlgNVRDiskMgr::GetSelectedDiskNames(int kind) const
{
    std::vector<std::string> names;
    // Layout 0 has no columns and so no boxes to read.
    if (m_layout == 0)
        return names;
    const int column = kind == 1 ? InitColumn() : UninstallColumn();
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const int r = static_cast<int>(row);
        // Counts a box only if it is enabled as well as ticked. A disk without a name is left out,
        // because the request identifies disks by name alone.
        if (m_list.IsCellEnabled(r, column) && m_list.GetCellCheck(r, column) == 1 && !m_disks[m_rows[row]].name.empty())
            names.push_back(m_disks[m_rows[row]].name);
    }
    return names;
}

// Sends 118 with the flag or 120 without it. The page is locked only after the send has succeeded,
// so a failed one leaves the boxes as the user ticked them.
void CDlgNVRDiskMgr::SendDiskOperation(uint16_t command, const std::vector<std::string>& names, uint32_t flag)
{
    std::vector<DiskNameItem> items;
    // The items point into the strings of names instead of copying them, so names must stay alive
    // and unchanged until SendCmd has returned. Lengths are cut to kDiskNameMax.
    for (const std::string& name : names)
        items.push_back({static_cast<uint32_t>(std::min<std::size_t>(name.size(), kDiskNameMax)),
                         reinterpret_cast<const uint8_t*>(name.data())});
    const uint32_t count = static_cast<uint32_t>(items.size());
    if (command == 118) {
        const InitDiskRequest request{count, items.data(), flag};
        m_transactionID = Active() != nullptr ? Active()->SendCmd(118, &request, AUTO) : 0;
    } else {
        const UninstallDiskRequest request{count, items.data()};
        m_transactionID = Active() != nullptr ? Active()->SendCmd(120, &request, AUTO) : 0;
    }
    if (m_transactionID == 0) {
        Balloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(1001)));
        return;
    }
    // From here on EndOperation has to run: it alone stops the timer, hides the waiting window and
    // enables the page again.
    m_operation = command;
    if (command == 118) {
        m_list.EnableInitButton(FALSE);
        m_list.EnableColumnChecks(InitColumn(), FALSE);
    } else {
        m_list.EnableUninstallButton(FALSE);
        m_list.EnableColumnChecks(UninstallColumn(), FALSE);
    }
    EnableWindow(FALSE);
    SetTimer(kOperationTimer, kOperationGiveUpMs);
    RECT rect{};
    GetWindowRect(&rect);
    CWndWaiting::Instance().Show(rect);
}

// Undoes the lock but leaves m_transactionID and the boxes alone. Callers add
// RestoreOperationControls when the operation failed.
void CDlgNVRDiskMgr::EndOperation()
{
    KillTimer(kOperationTimer);
    m_operation = 0;
    CWndWaiting::Instance().Hide();
    EnableWindow(TRUE);
}

// A refused or unanswered operation gives every box the state the list gave it: an Init box of
// a disk in use stays off, as its recordings would be erased.
void CDlgNVRDiskMgr::RestoreOperationControls()
{
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const bool inUse = m_disks[m_rows[row]].inUse;
        const int r = static_cast<int>(row);
        if (CExCheckBox* box = m_list.CellCheck(r, InitColumn()))
            box->EnableWindow(!inUse);
        if (CExCheckBox* box = m_list.CellCheck(r, UninstallColumn()))
            box->EnableWindow(inUse);
    }
    // The buttons follow the ticks that are still set, with 1 for Init and 2 for Uninstall as in
    // OnDiskOperation.
    m_list.EnableInitButton(m_list.IsAnyCellChecked(1));
    m_list.EnableUninstallButton(m_list.IsAnyCellChecked(2));
}

void CDlgNVRDiskMgr::OnTimer(UINT_PTR id)
{
    // KillTimer does not take back a WM_TIMER already posted, so one may still arrive after the
    // reply; m_operation is 0 by then and it is dropped.
    if (id != kOperationTimer || m_operation == 0)
        return;
    // OnCommandReply turns away id 0, so a reply that comes after the time limit no longer counts.
    m_transactionID = 0;
    EndOperation();
    RestoreOperationControls();
    Balloon(GetLangText(IDS_NO_RESPOND));
}

// Replaces m_transactionID with the id of request 122. OnCommandReply leaves the reply to it
// unhandled, so only a failed send is reported.
void CDlgNVRDiskMgr::SendReboot()
{
    const SysCmdRequest request{2, 0, nullptr};
    m_transactionID = Active() != nullptr ? Active()->SendCmd(122, &request, AUTO) : 0;
    if (m_transactionID == 0)
        Balloon(GetLangText(IDS_REBOOTSRV_FAILED));
}

void CDlgNVRDiskMgr::OnCommandReply()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply reply = hub.LastReply;
    // Accepts a reply only from the active NVR and only for the latest request. Id 0 is refused
    // separately, since m_transactionID is 0 when nothing is awaited.
    if (!IsValidWindow(this) || hub.ActiveNVR == nullptr ||
        reply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR) || reply.TransactionID == 0 ||
        reply.TransactionID != m_transactionID)
        return;
    const uint16_t request = reply.RequestCommandID;
    const bool listReply = reply.ReplyCommandID == 117 || reply.ReplyCommandID == 130 || reply.ReplyCommandID == 132;
    // The list request 116 may be answered by 117, 130 or 132. An operation must be answered by
    // its own number plus one: 118 by 119, 120 by 121.
    const bool matches = request == 116 ? listReply : request == 118 || request == 120 ? reply.ReplyCommandID == request + 1 : true;
    if (request != 116 && request != 118 && request != 120)
        return;
    if (!matches || reply.Reply == nullptr) {
        // A failed operation must unlock the page here as well, or it would stay disabled until
        // the timer runs out.
        if (request != 116 && m_operation != 0) {
            EndOperation();
            RestoreOperationControls();
        }
        Balloon(GetLangText(!matches ? IDS_NO_RESPOND : IDS_RESPOND_FORMAT_ERROR));
        return;
    }
    const uint32_t result = *static_cast<const uint32_t*>(reply.Reply);
    const bool last = reply.SegmentIndex == reply.SegmentTotal;
    if (request == 116) {
        if (result != 0) {
            Balloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result)));
        } else {
            const auto& list = *static_cast<const GetDiskInfoReply*>(reply.Reply);
            // Layout picks one of the row arrays, so it is held to kDiskLayoutMax before it is
            // used as an index.
            const uint8_t format = std::min(list.Layout, kDiskLayoutMax);
            if (const NVRDiskInfo* rows = list.Rows[format]) {
                m_format = format;
                for (uint32_t i = 0; i < list.Count; ++i) {
                    const NVRDiskInfo& r = rows[i];
                    // The name is copied by its length and may be null, which gives an empty
                    // string. The copy keeps the bytes for a later operation, when the reply may
                    // be gone.
                    m_disks.push_back({r.Name != nullptr ? std::string(reinterpret_cast<const char*>(r.Name), r.NameLength) : std::string(),
                                       r.Size, r.Initialised != 0, r.Group, r.Health, r.Temperature, r.Load});
                }
            }
            if (!m_disks.empty())
                FillDiskList(last);
        }
        // The id stays until the last segment; clearing it sooner would make the check above
        // reject the segments still to come.
        if (last)
            m_transactionID = 0;
        return;
    }
    EndOperation();
    if (result != 0) {
        RestoreOperationControls();
        Balloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result)));
        return;
    }
    // Cleared before SendReboot, which then sets the id of its own request.
    m_transactionID = 0;
    Balloon(GetLangText(IDS_DISKOP_SUCCESS));
    SendReboot();
}
