/*
 * Lets the user tick cameras in a tree copied from the camera model and hands back their ids.
 * FillGroup builds the tree once, by recursion from the root group, when the dialog opens. OnOK
 * walks it again through CollectChecked and keeps the result in m_checked, which the caller can
 * read after the dialog has closed.
 */
#include "CDlgNVRApplyToCamera.h"

#include "CNVRCameraList.h"
#include "PickerLayout.h"
#include "platform/files/shown_name.h"
#include "ui/dialog_template.h"

namespace {

const DialogItem kItems[] = {
    {picker::kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, picker::kCloseRect},
    {picker::kCameraTree, WC_TREEVIEWW, TVS_CHECKBOXES | TVS_SHOWSELALWAYS | WS_TABSTOP, picker::kTreeRect},
    {picker::kOk, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, picker::kOkRect},
    {picker::kCancel, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, picker::kCancelRect},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRApplyToCamera::IDD, WS_POPUP, 0, picker::kSize, L"", kItems}};

bool IsCameraImage(int image) { return image == kImageCameraOnline || image == kImageCameraOffline; }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRApplyToCamera, CDialogPopup)
    ON_BN_CLICKED(picker::kOk, &CDlgNVRApplyToCamera::OnOK)
    ON_BN_CLICKED(picker::kClose, &CDlgNVRApplyToCamera::OnCancel)
    ON_BN_CLICKED(picker::kCancel, &CDlgNVRApplyToCamera::OnCancel)
END_MESSAGE_MAP()

CDlgNVRApplyToCamera::CDlgNVRApplyToCamera(CWnd* parent) : CDialogPopup(IDD, parent) {}

CDlgNVRApplyToCamera::~CDlgNVRApplyToCamera() = default;

void CDlgNVRApplyToCamera::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, picker::kClose, m_close);
    DDX_Control(dx, picker::kCancel, m_cancel);
    DDX_Control(dx, picker::kOk, m_ok);
    DDX_Control(dx, picker::kCameraTree, m_tree);
}

BOOL CDlgNVRApplyToCamera::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SkinButton(&m_close, 3, 1);
    SkinButton(&m_ok, 4, 1);
    SkinButton(&m_cancel, 4, 1);
    SkinGenericCtrl(&m_tree);
    FillGroup(CNVRCameraList::Instance().Root(), TVI_ROOT);
    // The focus starts on the tree, where the choice is made, not on the caption's close button.
    m_tree.SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // first tab stop.
    return FALSE;
}

// Adds the group, its cameras and then its subgroups below parent. Cameras get the online image
// whatever their state, because the image serves here to tell them from groups.
void CDlgNVRApplyToCamera::FillGroup(const NVRGroupRecord& group, HTREEITEM parent)
{
    const HTREEITEM item = m_tree.InsertItem(CNVRCameraList::GroupText(group).c_str(), kImageGroup, kImageGroup, parent, TVI_LAST);
    m_tree.SetItemData(item, group.ID);
    for (const NVRCameraRecord& camera : group.Cameras) {
        const HTREEITEM cameraItem =
            m_tree.InsertItem(platform::ShownNameText(camera.Name).c_str(), kImageCameraOnline, kImageCameraOnline, item, TVI_LAST);
        m_tree.SetItemData(cameraItem, camera.ulCameraIDFromNVR);
    }
    for (const NVRGroupRecord& child : group.Groups)
        FillGroup(child, item);
    // Expanding works only once the children exist. Since the recursion is done by now, the
    // outermost group is selected last and ends up as the selection.
    m_tree.Expand(item, TVE_EXPAND);
    m_tree.SelectItem(item);
}

// Walks the siblings from first and goes down into groups, whether ticked or not. A ticked group
// without cameras adds nothing.
void CDlgNVRApplyToCamera::CollectChecked(HTREEITEM first)
{
    for (HTREEITEM item = first; item != nullptr; item = m_tree.GetNextSiblingItem(item)) {
        int image = 0;
        int selected = 0;
        m_tree.GetItemImage(item, image, selected);
        if (!IsCameraImage(image))
            CollectChecked(m_tree.GetChildItem(item));
        else if (m_tree.GetCheck(item))
            m_checked.push_back(static_cast<uint32_t>(m_tree.GetItemData(item)));
    }
}

void CDlgNVRApplyToCamera::OnOK()
{
    // Starts from an empty list, so a repeated OK can't collect a camera twice.
    m_checked.clear();
    CollectChecked(m_tree.GetRootItem());
    CDialog::OnOK();
}

void CDlgNVRApplyToCamera::OnCancel() { CDialog::OnCancel(); }
