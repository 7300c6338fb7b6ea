/*
 * Keeps a tree of NVRs in step with the hub's notifications and turns a choice in it into an
 * active connection. OnIntraAppend and OnIntraRemove tie tree items to NVRs through m_items, and
 * an item's image doubles as its login state, which ChooseSelected reads to decide whether to ask
 * for a password. Activation comes back through OnPreActive and OnActive; the latter sends the
 * queries whose answers OnCommandReply matches by transaction ID. The sinks are advised before a
 * window exists, so their handlers test for a valid window first.
 */
#include "CDlgSelectNVR.h"

#include "CDlgConflictNVR.h"
#include "CDlgAddNVR.h"
#include "CDlgNVRPassword.h"
#include "CNVRCameraList.h"
#include "CRivozorMan.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CfgErrorText.h"
#include "FixedFieldFormat.h"
#include "IdListRequest.h"
#include "CameraCodecs.h"
#include "LangText.h"
#include "MainWndMgr.h"
#include "NVRDisplayText.h"
#include "PageLayout.h"
#include "ShellMessage.h"
#include "gdi/dc.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

namespace {

enum : int { kConflict = 1324, kAdd = 1323, kRefresh = 1251, kTree = 1110 };

// The size of the smaller host, the NVR list: a host only grows the page, so no button leaves it.
// In the order Tab takes them: the tree, then the buttons under it from left to right.
const DialogItem kItems[] = {
    {kTree, WC_TREEVIEWW, TVS_HASLINES | TVS_SHOWSELALWAYS | WS_TABSTOP, {0, 0, 250, 345}},
    {kConflict, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {10, 353, 34, 377}, true},
    {kRefresh, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {98, 353, 122, 377}},
    {kAdd, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {128, 353, 152, 377}},
};
const DialogTemplateRegistration kRegistration{{CDlgSelectNVR::IDD, WS_CHILD, 0, {250, 383}, L"", kItems}};

// Images of an NVR's item.
enum : int {
    // The image is the only place where the page stores an item's state: ChooseSelected reads it
    // back, so a change to these values or to who sets them also changes who is asked for a
    // password.
    kFoundWasActive = 1,
    kFoundActive = 2,
    kFoundListed = 3,
    kFoundListedToo = 4,
    kAddedListed = 5,
    kAddedActive = 6,
};

// Side in pixels of the squares DrawBackground cuts from the skin picture, and also the height of
// the strip it paints along the bottom.
constexpr int kBackgroundSquare = 33;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSelectNVR, CDialogChild)
    ON_NOTIFY(NM_DBLCLK, kTree, &CDlgSelectNVR::OnTreeChoose)
    ON_NOTIFY(NM_RETURN, kTree, &CDlgSelectNVR::OnTreeChoose)
    ON_NOTIFY(NM_CLICK, kTree, &CDlgSelectNVR::OnTreeClick)
    ON_BN_CLICKED(kRefresh, &CDlgSelectNVR::OnRefresh)
    ON_BN_CLICKED(kAdd, &CDlgSelectNVR::OnAdd)
    ON_BN_CLICKED(kConflict, &CDlgSelectNVR::OnConflictList)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgSelectNVR::CDlgSelectNVR(bool startMode, CWnd* parent) : CDialogChild(IDD, parent), m_startMode(startMode)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRIntraAppendSink>(this);
    hub.Advise<CNVRIntraRemoveSink>(this);
    hub.Advise<CNVRActiveSink>(this);
    hub.Advise<CNVRPreActiveSink>(this);
    hub.Advise<CNVRCommandSink>(this);
    hub.Advise<CNVRIntraAuthPasswordSink>(this);
    hub.Advise<CNVRUpdateSystemInfoSink>(this);
}

CDlgSelectNVR::~CDlgSelectNVR()
{
    // The sinks go before the window does: in start mode DestroyWindow leads to OnDestroy, which
    // stops the hub, and nothing the hub sends out then should reach a page that is half gone.
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRIntraAppendSink>(this);
    hub.Unadvise<CNVRIntraRemoveSink>(this);
    hub.Unadvise<CNVRActiveSink>(this);
    hub.Unadvise<CNVRPreActiveSink>(this);
    hub.Unadvise<CNVRCommandSink>(this);
    hub.Unadvise<CNVRIntraAuthPasswordSink>(this);
    hub.Unadvise<CNVRUpdateSystemInfoSink>(this);
    if (::IsWindow(GetSafeHwnd()))
        DestroyWindow();
}

void CDlgSelectNVR::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kConflict, m_conflict);
    DDX_Control(dx, kAdd, m_add);
    DDX_Control(dx, kRefresh, m_refresh);
    DDX_Control(dx, kTree, m_tree);
}

BOOL CDlgSelectNVR::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinGenericCtrl(&m_tree);
    SkinButton(&m_refresh, 3, 1);
    SkinButton(&m_add, 3, 1);
    SkinButton(&m_conflict, 3, 2);
    CRivozorMan::Instance().AttachTreeSmallImages(&m_tree);
    // In start mode the tree begins empty and fills through OnIntraAppend as the hub reports NVRs;
    // otherwise the hub is already running and its present list is copied in.
    if (m_startMode)
        CNVRCommand::Instance().Start();
    else
        RefillTree();
    GetClientRect(&m_layout);
    SetTimer(kBlinkTimer, 1000, nullptr);
    UpdateConflictButton();
    return TRUE;
}

// The item map empties with the tree, so no stale item is found for an NVR listed again.
void CDlgSelectNVR::RefillTree()
{
    m_tree.DeleteAllItems();
    m_items.clear();
    for (CNVRCmdIntra* intra : CNVRCommand::Instance().GetNVRList())
        OnIntraAppend(intra);
}

void CDlgSelectNVR::OnDestroy()
{
    // Only the page that started the hub stops it, so closing a list page leaves discovery running
    // for the others.
    if (m_startMode)
        CNVRCommand::Instance().Stop();
    m_items.clear();
    CDialogChild::OnDestroy();
}

HTREEITEM CDlgSelectNVR::ItemOf(CNVRCmdIntra* intra) const
{
    const auto found = m_items.find(intra);
    return found == m_items.end() ? nullptr : found->second;
}

// Type 1 takes the added images and any other type the found ones. An inactive found NVR gets
// kFoundListed, the image that makes ChooseSelected ask for a password.
void CDlgSelectNVR::SetItemState(HTREEITEM item, CNVRCmdIntra* intra, bool active)
{
    const int image = intra->GetType() == 1 ? (active ? kAddedActive : kAddedListed)
                                            : (active ? kFoundActive : kFoundListed);
    m_tree.SetItemImage(item, image, image);
}

void CDlgSelectNVR::OnIntraAppend(CNVRCmdIntra* intra)
{
    if (!IsValidWindow(this) || intra == nullptr)
        return;
    HTREEITEM item = m_tree.InsertItem(NVRDisplayText(*intra->GetRecord()).c_str(), TVI_ROOT, TVI_SORT);
    if (item == nullptr)
        return;
    // The link runs both ways: the map leads from an NVR to its item for the hub's notifications,
    // and the item data leads from the item back to the NVR for the user's choice. Both hold plain
    // pointers, so OnIntraRemove must drop the pair when the NVR goes.
    m_items[intra] = item;
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(intra));
    SetItemState(item, intra, intra == CNVRCommand::Instance().ActiveNVR);
    UpdateConflictButton();
}

void CDlgSelectNVR::OnIntraRemove(CNVRCmdIntra* intra)
{
    if (!IsValidWindow(this))
        return;
    // The pointer is forgotten here because a later NVR could be created at the same address and
    // be taken for the one awaiting its login.
    if (intra == m_awaitingLogin)
        m_awaitingLogin = nullptr;
    CNVRCommand& hub = CNVRCommand::Instance();
    // Losing the active NVR normally resets the page number and posts the message on which the
    // start window comes back and searches again. While an update is in progress the removal is
    // expected, so the user stays where they are and the flag is cleared, which excuses just this
    // one removal.
    if (intra != nullptr && intra == hub.ActiveNVR) {
        hub.SetActiveNVR(nullptr, 0, false);
        if (!hub.UpdateInProgress) {
            hub.SetActivePage(0);
            PostShellMessage(nullptr, kShellBackToList);
        } else {
            hub.UpdateInProgress = false;
        }
    }
    if (const auto found = m_items.find(intra); found != m_items.end()) {
        HTREEITEM item = found->second;
        // The handle is copied out first because erasing invalidates the iterator. The map entry
        // goes before the tree item, so ItemOf never returns a handle that the tree has already
        // deleted.
        m_items.erase(found);
        m_tree.DeleteItem(item);
    }
    UpdateConflictButton();
}

// Works on the NVR that is about to lose its place, which hub.ActiveNVR must still name at this
// point. A found NVR gets kFoundWasActive instead of kFoundListed, so choosing it again skips the
// password. With no active NVR, ItemOf finds nothing, as null is never put in the map.
void CDlgSelectNVR::OnPreActive()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    if (!IsValidWindow(this) || hub.AccessMode != 1)
        return;
    if (HTREEITEM item = ItemOf(hub.ActiveNVR)) {
        const int image = hub.ActiveNVR->GetType() == 1 ? kAddedListed : kFoundWasActive;
        m_tree.SetItemImage(item, image, image);
    }
}

void CDlgSelectNVR::OnActive()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    if (!IsValidWindow(this) || hub.AccessMode != 1 || hub.ActiveNVR == nullptr)
        return;
    if (HTREEITEM item = ItemOf(hub.ActiveNVR))
        SetItemState(item, hub.ActiveNVR, true);
    const EmptyRequest empty;
    const GetCameraListRequest cameras{3};
    const IdListRequest all{0, nullptr};
    // SendCmd's return value is kept as the transaction ID by which OnCommandReply knows the
    // answer, and 0 means the query did not go out. One failure is enough for the balloon, but the
    // queries that were sent still have their answers applied.
    m_groupListID = hub.ActiveNVR->SendCmd(5, &empty, AUTO);
    m_cameraListID = hub.ActiveNVR->SendCmd(7, &cameras, AUTO);
    m_cameraStateID = hub.ActiveNVR->SendCmd(80, &all, AUTO);
    m_sysInfoID = hub.ActiveNVR->SendCmd(50, &empty, AUTO);
    if (m_groupListID == 0 || m_cameraListID == 0 || m_cameraStateID == 0 || m_sysInfoID == 0)
        ShowTreeBalloon(GetLangText(IDS_QUERY_ERROR));
    CNVRCameraList::Instance().CameraListLayout = 0;
}

void CDlgSelectNVR::ShowTreeBalloon(const std::wstring& text)
{
    ShowCtrlBalloon(&m_tree, text, true, 0);
}

void CDlgSelectNVR::OnCommandReply()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    if (!IsValidWindow(this))
        return;
    const NVRLastReply reply = hub.LastReply;
    if (hub.ActiveNVR == nullptr || reply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR))
        return;
    // An ID of 0 marks a query that is not pending, so a reply carrying 0 must be ruled out first
    // or it would match each idle field. Camera states are let in by reply command 81 whatever
    // their transaction ID, which is why m_cameraStateID is not compared.
    const bool ours = reply.TransactionID != 0 &&
                      (reply.TransactionID == m_groupListID || reply.TransactionID == m_cameraListID ||
                       reply.TransactionID == m_sysInfoID);
    if (!ours && reply.ReplyCommandID != 81)
        return;
    const SelectionOutcome outcome = ApplySelectionReply(hub, CNVRCameraList::Instance(), m_fill);
    switch (outcome.Status) {
    case SelectionReply::WrongReply: ShowTreeBalloon(GetLangText(IDS_NO_RESPOND)); return;
    case SelectionReply::Undecodable: ShowTreeBalloon(GetLangText(IDS_RESPOND_FORMAT_ERROR)); return;
    case SelectionReply::Failed:
        ShowTreeBalloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(outcome.Result)));
        return;
    case SelectionReply::Applied: break;
    }
    // A reply may come in several segments. With a total of 3, the ID stays pending until segment
    // 3 has been applied; clearing it earlier would make the remaining segments look like someone
    // else's.
    if (reply.SegmentIndex != reply.SegmentTotal)
        return;
    for (uint16_t* pending : {&m_groupListID, &m_cameraListID, &m_sysInfoID}) {
        if (*pending == reply.TransactionID)
            *pending = 0;
    }
}

// Takes only a successful login of the NVR that ChooseSelected activated last. Any other result
// leaves the wait in place, so a later success still counts. The NVR is then activated again and
// its system information requested, the new ID replacing the one OnActive stored.
void CDlgSelectNVR::OnIntraAuthPassword(int result, CNVRCmdIntra* intra)
{
    if (!IsValidWindow(this) || intra == nullptr || intra != m_awaitingLogin || result != 0)
        return;
    m_awaitingLogin = nullptr;
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.SetActiveNVR(intra, 1, true);
    const EmptyRequest empty;
    m_sysInfoID = intra->SendCmd(50, &empty, AUTO);
}

void CDlgSelectNVR::OnUpdateSystemInfo()
{
    if (!IsValidWindow(this))
        return;
    CNVRCmdIntra* active = CNVRCommand::Instance().ActiveNVR;
    // With no active NVR the lookup gives no item, so the record is not touched. The text is set
    // anew because the system information may have changed what NVRDisplayText builds from the
    // record.
    if (HTREEITEM item = ItemOf(active))
        m_tree.SetItemText(item, NVRDisplayText(*active->GetRecord()).c_str());
    UpdateConflictButton();
}

void CDlgSelectNVR::OnTreeClick(NMHDR*, LRESULT* result) { *result = 0; }

void CDlgSelectNVR::OnTreeChoose(NMHDR*, LRESULT* result)
{
    *result = 0;
    ChooseSelected();
}

// Enter on the tree chooses its NVR, as a double click does: the tree hears the key itself
// rather than the dialog keys taking it for a default button that the page does not have.
BOOL CDlgSelectNVR::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN && message->hwnd == m_tree.GetSafeHwnd()) {
        m_tree.SendMessage(WM_KEYDOWN, message->wParam, message->lParam);
        return TRUE;
    }
    return CDialogChild::PreTranslateMessage(message);
}

void CDlgSelectNVR::ChooseSelected()
{
    HTREEITEM item = m_tree.GetSelectedItem();
    if (item == nullptr)
        return;
    int image = 0, selected = 0;
    // The image decides the path: the two listed images of found NVRs go through the password
    // dialog, while added NVRs and those that are or were active go straight to activation.
    m_tree.GetItemImage(item, image, selected);
    auto* intra = reinterpret_cast<CNVRCmdIntra*>(m_tree.GetItemData(item));
    switch (image) {
    case kFoundListed:
    case kFoundListedToo: {
        if (intra == nullptr)
            return;
        CDlgNVRPassword password(intra, false, this);
        // DoModal runs its own message loop, during which this page's window may be destroyed, so
        // the window is tested again even after OK.
        if (password.DoModal() != IDOK || !IsValidWindow(this))
            return;
        break;
    }
    case kFoundWasActive:
    case kFoundActive:
    case kAddedListed:
    case kAddedActive: break;
    default: return;
    }
    // The password dialog's loop may have seen the NVR go.
    if (intra == nullptr || ItemOf(intra) == nullptr)
        return;
    CNVRCommand::Instance().SetActiveNVR(intra, 1, true);
    // From here OnIntraAuthPassword accepts this NVR's login; an earlier choice still waiting is
    // replaced.
    m_awaitingLogin = intra;
    if (CWnd* parent = GetParent())
        parent->ShowWindow(SW_HIDE);
    if (m_startMode)
        CMainWndMgr::Instance().OnTabs(IMainWndMgr::TAB_ALL, 1, 0);
}

void CDlgSelectNVR::OnRefresh() { CNVRCommand::Instance().SearchNow(); }

void CDlgSelectNVR::OnAdd()
{
    IMainWndMgr& manager = CMainWndMgr::Instance();
    // The busy count must be raised and lowered in pairs around the modal loop, as in
    // OnConflictList.
    manager.IncBusy();
    CDlgAddNVR add(this);
    add.DoModal();
    manager.DecBusy();
}

// Counts only the NVRs the hub still holds: when the start window stops the hub, the endpoints
// go at once, and a list page's blink timer may still run before its tree empties.
bool CDlgSelectNVR::HasConflict() const
{
    std::map<uint32_t, int> found;
    for (CNVRCmdIntra* intra : CNVRCommand::Instance().GetNVRList()) {
        // Only type 0 NVRs count, so an added NVR sharing an address with a found one is no
        // conflict. For found NVRs at addresses A, B and A, the counts go 1, 1, 2 and the third
        // one ends the search.
        if (m_items.count(intra) != 0 && intra->GetType() == 0 && ++found[intra->GetIP()] > 1)
            return true;
    }
    return false;
}

void CDlgSelectNVR::UpdateConflictButton()
{
    if (!::IsWindow(m_conflict.GetSafeHwnd()))
        return;
    // Runs on each timer tick as well as on list changes, so a conflict that comes or goes
    // unannounced shows within about a second. The picture row swaps at each tick, giving a full
    // blink every two seconds.
    m_conflict.ShowWindow(HasConflict() ? SW_SHOW : SW_HIDE);
    m_conflict.SetPictureRow(m_blink ? 0 : 1);
}

void CDlgSelectNVR::OnTimer(UINT_PTR id)
{
    if (id != kBlinkTimer)
        return;
    m_blink = !m_blink;
    UpdateConflictButton();
}

void CDlgSelectNVR::OnConflictList()
{
    // Display texts are collected rather than pointers, so the dialog can go on showing them even
    // if an NVR is removed while it is open.
    std::map<uint32_t, std::vector<std::wstring>> addresses;
    for (const auto& [intra, item] : m_items) {
        if (intra->GetType() == 0)
            addresses[intra->GetIP()].push_back(NVRDisplayText(*intra->GetRecord()));
    }
    // Addresses held by a single NVR are dropped. If the conflict has ended since the button was
    // shown, nothing remains and no dialog opens.
    std::erase_if(addresses, [](const auto& entry) { return entry.second.size() < 2; });
    if (addresses.empty())
        return;
    IMainWndMgr& manager = CMainWndMgr::Instance();
    manager.IncBusy();
    CDlgConflictNVR conflicts(this);
    conflicts.m_addresses = std::move(addresses);
    conflicts.DoModal();
    manager.DecBusy();
}

void CDlgSelectNVR::OnSize(UINT type, int cx, int cy)
{
    CDialogChild::OnSize(type, cx, cy);
    // Returning before TakeLayoutChange keeps the size from before minimising as the base for the
    // next change.
    if (IsIconic())
        return;
    const CSize change = TakeLayoutChange(m_layout, type, cx, cy);
    if (change.cx == 0 && change.cy == 0)
        return;
    // Half the extra width keeps the pair centred: they span 98 to 152 on a page 250 wide, centre
    // 125, and on one 350 wide they move by 50 to 148 to 202, centre 175. The conflict button
    // stays at the left edge.
    OffsetChild(&m_refresh, change.cx / 2, change.cy);
    OffsetChild(&m_add, change.cx / 2, change.cy);
    OffsetChild(&m_conflict, 0, change.cy);
    InflateChild(&m_tree, 0, 0, change.cx, change.cy);
}

void CDlgSelectNVR::DrawBackground(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    HBITMAP background = GetSkinPicture();
    if (background == nullptr) {
        dc->FillSolidRect(&client, 0xFFFFFF);
        return;
    }
    BITMAP description{};
    ::GetObjectW(background, sizeof description, &description);
    CDC source;
    source.CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(source.GetSafeHdc(), background);
    const int old_mode = ::SetStretchBltMode(dc->GetSafeHdc(), HALFTONE);
    // The clamp matters for a page lower than the strip: at height 383 the split is at 350, but at
    // height 20 it would be -13 and is held at the top edge instead.
    const int bottom = std::max<int>(client.top, client.bottom - kBackgroundSquare);
    // The picture's top left square is stretched over everything above the split, and the lowest
    // square of its left edge over the strip beneath.
    dc->StretchBlt(0, 0, client.Width(), bottom, &source, 0, 0, kBackgroundSquare, kBackgroundSquare, SRCCOPY);
    dc->StretchBlt(0, bottom, client.Width(), client.bottom - bottom, &source, 0,
                   description.bmHeight - kBackgroundSquare, kBackgroundSquare, kBackgroundSquare, SRCCOPY);
    ::SetStretchBltMode(dc->GetSafeHdc(), old_mode);
    ::SelectObject(source.GetSafeHdc(), old);
}
