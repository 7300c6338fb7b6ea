/*
 * Shows the camera tree of the active NVR and routes what is selected in it to one of two child
 * dialogs occupying the same area. The image of a tree item tells whether it is the root, a group
 * or a camera, and its item data carries the ID. Selecting an item loads and shows the matching
 * child. A right click builds a menu that depends on the whole selection, and its commands are
 * passed on to the children. Changes in the camera model come back through OnUpdateCameraList,
 * which refills the tree.
 */
#include "CDlgGrpMgrModify.h"

#include "ActivePageShow.h"
#include "CNVRCameraList.h"
#include "CNVRCommand.h"
#include "CRivozorMan.h"
#include "CameraTreeRefill.h"
#include "LangText.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "MultiTreeSelection.h"
#include "TreeContextMenu.h"
#include "TreeItemImage.h"

#include <list>

namespace {

enum : int {
    kPlaceholder = 1247,
    kTree = 1253,
    kTitle = 1117,
};

const DialogItem kItems[] = {
    {kTitle, WC_STATICW, SS_LEFT, {10, 6, 300, 28}},
    {kTree, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP, {10, 30, 300, 430}},
    {kPlaceholder, WC_STATICW, SS_LEFT, {310, 0, 880, 440}, true},
};
const DialogTemplateRegistration kRegistration{{CDlgGrpMgrModify::IDD, WS_CHILD, 0, {880, 440}, L"", kItems}};

constexpr int kPageType = 3;

// Online and offline cameras have different images, so both must be tested.
bool IsCamera(int image) { return image == kImageCameraOnline || image == kImageCameraOffline; }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgGrpMgrModify, CDialogChild)
    ON_NOTIFY(TVN_SELCHANGEDW, kTree, &CDlgGrpMgrModify::OnTreeSelChanged)
    ON_NOTIFY(NM_RCLICK, kTree, &CDlgGrpMgrModify::OnTreeRightClick)
    ON_COMMAND(CDlgGrpMgrModify::kCameraMove, &CDlgGrpMgrModify::OnCameraMove)
    ON_COMMAND(CDlgGrpMgrModify::kCameraDelete, &CDlgGrpMgrModify::OnCameraDelete)
    ON_COMMAND(CDlgGrpMgrModify::kClear, &CDlgGrpMgrModify::OnClear)
    ON_COMMAND(CDlgGrpMgrModify::kGroupMove, &CDlgGrpMgrModify::OnGroupMove)
    ON_COMMAND(CDlgGrpMgrModify::kGroupDelete, &CDlgGrpMgrModify::OnGroupDelete)
END_MESSAGE_MAP()

CDlgGrpMgrModify::CDlgGrpMgrModify(CWnd* parent) : CDialogChild(IDD, parent)
{
    // Both registrations are undone in the destructor; each list holds a raw pointer to this page.
    CNVRCommand::Instance().Advise<CNVRSetActiveSink>(this);
    CNVRCameraList::Instance().Advise(this);
    m_pDlgMgyGrp = std::make_unique<CDlgGrpMgrMdyGrp>();
    // The camera child asks for the selection through this callback at the time it needs it,
    // instead of holding a copy that could go stale. Capturing this works because the page owns
    // the child.
    m_pDlgMgyCam = std::make_unique<CDlgNVRCameraModify>([this] { return GetSelectedIds(); });
}

CDlgGrpMgrModify::~CDlgGrpMgrModify()
{
    CNVRCommand::Instance().Unadvise<CNVRSetActiveSink>(this);
    CNVRCameraList::Instance().Unadvise(this);
}

void CDlgGrpMgrModify::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kPlaceholder, m_placeholder);
    DDX_Control(dx, kTree, m_tree);
    DDX_Control(dx, kTitle, m_title);
}

BOOL CDlgGrpMgrModify::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinStatic(&m_title);
    SkinGenericCtrl(&m_tree);
    SkinStatic(&m_placeholder);
    CRivozorMan::Instance().AttachTreeSmallImages(&m_tree);
    // The placeholder static marks where the children go. Both windows are created here, given its
    // rectangle and hidden until a selection decides which one to show.
    const RECT area = GetChildRect(&m_placeholder);
    m_pDlgMgyGrp->Create(CDlgGrpMgrMdyGrp::IDD, this);
    m_pDlgMgyCam->Create(CDlgNVRCameraModify::IDD, this);
    for (CWnd* child : std::initializer_list<CWnd*>{m_pDlgMgyGrp.get(), m_pDlgMgyCam.get()}) {
        child->MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
        child->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CDlgGrpMgrModify::OnSetActive()
{
    // The notification concerns whichever page is active, so the tree is filled only when that is
    // this page type.
    if (!ShowIfActivePage(this, kPageType))
        return;
    CNVRCameraList::Instance().FillCamTree(&m_tree, kTreeOnline);
}

void CDlgGrpMgrModify::OnUpdateCameraList(uint32_t flags)
{
    RefillShownCameraTree(this, &m_tree, flags, kTreeOnline);
}

std::vector<uint32_t> CDlgGrpMgrModify::GetSelectedIds() const
{
    return SelectedItemIds(m_tree);
}

// Loads the child for the first selected item, even when several are selected. An item that is
// neither group nor camera leaves the children as they are.
void CDlgGrpMgrModify::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    std::list<HTREEITEM> selected;
    m_tree.GetSelectedList(selected);
    if (selected.empty())
        return;
    const HTREEITEM first = selected.front();
    const int image = ItemImage(m_tree, first);
    const auto data = static_cast<uint32_t>(m_tree.GetItemData(first));
    if (image == kImageRootGroup || image == kImageGroup) {
        // The root is passed as group 0 whatever its item data holds, since ShowGroup treats 0 as
        // the group that can't be edited.
        m_pDlgMgyGrp->ShowGroup(image == kImageRootGroup ? 0 : data);
        m_pDlgMgyGrp->ShowWindow(SW_SHOW);
        m_pDlgMgyCam->ShowWindow(SW_HIDE);
    } else if (IsCamera(image)) {
        // The child gets its data before it becomes visible, so it doesn't appear with the
        // previous camera.
        m_pDlgMgyCam->ShowCamera(data);
        m_pDlgMgyGrp->ShowWindow(SW_HIDE);
        m_pDlgMgyCam->ShowWindow(SW_SHOW);
    }
}

// True when the clicked item belongs to the selection and the selection holds nothing but cameras.
// A click outside the selection is refused, because the camera commands act on the selected items
// and not on the one under the cursor.
bool CDlgGrpMgrModify::SelectionIsCameras(HTREEITEM item) const
{
    std::list<HTREEITEM> selected;
    m_tree.GetSelectedList(selected);
    if (std::find(selected.begin(), selected.end(), item) == selected.end())
        return false;
    return std::all_of(selected.begin(), selected.end(), [&](HTREEITEM s) { return IsCamera(ItemImage(m_tree, s)); });
}

// The root has an image of its own and therefore fails this test, so it is offered no move, delete
// or clear.
bool CDlgGrpMgrModify::SelectionIsOneGroup(HTREEITEM item) const
{
    std::list<HTREEITEM> selected;
    m_tree.GetSelectedList(selected);
    return selected.size() == 1 && selected.front() == item && ItemImage(m_tree, item) == kImageGroup;
}

void CDlgGrpMgrModify::OnTreeRightClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    POINT cursor{};
    const HTREEITEM item = TreeItemAtCursor(m_tree, cursor);
    if (item == nullptr)
        return;
    static const MenuCommand kCameraCommands[] = {{kCameraMove, &IDS_MOVE}, {kCameraDelete, &IDS_DELETE}};
    static const MenuCommand kGroupCommands[] = {{kGroupMove, &IDS_MOVE}, {kGroupDelete, &IDS_DELETE}, {kClear, &IDS_CLEAR}};
    // The list stays empty for the root, for several groups, for a mix of groups and cameras, or
    // for a click outside the selection.
    std::span<const MenuCommand> commands;
    if (SelectionIsCameras(item))
        commands = kCameraCommands;
    else if (SelectionIsOneGroup(item))
        commands = kGroupCommands;
    ShowCommandMenu(*this, cursor, commands);
}

// These handlers rely on the selection tested when the menu was built. The group commands use the
// group last given to ShowGroup, while the camera commands and Clear go through the camera child;
// the flag separates clearing from deleting cameras.
void CDlgGrpMgrModify::OnCameraMove() { m_pDlgMgyCam->MoveSelected(); }
void CDlgGrpMgrModify::OnCameraDelete() { m_pDlgMgyCam->DeleteSelected(false); }
void CDlgGrpMgrModify::OnClear() { m_pDlgMgyCam->DeleteSelected(true); }
void CDlgGrpMgrModify::OnGroupMove() { m_pDlgMgyGrp->OnMoveFromMenu(); }
void CDlgGrpMgrModify::OnGroupDelete() { m_pDlgMgyGrp->OnDelete(); }
