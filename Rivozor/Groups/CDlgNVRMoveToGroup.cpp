/*
 * Shows the model's groups as a tree and keeps the id of the one selected when OK is clicked.
 * OnInitDialog checks the mode and starts the recursive FillGroup at the root, which asks
 * GroupDepth how deep each group lies and stops at the mode's limit. Each item carries its group's
 * id as item data, and OnOK reads that back, so the caller asks for the chosen group after the
 * modal run.
 */
#include "CDlgNVRMoveToGroup.h"

#include "CNVRCameraList.h"
#include "PickerLayout.h"
#include "ui/dialog_template.h"

namespace {

const DialogItem kItems[] = {
    {picker::kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, picker::kCloseRect},
    {picker::kGroupTree, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP,
     picker::kTreeRect},
    {picker::kOk, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, picker::kOkRect},
    {picker::kCancel, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, picker::kCancelRect},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRMoveToGroup::IDD, WS_POPUP, 0, picker::kSize, L"", kItems}};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRMoveToGroup, CDialogPopup)
    ON_BN_CLICKED(picker::kOk, &CDlgNVRMoveToGroup::OnOK)
    ON_BN_CLICKED(picker::kClose, &CDlgNVRMoveToGroup::OnCancel)
    ON_BN_CLICKED(picker::kCancel, &CDlgNVRMoveToGroup::OnCancel)
END_MESSAGE_MAP()

CDlgNVRMoveToGroup::CDlgNVRMoveToGroup(uint32_t mode, uint32_t excludedGroup, CWnd* parent)
    : CDialogPopup(IDD, parent), m_mode(mode), m_excludedGroup(excludedGroup)
{
}

CDlgNVRMoveToGroup::~CDlgNVRMoveToGroup() = default;

void CDlgNVRMoveToGroup::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, picker::kClose, m_close);
    DDX_Control(dx, picker::kCancel, m_cancel);
    DDX_Control(dx, picker::kOk, m_ok);
    DDX_Control(dx, picker::kGroupTree, m_tree);
}

BOOL CDlgNVRMoveToGroup::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SkinButton(&m_close, 3, 1);
    SkinButton(&m_ok, 4, 1);
    SkinButton(&m_cancel, 4, 1);
    SkinGenericCtrl(&m_tree);
    if (m_mode != kGroupMode && m_mode != kCameraMode) {
        OnCancel();
        return FALSE;
    }
    // Mode 0 stops above depth 2, so the chosen group can still take a sub-group; mode 1
    // offers every level a camera may be in.
    FillGroup(CNVRCameraList::Instance().Root(), TVI_ROOT, m_mode == kGroupMode ? 2 : 3);
    // The focus starts on the tree, where the choice is made, not on the caption's close button.
    m_tree.SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to the first tab stop.
    return FALSE;
}

void CDlgNVRMoveToGroup::FillGroup(const NVRGroupRecord& group, HTREEITEM parent, uint32_t depthLimit)
{
    // The return drops the whole sub-tree, because children are reached only through their parent.
    // The root's id 0 is exempt, so an excluded id of 0 leaves nothing out.
    if (m_mode == kGroupMode && group.ID != 0 && group.ID == m_excludedGroup)
        return;
    // With a limit of 2 the root (depth 0) and its direct groups (depth 1) are inserted, and a
    // group at depth 2 returns here.
    if (GroupDepth(group.ID) >= depthLimit)
        return;
    const HTREEITEM item = m_tree.InsertItem(CNVRCameraList::GroupText(group).c_str(), parent, TVI_LAST);
    m_tree.SetItemData(item, group.ID);
    for (const NVRGroupRecord& child : group.Groups)
        FillGroup(child, item, depthLimit);
    // Expanding comes after the children are inserted, since an item without children has nothing
    // to expand.
    m_tree.Expand(item, TVE_EXPAND);
    // Each call selects its item after its children have selected theirs, so the outermost call
    // comes last and the root starts out selected.
    m_tree.SelectItem(item);
}

uint32_t CDlgNVRMoveToGroup::GroupDepth(uint32_t groupID)
{
    const CNVRCameraList& model = CNVRCameraList::Instance();
    uint32_t depth = 0;
    // The walk ends at a record with id 0. For a group inside a direct group of the root it passes
    // two records and gives 2.
    for (NVRGroupRecord group = model.GetGroupById(groupID); group.ID != 0; ++depth)
        group = model.GetParentGroup(group.ID);
    return depth;
}

void CDlgNVRMoveToGroup::OnOK()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    // Without a selection the choice is 0, the id that GroupDepth counts as the root.
    m_chosenGroup = selected != nullptr ? static_cast<uint32_t>(m_tree.GetItemData(selected)) : 0;
    CDialog::OnOK();
}

void CDlgNVRMoveToGroup::OnCancel() { CDialog::OnCancel(); }
