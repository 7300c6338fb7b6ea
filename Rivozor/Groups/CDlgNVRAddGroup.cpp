/*
 * Keeps the groups of the active NVR: adds one, moves one or deletes one. A selection in the tree
 * sets m_parentGroup, which OnAdd sends with the typed name, while the tree's menu starts a move
 * or a delete on the selected group. Each sent command leaves its id in m_pending, and
 * OnCommandReply lets through only a reply that m_pending takes. ApplyReply then changes the
 * camera model and notifies its sinks, so the tree follows confirmed changes and is not edited
 * directly.
 */
#include "CDlgNVRAddGroup.h"

#include "ActivePageShow.h"
#include "CDlgNVRMoveToGroup.h"
#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CRivozorMan.h"
#include "CameraListPageSinks.h"
#include "CameraTreeRefill.h"
#include "GroupCodecs.h"
#include "LangText.h"
#include "TLib/assert_error.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "TreeContextMenu.h"
#include "TreeItemImage.h"

#include <list>

namespace {

enum : int {
    kParentButton = 1291,
    kTree = 1253,
    kParentLabel = 1273,
    kNameLabel = 1268,
    kTitle = 1277,
    kTreeCaption = 1117,
    kNameBox = 1275,
    kAddButton = 1276,
};

const DialogItem kItems[] = {
    {kTreeCaption, WC_STATICW, SS_LEFT, {10, 6, 300, 28}},
    {kTree, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP, {10, 30, 300, 430}},
    {kTitle, WC_STATICW, SS_LEFT, {320, 6, 600, 28}, true},
    {kParentLabel, WC_STATICW, SS_LEFT, {320, 40, 430, 62}},
    {kParentButton, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {435, 41, 600, 61}},
    {kNameLabel, WC_STATICW, SS_LEFT, {320, 76, 430, 98}},
    {kNameBox, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {435, 76, 600, 98}},
    {kAddButton, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {435, 112, 515, 138}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRAddGroup::IDD, WS_CHILD, 0, {880, 440}, L"", kItems}};

constexpr int kPageType = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRAddGroup, CDialogChild)
    ON_BN_CLICKED(kParentButton, &CDlgNVRAddGroup::OnPickParent)
    ON_BN_CLICKED(kAddButton, &CDlgNVRAddGroup::OnAdd)
    ON_NOTIFY(TVN_SELCHANGEDW, kTree, &CDlgNVRAddGroup::OnTreeSelChanged)
    ON_NOTIFY(NM_RCLICK, kTree, &CDlgNVRAddGroup::OnTreeRightClick)
    ON_COMMAND(CDlgNVRAddGroup::kMenuMove, &CDlgNVRAddGroup::OnMoveGroup)
    ON_COMMAND(CDlgNVRAddGroup::kMenuDelete, &CDlgNVRAddGroup::OnDeleteGroup)
END_MESSAGE_MAP()

CDlgNVRAddGroup::CDlgNVRAddGroup(CWnd* parent) : CDialogChild(IDD, parent)
{
    // Notices can arrive from here on, before the dialog has a window, so OnCommandReply tests the
    // window first. The destructor must undo this, or the notifiers would keep a pointer to a dead
    // page.
    AdviseCameraListPage(this);
}

CDlgNVRAddGroup::~CDlgNVRAddGroup()
{
    UnadviseCameraListPage(this);
}

void CDlgNVRAddGroup::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kParentButton, m_parent);
    DDX_Control(dx, kTree, m_tree);
    DDX_Control(dx, kParentLabel, m_parentLabel);
    DDX_Control(dx, kNameLabel, m_nameLabel);
    DDX_Control(dx, kTitle, m_title);
    DDX_Control(dx, kTreeCaption, m_treeCaption);
    DDX_Control(dx, kNameBox, m_name);
    DDX_Control(dx, kAddButton, m_add);
}

BOOL CDlgNVRAddGroup::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinButton(&m_add, 4, 1);
    SkinButton(&m_parent, 3, 1);
    for (CTsStaticText* text : {&m_parentLabel, &m_nameLabel, &m_title, &m_treeCaption})
        SkinStatic(text);
    SkinEditEx(&m_name, RGB(164, 168, 179));
    SkinGenericCtrl(&m_tree);
    m_parent.SetText(L"");
    m_name.SetWindowText(L"");
    CRivozorMan::Instance().AttachTreeSmallImages(&m_tree);
    return TRUE;
}

void CDlgNVRAddGroup::OnSetActive()
{
    if (!ShowIfActivePage(this, kPageType))
        return;
    // The tree is filled on each activation of this page, so it starts from the model as it is
    // now.
    CNVRCameraList::Instance().FillCamTree(&m_tree, kTreeOnline);
}

void CDlgNVRAddGroup::OnUpdateCameraList(uint32_t flags)
{
    RefillShownCameraTree(this, &m_tree, flags, kTreeOnline);
}

void CDlgNVRAddGroup::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const HTREEITEM item = m_tree.GetSelectedItem();
    // No selection counts as the root group, so the parent falls back to 0.
    const int image = item != nullptr ? ItemImage(m_tree, item) : kImageRootGroup;
    // The item data is a group id or a camera id, and only the image tells which: data 7 under a
    // group image is group 7, under a camera image camera 7.
    if (image == kImageRootGroup)
        ChooseParent(0);
    else if (image == kImageGroup)
        ChooseParent(static_cast<uint32_t>(m_tree.GetItemData(item)));
    else if (image == kImageCameraOnline || image == kImageCameraOffline)
        ChooseCameraGroup(static_cast<uint32_t>(m_tree.GetItemData(item)));
}

// Makes a group the parent of the next added one; 0 stands for the root. The name box is emptied,
// so a name typed before another choice has to be typed again.
void CDlgNVRAddGroup::ChooseParent(uint32_t groupID)
{
    m_parentGroup = groupID;
    m_parent.SetText(groupID == 0 ? GetLangText(IDS_ROOT_GROUP)
                                  : CNVRCameraList::GroupText(CNVRCameraList::Instance().GetGroupById(groupID)));
    m_name.SetWindowText(L"");
    m_add.EnableWindow(TRUE);
}

// Takes the camera's own group as the parent, so a new group lands beside the camera. With id 0 no
// parent is shown, and the disabled add button keeps the old m_parentGroup from being used.
void CDlgNVRAddGroup::ChooseCameraGroup(uint32_t cameraID)
{
    m_selectedCamera = cameraID;
    if (cameraID != 0) {
        const CNVRCameraList& model = CNVRCameraList::Instance();
        // Two steps: the camera's record gives its GroupID, and that gives the group record. A
        // resulting ID of 0 is shown as the root.
        const NVRGroupRecord group = model.GetGroupById(model.GetCameraById(cameraID).GroupID);
        m_parentGroup = group.ID;
        m_parent.SetText(group.ID == 0 ? GetLangText(IDS_ROOT_GROUP) : CNVRCameraList::GroupText(group));
        m_add.EnableWindow(TRUE);
    } else {
        m_parent.SetText(L"");
        m_add.EnableWindow(FALSE);
    }
    m_name.SetWindowText(L"");
}

void CDlgNVRAddGroup::OnPickParent()
{
    CDlgNVRMoveToGroup picker(CDlgNVRMoveToGroup::kGroupMode, 0, nullptr);
    // The active NVR is looked up after the picker closes, because messages still run while a
    // modal dialog is open and the connection can change meanwhile.
    if (picker.DoModal() != IDOK || CNVRCommand::Instance().ActiveNVR == nullptr)
        return;
    const uint32_t chosen = picker.GetChosenGroup();
    // The selection notice makes the found item the parent.
    if (const HTREEITEM item =
            CNVRCameraList::Instance().FindTreeItem(&m_tree, chosen, chosen == 0 ? kImageRootGroup : kImageGroup))
        m_tree.SelectItem(item);
}

void CDlgNVRAddGroup::OnAdd()
{
    // The depth tested is the parent's: under a parent of depth 1 a group can still be added,
    // under one of depth 2 it is refused before the name is even checked.
    if (CDlgNVRMoveToGroup::GroupDepth(m_parentGroup) >= 2) {
        ShowCtrlBalloon(&m_add, GetLangText(IDS_GRP_TOO_DEPTH), true, 0);
        return;
    }
    std::string name;
    // CheckGroupName returns the text of the refusal, empty when the name passes, and leaves the
    // bytes to send in name.
    if (const std::wstring refusal = CheckGroupName(m_name.GetWindowText(), name); !refusal.empty()) {
        ShowCtrlBalloon(&m_add, refusal, true, 0);
        return;
    }
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    if (nvr == nullptr)
        return;
    // The request only points at the bytes of name, which must therefore live until SendCmd
    // returns. The length travels in one byte, so it can't exceed 255.
    const AddGroupRequest request{m_parentGroup, static_cast<uint8_t>(name.size()),
                                  reinterpret_cast<const uint8_t*>(name.data())};
    const uint16_t id = nvr->SendCmd(11, &request, AUTO);
    if (id == 0)
        return;
    m_pending.Add(id);
    // Stays disabled while the reply is awaited, so a second click can't add the same group twice.
    // A confirmed add enables it again, as does choosing a parent in the tree.
    m_add.EnableWindow(FALSE);
}

// Gives the id for the menu commands. It reads the item data without looking at the image, so it
// relies on OnTreeRightClick offering those commands for group items only.
uint32_t CDlgNVRAddGroup::SelectedGroup() const
{
    const HTREEITEM item = m_tree.GetSelectedItem();
    if (item == nullptr)
        AssertFail("hItem", "DlgNVRAddGroup", __LINE__);
    return static_cast<uint32_t>(m_tree.GetItemData(item));
}

void CDlgNVRAddGroup::OnTreeRightClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    POINT cursor{};
    const HTREEITEM item = TreeItemAtCursor(m_tree, cursor);
    if (item == nullptr)
        return;
    // The menu commands work on the selection, not on the cursor, so the clicked item must be
    // selected before the menu opens.
    m_tree.SelectItem(item);
    static const MenuCommand kGroupCommands[] = {{kMenuMove, &IDS_MOVE}, {kMenuDelete, &IDS_DELETE}};
    // Stays empty for the root and for cameras, which can be neither moved nor deleted here.
    std::span<const MenuCommand> commands;
    if (ItemImage(m_tree, item) == kImageGroup)
        commands = kGroupCommands;
    ShowCommandMenu(*this, cursor, commands);
}

void CDlgNVRAddGroup::OnMoveGroup()
{
    // Read before the picker opens, since a refill of the tree during the dialog could change the
    // selection.
    const uint32_t groupID = SelectedGroup();
    CDlgNVRMoveToGroup picker(CDlgNVRMoveToGroup::kGroupMode, groupID, nullptr);
    if (picker.DoModal() != IDOK)
        return;
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    if (nvr == nullptr)
        return;
    const uint32_t chosen = picker.GetChosenGroup();
    // Choosing the parent the group already has changes nothing, so no command is sent.
    if (chosen == CNVRCameraList::Instance().GetParentGroup(groupID).ID)
        return;
    const MoveGroupRequest request{groupID, chosen};
    const uint16_t id = nvr->SendCmd(13, &request, AUTO);
    if (id == 0)
        ShowCtrlBalloon(&m_tree, ApplyFailedText(kOperateFailed), true, 0);
    m_pending.Add(id);
}

void CDlgNVRAddGroup::OnDeleteGroup()
{
    const uint32_t groupID = SelectedGroup();
    // The NVR drops a group with everything below it, so a camera anywhere below keeps it.
    if (SubTreeHasCamera(CNVRCameraList::Instance().GetGroupById(groupID))) {
        ShowCtrlBalloon(&m_tree, GetLangText(IDS_DEL_NOEMPTYGRP_DENY), true, 0);
        return;
    }
    if (ShowMessageTitled(GetLangText(IDS_CONFIRM_DEL), GetLangText(IDS_CONFIRM_TITLE), 1) != IDOK)
        return;
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    if (nvr == nullptr)
        return;
    // A list of one id. The reply handler still walks the whole list by its Count.
    const DeleteGroupRequest request{1, &groupID};
    const uint16_t id = nvr->SendCmd(17, &request, AUTO);
    if (id == 0)
        ShowCtrlBalloon(&m_tree, ApplyFailedText(kOperateFailed), true, 0);
    m_pending.Add(id);
}

void CDlgNVRAddGroup::OnCommandReply()
{
    // The window test comes first, so without a window no id is taken out of m_pending.
    if (!IsValidWindow(this) || !m_pending.TakeLastReply())
        return;
    ApplyReply(CNVRCommand::Instance().LastReply);
}

// Works in three stages: a faulty reply, then a refusal by the NVR, then the change to the model.
// The model is touched only in the last one, so a failed command leaves the tree as it was.
void CDlgNVRAddGroup::ApplyReply(const NVRLastReply& reply)
{
    uint32_t result = 0;
    const WriteOutcome outcome = ReadWriteReply(reply, result);
    if (const std::wstring fault = ReplyFaultText(outcome); !fault.empty()) {
        ShowCtrlBalloon(&m_add, fault, true, 0);
        return;
    }
    // The balloon points to where the command began: the add button for 11, the tree for the
    // menu's 13 and 17.
    CWnd* at = reply.RequestCommandID == 11 ? static_cast<CWnd*>(&m_add) : &m_tree;
    if (outcome == WriteOutcome::Refused) {
        ShowCtrlBalloon(at, ApplyFailedText(result), true, 0);
        return;
    }
    CNVRCameraList& model = CNVRCameraList::Instance();
    switch (reply.RequestCommandID) {
        case 11: {
            // Parent and name come from the kept request, because the selection and the name box
            // may have changed since sending. The request's ID is the parent; the new group's own
            // id exists only in the reply.
            const auto* request = static_cast<const AddGroupRequest*>(reply.KeptRequest);
            const auto* added = static_cast<const AddGroupReply*>(reply.Reply);
            std::list<NVRGroupRecord> groups{NVRGroupRecord{
                request->ID, added->GroupID, std::string(reinterpret_cast<const char*>(request->Name), request->NameLength), {}, {}}};
            model.AddGroups(groups);
            m_add.EnableWindow(TRUE);
            break;
        }
        case 13: {
            const auto* request = static_cast<const MoveGroupRequest*>(reply.KeptRequest);
            // The parent goes first here, while the request holds the moved group first.
            model.MoveGroup(request->ParentID, request->GroupID);
            break;
        }
        case 17: {
            const auto* request = static_cast<const DeleteGroupRequest*>(reply.KeptRequest);
            for (uint32_t i = 0; i < request->Count; ++i)
                model.DeleteGroup(request->IDs[i]);
            break;
        }
        default: return;
    }
    // Comes after the change, since the sinks refill their trees from the model. An unknown
    // command has returned before this and reports no success.
    model.NotifyCameraList(0);
    ShowCtrlBalloon(at, GetLangText(IDS_APPLY_SUCCESS), true, 0);
}
