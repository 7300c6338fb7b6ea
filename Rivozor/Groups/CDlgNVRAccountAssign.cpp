/*
 * Shows which rights an account has on each camera and assigns a set of rights to the cameras
 * below the selected tree item. SelectAccount must come first: it stores the account and requests
 * its rights with command 33. The reply, possibly in several segments, goes into the shared camera
 * model, from which the tree's second column is redrawn. OnApply sends the checked rights with
 * command 35, and the model takes them over only after the NVR accepts. OnCommandReply tells the
 * two apart by transaction ID, with m_query for the request and m_writes for the assignments.
 */
#include "CDlgNVRAccountAssign.h"

#include "AccountCodecs.h"
#include "ActivePageShow.h"
#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CRivozorMan.h"
#include "LangText.h"
#include "NVRPageSinks.h"
#include "TLib/assert_error.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "ui/window_ops.h"
#include "TreeItemImage.h"

#include <array>

namespace {

enum : int {
    kApply = 1134,
    kUnused = 1133,
    kFast = 1031,
    kMotion = 1028,
    kPlayback = 1027,
    kControl = 1026,
    kRealTime = 1032,
    kLive = 1025,
    kTree = 1219,
};

// The tree's place is held by a static, which DDX_Control attaches to m_tree, a control with
// header columns around an inner tree. Notifications are mapped under the ID of this outer
// control.
const DialogItem kItems[] = {
    {kTree, WC_STATICW, SS_NOTIFY, {10, 10, 370, 394}},
    {kLive, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {380, 34, 560, 54}},
    {kControl, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {380, 64, 560, 84}},
    {kRealTime, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {380, 94, 560, 114}},
    {kPlayback, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {380, 124, 560, 144}},
    {kMotion, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {380, 154, 560, 174}},
    {kFast, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {380, 184, 560, 204}},
    {kApply, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {10, 404, 90, 430}},
    {kUnused, WC_BUTTONW, BS_PUSHBUTTON, {100, 404, 180, 430}, true},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRAccountAssign::IDD, WS_CHILD, 0, {570, 440}, L"", kItems}};

constexpr int kPageType = 10;
constexpr uint8_t kAdminType = 2;

// In the order of the rights text.
struct Right {
    int box;
    uint32_t bit;
    char letter;
};
// Each right links its check box, its bit in the rights word and its letter. Two entries share the
// letter R, so in the text only the position tells them apart.
constexpr std::array<Right, 6> kRights{{
    {kLive, 0x01, 'R'}, {kControl, 0x02, 'C'}, {kRealTime, 0x40, 'R'},
    {kPlayback, 0x04, 'P'}, {kMotion, 0x08, 'M'}, {kFast, 0x10, 'F'},
}};
// Gives the box held by each element of m_boxes: m_boxes[0] is kFast and m_boxes[5] is kLive. This
// differs from the order of kRights, so boxes are looked up by ID and never by an index into
// kRights.
constexpr std::array<int, 6> kBoxOrder{kFast, kMotion, kPlayback, kControl, kRealTime, kLive};

bool IsCamera(const CTreeCtrl& tree, HTREEITEM item)
{
    const int image = ItemImage(tree, item);
    return image == kImageCameraOnline || image == kImageCameraOffline;
}

}  // namespace

// Builds one character per entry of kRights, with a dash for a missing right, so the text is
// always six long. For example 0x45 has bits 0x01, 0x40 and 0x04 and gives "R-RP--".
std::string RightsText(uint32_t rights)
{
    std::string text;
    for (const Right& right : kRights)
        text += (rights & right.bit) != 0 ? right.letter : '-';
    return text;
}

// The click range runs from 1025 to 1032 and so covers the six boxes; 1029 and 1030 belong to no
// item of the template.
BEGIN_MESSAGE_MAP(CDlgNVRAccountAssign, CDialogChild)
    ON_BN_CLICKED(kApply, &CDlgNVRAccountAssign::OnApply)
    ON_NOTIFY(TVN_SELCHANGEDW, kTree, &CDlgNVRAccountAssign::OnTreeSelChanged)
    ON_NOTIFY(NM_SETFOCUS, kTree, &CDlgNVRAccountAssign::OnTreeFocus)
    ON_NOTIFY(NM_KILLFOCUS, kTree, &CDlgNVRAccountAssign::OnTreeFocus)
    ON_BN_CLICKED_RANGE(kLive, kRealTime, &CDlgNVRAccountAssign::OnRightClicked)
END_MESSAGE_MAP()

CDlgNVRAccountAssign::CDlgNVRAccountAssign(CWnd* parent) : CDialogChild(IDD, parent)
{
    AdviseNVRPage(this);
}

CDlgNVRAccountAssign::~CDlgNVRAccountAssign()
{
    UnadviseNVRPage(this);
}

void CDlgNVRAccountAssign::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kApply, m_apply);
    DDX_Control(dx, kUnused, m_unused);
    for (size_t i = 0; i < kBoxOrder.size(); ++i)
        DDX_Control(dx, kBoxOrder[i], m_boxes[i]);
    DDX_Control(dx, kTree, m_tree);
}

// Finds a box by control ID. An ID outside kBoxOrder is a programming error and is asserted; the
// first box is returned after that so the reference is still valid.
CExCheckBox& CDlgNVRAccountAssign::RightBox(int id)
{
    for (size_t i = 0; i < kBoxOrder.size(); ++i)
        if (kBoxOrder[i] == id)
            return m_boxes[i];
    AssertFail("id", "DlgNVRAccountAssign", __LINE__);
    return m_boxes[0];
}

BOOL CDlgNVRAccountAssign::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinButton(&m_apply, 4, 1);
    SkinButton(&m_unused, 4, 1);
    for (CExCheckBox& box : m_boxes)
        SkinCheckBox(&box, 4, 2);
    SkinGenericCtrl(&m_tree);
    RECT rect{};
    m_tree.GetWindowRect(&rect);
    const int width = rect.right - rect.left;
    // The columns take two thirds and one third of the width: 360 gives 240 and 120. Multiplying
    // before dividing keeps the rounding loss below one pixel.
    m_tree.InsertColumn(0, GetLangText(IDS_CAMERALIST).c_str(), HDF_LEFT, width * 2 / 3);
    m_tree.InsertColumn(1, GetLangText(IDS_AUTHORITY).c_str(), HDF_LEFT, width / 3);
    CCustomTreeChildCtrl& tree = m_tree.GetTreeCtrl();
    tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_FULLROWSELECT);
    CRivozorMan::Instance().AttachTreeSmallImages(&tree);
    return TRUE;
}

void CDlgNVRAccountAssign::OnSetActive()
{
    if (!ShowIfActivePage(this, kPageType))
        return;
    // The stored handles belong to the items of the previous fill. They are dropped before the
    // tree is filled, so that ClearHighlight doesn't touch an item that may be gone.
    m_highlighted.clear();
    CNVRCameraList::Instance().FillCamTree(&m_tree.GetTreeCtrl(), kTreeOnline);
}

// Prepares the page for an account. For ID 0 or an account of type 2 the controls are disabled and
// no request is sent.
void CDlgNVRAccountAssign::SelectAccount(uint8_t type, uint32_t accountID)
{
    const bool account = accountID != 0 && type != kAdminType;
    for (CWnd* control : {static_cast<CWnd*>(&m_apply), static_cast<CWnd*>(&m_unused), static_cast<CWnd*>(&m_tree)})
        control->EnableWindow(account);
    for (CExCheckBox& box : m_boxes)
        box.EnableWindow(account);
    if (account) {
        const GetAccountCameraRequest request{accountID};
        CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
        // Remembering only the newest query makes replies for a previously selected account fail
        // the comparison in OnCommandReply. With no active NVR it becomes 0, which stands for no
        // query.
        m_query = nvr != nullptr ? nvr->SendCmd(33, &request, AUTO) : 0;
        m_accountID = accountID;
    }
    ClearHighlight();
}

void CDlgNVRAccountAssign::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    CCustomTreeChildCtrl& tree = m_tree.GetTreeCtrl();
    const HTREEITEM item = tree.GetSelectedItem();
    // The boxes are reset first, so a group or an empty selection shows no rights; only a camera
    // fills them from the model.
    SetRightsChecks(0);
    ClearHighlight();
    if (item == nullptr)
        return;
    HighlightSubtree(item);
    if (IsCamera(tree, item))
        SetRightsChecks(CNVRCameraList::Instance().GetCameraById(static_cast<uint32_t>(tree.GetItemData(item))).AccountRights);
}

// Serves both gaining and losing the focus: the highlight is rebuilt from the caret item, so the
// subtree stays marked.
void CDlgNVRAccountAssign::OnTreeFocus(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (const HTREEITEM caret = m_tree.GetTreeCtrl().GetSelectedItem()) {
        ClearHighlight();
        HighlightSubtree(caret);
    }
}

// Marks an item and everything below it, depth first, to show which cameras Apply would reach.
// Setting the state bit directly leaves the caret where it is, so GetSelectedItem still returns
// the item the user chose.
void CDlgNVRAccountAssign::HighlightSubtree(HTREEITEM item)
{
    CCustomTreeChildCtrl& tree = m_tree.GetTreeCtrl();
    tree.SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
    m_highlighted.push_back(item);
    for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child))
        HighlightSubtree(child);
}

void CDlgNVRAccountAssign::ClearHighlight()
{
    CCustomTreeChildCtrl& tree = m_tree.GetTreeCtrl();
    const HTREEITEM caret = tree.GetSelectedItem();
    for (HTREEITEM item : m_highlighted)
        if (item != caret)
            tree.SetItemState(item, 0, TVIS_SELECTED);
    m_highlighted.clear();
}

// Setting the checks from code sends no click notification, so OnRightClicked doesn't run and the
// boxes show the given bits exactly.
void CDlgNVRAccountAssign::SetRightsChecks(uint32_t rights)
{
    for (const Right& right : kRights)
        RightBox(right.box).SetCheck((rights & right.bit) != 0 ? 1 : 0);
}

// The reverse of SetRightsChecks. It searches m_boxes itself because RightBox is not const.
uint32_t CDlgNVRAccountAssign::GetRightsChecks() const
{
    uint32_t rights = 0;
    for (const Right& right : kRights)
        for (size_t i = 0; i < kBoxOrder.size(); ++i)
            if (kBoxOrder[i] == right.box && m_boxes[i].GetCheck() != 0)
                rights |= right.bit;
    return rights;
}

void CDlgNVRAccountAssign::OnRightClicked(UINT id)
{
    // A right that needs another brings it along; taking one away takes what needs it.
    const bool checked = RightBox(static_cast<int>(id)).GetCheck() != 0;
    auto check = [this](int box, int state) { RightBox(box).SetCheck(state); };
    switch (id) {
        case kControl:
        // Checking either of these also checks kLive.
        case kRealTime:
            if (checked)
                check(kLive, 1);
            break;
        case kFast:
        // Motion and fast both rest on playback. Checking fast alone therefore gives 0x10 | 0x04 =
        // 0x14, and clearing playback afterwards brings it back to 0.
        case kMotion:
            if (checked)
                check(kPlayback, 1);
            break;
        case kPlayback:
            if (!checked) {
                check(kMotion, 0);
                check(kFast, 0);
            }
            break;
        case kLive:
            if (!checked)
                check(kControl, 0);
            break;
        default: break;
    }
}

// Appends an entry for every camera at or below the item, all with the same rights. Groups add
// nothing themselves, so an empty group leaves the list empty.
void CDlgNVRAccountAssign::CollectCameraRights(HTREEITEM item, uint32_t rights, std::vector<AccountCameraEntry>& entries)
{
    CCustomTreeChildCtrl& tree = m_tree.GetTreeCtrl();
    if (IsCamera(tree, item))
        entries.push_back({static_cast<uint32_t>(tree.GetItemData(item)), rights, 0, 0, 0});
    for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child))
        CollectCameraRights(child, rights, entries);
}

void CDlgNVRAccountAssign::OnApply()
{
    const HTREEITEM caret = m_tree.GetTreeCtrl().GetSelectedItem();
    // Without an account or a selected item there is no target for the request.
    if (m_accountID == 0 || caret == nullptr)
        return;
    std::vector<AccountCameraEntry> entries;
    CollectCameraRights(caret, GetRightsChecks(), entries);
    // A selection without cameras ends silently, with no request sent.
    if (entries.empty())
        return;
    // The request points into entries, which therefore must stay alive and unchanged until SendCmd
    // returns.
    const AssignAccountRequest request{m_accountID, static_cast<uint32_t>(entries.size()), entries.data()};
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    // The model is left alone here; the column changes only when the reply confirms the
    // assignment.
    const uint16_t id = nvr != nullptr ? nvr->SendCmd(35, &request, AUTO) : 0;
    m_writes.Add(id);
    if (id == 0)
        ShowCtrlBalloon(&m_apply, ApplyFailedText(kOperateFailed), true, 0);
}

void CDlgNVRAccountAssign::RefreshRightsColumn()
{
    RefreshItems(m_tree.GetTreeCtrl().GetRootItem());
    m_tree.Invalidate();
}

// Walks the siblings from the given item and recurses into the children of each. Group rows get an
// empty text. A null start, as in an empty tree or below a leaf, ends the loop at once.
void CDlgNVRAccountAssign::RefreshItems(HTREEITEM first)
{
    CCustomTreeChildCtrl& tree = m_tree.GetTreeCtrl();
    const CNVRCameraList& model = CNVRCameraList::Instance();
    for (HTREEITEM item = first; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        const std::string text =
            IsCamera(tree, item) ? RightsText(model.GetCameraById(static_cast<uint32_t>(tree.GetItemData(item))).AccountRights) : "";
        // Widening character by character is enough because RightsText yields nothing beyond
        // ASCII.
        m_tree.SetItemText(item, 1, std::wstring(text.begin(), text.end()).c_str());
        RefreshItems(tree.GetChildItem(item));
    }
}

void CDlgNVRAccountAssign::OnCommandReply()
{
    if (!IsValidWindow(this))
        return;
    const CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply& reply = hub.LastReply;
    // Replies of other connections are ignored, since their transaction IDs could coincide with
    // ours. Rejecting 0 keeps such a reply from matching an idle m_query.
    if (reply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR) || reply.TransactionID == 0)
        return;
    if (reply.TransactionID == m_query) {
        // Every segment of the list is applied; the last one ends the wait.
        if (reply.SegmentIndex >= reply.SegmentTotal)
            m_query = 0;
        ApplyReply(reply);
    } else if (m_writes.TakeLastReply()) {
        ApplyReply(reply);
    }
}

// Handles both commands. Faulty replies and refusals return early with a balloon, before the model
// is touched.
void CDlgNVRAccountAssign::ApplyReply(const NVRLastReply& reply)
{
    uint32_t result = 0;
    const WriteOutcome outcome = ReadWriteReply(reply, result);
    // A reply of the wrong kind ends the query, so no further segment of it is accepted.
    if (outcome == WriteOutcome::WrongReply && reply.RequestCommandID == 33)
        m_query = 0;
    if (const std::wstring fault = ReplyFaultText(outcome); !fault.empty()) {
        ShowCtrlBalloon(&m_apply, fault, true, 0);
        return;
    }
    CNVRCameraList& model = CNVRCameraList::Instance();
    if (reply.RequestCommandID == 33) {
        if (outcome == WriteOutcome::Refused) {
            ShowCtrlBalloon(&m_apply, GetLangText(IDS_RESPOND_RESULT_ERROR), true, 0);
            return;
        }
        const auto* cameras = static_cast<const GetAccountCameraReply*>(reply.Reply);
        // Old rights are cleared with the first segment only; clearing on each would throw away
        // what earlier segments brought. Cameras that the list doesn't name are left without
        // rights.
        if (reply.SegmentIndex <= 1)
            model.ClearAccountRights();
        for (uint32_t i = 0; i < cameras->Count; ++i)
            model.SetAccountRights(cameras->Entries[i].CameraID, cameras->Entries[i].Rights);
        RefreshRightsColumn();
        return;
    }
    if (outcome == WriteOutcome::Refused) {
        ShowCtrlBalloon(&m_apply, ApplyFailedText(result), true, 0);
        return;
    }
    // Only an accepted assignment gets here. The kept request says which cameras were sent,
    // whatever is selected or checked by now.
    const auto* request = static_cast<const AssignAccountRequest*>(reply.KeptRequest);
    for (uint32_t i = 0; i < request->Count; ++i)
        model.SetAccountRights(request->Entries[i].CameraID, request->Entries[i].Rights);
    RefreshRightsColumn();
    ShowCtrlBalloon(&m_apply, GetLangText(IDS_APPLY_SUCCESS), true, 0);
}
