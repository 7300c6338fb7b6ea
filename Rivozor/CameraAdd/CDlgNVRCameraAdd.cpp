/*
 * The page for adding cameras to an NVR: six sub-pages share one area on the left, and the camera
 * tree stands on the right. Buttons do not call the sub-pages directly but tell the CNVRCommand
 * hub which sub-page or add mode is wanted. Moving and deleting cameras starts from the tree's
 * context menu, sends a command and remembers its ID in m_pending. Only when the NVR has accepted
 * the command does ApplyReply change the shared CNVRCameraList and notify its listeners.
 */
#include "CDlgNVRCameraAdd.h"

#include "CDlgNVRCameraAddOnvifSearch.h"
#include "CDlgNVRCameraAddSearch.h"
#include "CDlgNVRCameraAddAccount.h"
#include "CDlgNVRCameraAddIPPort.h"
#include "CDlgNVRCameraAddRegister.h"
#include "CDlgNVRCameraAddOnvifStatic.h"
#include "CDlgNVRMoveToGroup.h"
#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CRivozorMan.h"
#include "CameraCodecs.h"
#include "CameraListPageSinks.h"
#include "CameraTreeRefill.h"
#include "FoundCameras.h"
#include "MultiTreeSelection.h"
#include "TreeContextMenu.h"
#include "LangText.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

namespace {

// The message map sends the whole range from kSearch to kAddAll to OnButton, so a new button needs
// an ID from 1132 to 1165 to be heard.
enum : int {
    kCameraCapacity = 1416,
    kOnvifCapacity = 1446,
    kOnvifStatic = 1138,
    kOnvifSearch = 1137,
    kSubPageArea = 1247,
    kTreeTitle = 1117,
    kTree = 1253,
    kAdd = 1164,
    kAddAll = 1165,
    kExport = 1151,
    kImport = 1145,
    kIPPort = 1136,
    kAccount = 1161,
    kRegister = 1140,
    kSearch = 1132,
};

// Some buttons share a rectangle: kRegister with kAccount, kExport with kAdd, kImport with
// kAddAll. Showing both of a pair would draw one over the other.
const DialogItem kItems[] = {
    {kSearch, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {10, 6, 195, 32}},
    {kOnvifSearch, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {197, 6, 382, 32}},
    {kRegister, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {384, 6, 569, 32}, true},
    {kAccount, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {384, 6, 569, 32}},
    {kIPPort, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {10, 34, 195, 60}},
    {kOnvifStatic, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {197, 34, 382, 60}},
    {kSubPageArea, WC_STATICW, SS_LEFT, {10, 64, 569, 380}, true},
    {kCameraCapacity, WC_STATICW, SS_LEFT, {10, 386, 400, 406}},
    {kOnvifCapacity, WC_STATICW, SS_LEFT, {10, 410, 400, 430}, true},
    {kAdd, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {402, 396, 482, 422}},
    {kAddAll, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {488, 396, 568, 422}},
    {kExport, WC_BUTTONW, BS_PUSHBUTTON, {402, 396, 482, 422}, true},
    {kImport, WC_BUTTONW, BS_PUSHBUTTON, {488, 396, 568, 422}, true},
    {kTreeTitle, WC_STATICW, SS_LEFT, {580, 6, 870, 28}},
    {kTree, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP, {580, 30, 870, 430}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRCameraAdd::IDD, WS_CHILD, 0, {880, 440}, L"", kItems}};

// The value of the hub's ActivePage at which OnSetActive shows this page.
constexpr int kPageType = 2;

// What each button of the page does: a sub-page (marked or not), or an add mode.
struct ButtonAction {
    int id;
    int subPage;  // 0: none
    // Whether the button takes part in the marking. Pressing one that does not, such as kRegister,
    // leaves the mark where it was.
    bool marked;
    // Passed to SetCamAddNum: 1 for kAdd, 2 for kAddAll.
    int addMode;  // 0: none
};
const ButtonAction kButtons[] = {
    {kSearch, CDlgNVRCameraAdd::kSubPageSearch, true, 0},
    {kOnvifSearch, CDlgNVRCameraAdd::kSubPageOnvifSearch, true, 0},
    {kRegister, CDlgNVRCameraAdd::kSubPageRegister, false, 0},
    {kAccount, CDlgNVRCameraAdd::kSubPageAccount, true, 0},
    {kIPPort, CDlgNVRCameraAdd::kSubPageIPPort, true, 0},
    {kOnvifStatic, CDlgNVRCameraAdd::kSubPageOnvifStatic, true, 0},
    {kAdd, 0, false, 1},
    {kAddAll, 0, false, 2},
};

// The image of a tree item tells its kind (group, root group, camera online or offline), so the
// code here reads it as a type. It is -1 if the tree reports none.
int ItemImage(const CTreeCtrl& tree, HTREEITEM item)
{
    int image = -1;
    int selected = -1;
    tree.GetItemImage(item, image, selected);
    return image;
}

bool IsCamera(int image) { return image == kImageCameraOnline || image == kImageCameraOffline; }

}  // namespace

// kImport and kExport also fall into the button range, but they have no row in kButtons, so
// OnButton does nothing for them.
BEGIN_MESSAGE_MAP(CDlgNVRCameraAdd, CDialogChild)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED_RANGE(kSearch, kAddAll, &CDlgNVRCameraAdd::OnButton)
    ON_NOTIFY(NM_RCLICK, kTree, &CDlgNVRCameraAdd::OnTreeRightClick)
    ON_NOTIFY(TVN_SELCHANGEDW, kTree, &CDlgNVRCameraAdd::OnTreeSelChanged)
    ON_COMMAND(CDlgNVRCameraAdd::kMenuMove, &CDlgNVRCameraAdd::OnMoveCameras)
    ON_COMMAND(CDlgNVRCameraAdd::kMenuDelete, &CDlgNVRCameraAdd::OnDeleteCameras)
END_MESSAGE_MAP()

CDlgNVRCameraAdd::CDlgNVRCameraAdd(CWnd* parent) : CDialogChild(IDD, parent), m_searchPage(std::make_unique<CDlgNVRCameraAddSearch>(this)),
      m_registerPage(std::make_unique<CDlgNVRCameraAddRegister>(this)),
      m_accountPage(std::make_unique<CDlgNVRCameraAddAccount>(this)),
      m_ipPortPage(std::make_unique<CDlgNVRCameraAddIPPort>(this)),
      m_onvifSearchPage(std::make_unique<CDlgNVRCameraAddOnvifSearch>(this)),
      m_onvifStaticPage(std::make_unique<CDlgNVRCameraAddOnvifStatic>(this))
{
    // Attached before the window exists, which is why OnSetActive and OnCommandReply begin with a
    // test for a valid window. The sub-pages are constructed by now, but their windows come only
    // with CreateSubPages.
    AdviseCameraListPage(this);
}

CDlgNVRCameraAdd::~CDlgNVRCameraAdd()
{
    UnadviseCameraListPage(this);
}

void CDlgNVRCameraAdd::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kCameraCapacity, m_cameraCapacity);
    DDX_Control(dx, kOnvifCapacity, m_onvifCapacity);
    DDX_Control(dx, kOnvifStatic, m_onvifStatic);
    DDX_Control(dx, kOnvifSearch, m_onvifSearch);
    DDX_Control(dx, kSubPageArea, m_subPageArea);
    DDX_Control(dx, kTreeTitle, m_treeTitle);
    DDX_Control(dx, kTree, m_tree);
    DDX_Control(dx, kAdd, m_add);
    DDX_Control(dx, kAddAll, m_addAll);
    DDX_Control(dx, kExport, m_export);
    DDX_Control(dx, kImport, m_import);
    DDX_Control(dx, kIPPort, m_ipPort);
    DDX_Control(dx, kAccount, m_account);
    DDX_Control(dx, kRegister, m_register);
    DDX_Control(dx, kSearch, m_search);
}

// Any value without a case of its own, kSubPageSearch included, gives the search button, so there
// is always a button to refer to.
CTsButtonST& CDlgNVRCameraAdd::SubPageButton(int subPage)
{
    switch (subPage) {
        case kSubPageOnvifSearch: return m_onvifSearch;
        case kSubPageRegister: return m_register;
        case kSubPageAccount: return m_account;
        case kSubPageIPPort: return m_ipPort;
        case kSubPageOnvifStatic: return m_onvifStatic;
        default: return m_search;
    }
}

BOOL CDlgNVRCameraAdd::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    for (CTsButtonST* button : {&m_add, &m_addAll})
        SkinButton(button, 4, 1);
    for (CTsButtonST* button : {&m_ipPort, &m_account, &m_register, &m_search, &m_onvifSearch, &m_onvifStatic})
        SkinButton(button, 3, 2);
    for (CTsStaticText* text : {&m_treeTitle, &m_cameraCapacity, &m_onvifCapacity, &m_subPageArea})
        SkinStatic(text);
    SkinGenericCtrl(&m_tree);
    CRivozorMan::Instance().AttachTreeSmallImages(&m_tree);
    // Needs the bound m_subPageArea, so it comes after the base call.
    CreateSubPages();
    return TRUE;
}

void CDlgNVRCameraAdd::CreateSubPages()
{
    CRect area;
    m_subPageArea.GetWindowRect(&area);
    // GetWindowRect gives screen coordinates, while a child window is placed in its parent's
    // client coordinates.
    ScreenToClient(&area);
    CDialogChild* pages[] = {m_searchPage.get(), m_registerPage.get(), m_accountPage.get(), m_ipPortPage.get(), m_onvifSearchPage.get(),
                             m_onvifStaticPage.get()};
    for (CDialogChild* page : pages) {
        page->Create(page->GetTemplateId(), this);
        // Every sub-page gets the same rectangle, so they lie on top of one another and only one
        // should show at a time.
        page->MoveWindow(&area, TRUE);
    }
}

void CDlgNVRCameraAdd::OnSetActive()
{
    if (!IsValidWindow(this))
        return;
    CNVRCommand& hub = CNVRCommand::Instance();
    // When another page is the active one, this page hides itself and leaves the sub-pages alone.
    if (hub.ActivePage != kPageType) {
        ShowWindow(SW_HIDE);
        return;
    }
    ShowWindow(SW_SHOW);
    // Every sub-page empties itself, then the search sub-page searches again and shows.
    hub.SetCamAddPage(kSubPageReset);
    // Has to follow the reset, which would otherwise empty the search sub-page after it had
    // started.
    hub.SetCamAddPage(kSubPageSearch);
    // No button was pressed here, so the mark has to be set separately.
    MarkSubPageButton(kSubPageSearch);
    UpdateCapacityText();
}

void CDlgNVRCameraAdd::OnShowWindow(BOOL show, UINT status)
{
    CDialogChild::OnShowWindow(show, status);
    // The tree is filled anew each time the page appears, so it does not depend on updates that
    // came while the page was hidden.
    if (show)
        CNVRCameraList::Instance().FillCamTree(&m_tree, kTreeOnline);
}

void CDlgNVRCameraAdd::OnUpdateCameraList(uint32_t flags)
{
    RefillShownCameraTree(this, &m_tree, flags, kTreeOnline);
}

// Looks the button up in kButtons and carries out what its row holds. kSearch marks itself and
// asks for its sub-page; kAdd has sub-page 0 and add mode 1, so it only calls SetCamAddNum(1). The
// IDs in the table are unique, so at most one row acts.
void CDlgNVRCameraAdd::OnButton(UINT id)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    for (const ButtonAction& action : kButtons) {
        if (action.id != static_cast<int>(id))
            continue;
        if (action.marked)
            MarkSubPageButton(action.subPage);
        if (action.subPage != 0)
            hub.SetCamAddPage(action.subPage);
        if (action.addMode != 0)
            hub.SetCamAddNum(action.addMode);
    }
}

// Goes over all the marked rows, so the old mark is cleared in the same pass: the button of the
// given sub-page gets picture row 1, the others row 0.
void CDlgNVRCameraAdd::MarkSubPageButton(int subPage)
{
    for (const ButtonAction& action : kButtons)
        if (action.marked)
            SubPageButton(action.subPage).SetPictureRow(action.subPage == subPage ? 1 : 0);
}

// Writes the capacity and the places left from the hub's NVRAbility. It does not follow that data
// by itself, so it has to be called after each change, as OnSetActive and ApplyReply do.
void CDlgNVRCameraAdd::UpdateCapacityText()
{
    const NVRSystemAbility& ability = CNVRCommand::Instance().NVRAbility;
    m_cameraCapacity.SetText(FormatLangNum2(IDS_SYS_CAMABILITY, ability.CameraCapacity,
                                            PlacesLeft(ability.CameraCapacity, ability.CamerasInUse)), 0);
    // An NVR without ONVIF support has no second line, and its ONVIF counts are not read.
    const bool onvif = ability.OnvifSupport != 0;
    m_onvifCapacity.ShowWindow(onvif ? SW_SHOW : SW_HIDE);
    if (onvif)
        m_onvifCapacity.SetText(FormatLangNum2(IDS_SYS_ONVIFCOUNT, ability.OnvifCapacity,
                                               PlacesLeft(ability.OnvifCapacity, ability.OnvifCamerasInUse)), 0);
    m_cameraCapacity.Invalidate(TRUE);
    m_onvifCapacity.Invalidate(TRUE);
}

// The group of the first selected item: a group gives its own ID, a camera that of its group. No
// selection, the root group and any other item give 0.
uint32_t CDlgNVRCameraAdd::GetSelectedGroupId()
{
    m_selectedGroup = 0;
    const HTREEITEM item = m_tree.GetFirstSelectedItem();
    if (item == nullptr)
        return m_selectedGroup;
    // The item's data is a group ID or a camera ID depending on the image, so the image has to be
    // looked at before the number is used.
    const int image = ItemImage(m_tree, item);
    const auto data = static_cast<uint32_t>(m_tree.GetItemData(item));
    const CNVRCameraList& model = CNVRCameraList::Instance();
    if (image == kImageGroup)
        m_selectedGroup = data;
    else if (IsCamera(image))
        m_selectedGroup = model.GetGroupById(model.GetCameraById(data).GroupID).ID;
    return m_selectedGroup;
}

// Group 0 stands for the root, which has an image of its own, matching the 0 that
// GetSelectedGroupId returns for it. If the item is not found, the selection stays.
void CDlgNVRCameraAdd::SelectGroupInTree(uint32_t groupID)
{
    if (const HTREEITEM item = CNVRCameraList::Instance().FindTreeItem(&m_tree, groupID, groupID != 0 ? kImageGroup : kImageRootGroup))
        m_tree.SelectCaret(item);
}

void CDlgNVRCameraAdd::OnTreeSelChanged(NMHDR*, LRESULT* result) { *result = 0; }

bool CDlgNVRCameraAdd::AllSelectedAreCameras() const
{
    std::list<HTREEITEM> selected;
    m_tree.GetSelectedList(selected);
    for (HTREEITEM item : selected)
        if (!IsCamera(ItemImage(m_tree, item)))
            return false;
    // An empty selection gets through the loop without a failure, so it is turned down here.
    return !selected.empty();
}

// Takes the whole selection and does not test for cameras itself. It relies on the context menu,
// which opens only when AllSelectedAreCameras holds.
std::vector<uint32_t> CDlgNVRCameraAdd::SelectedCameraIds() const
{
    return SelectedItemIds(m_tree);
}

void CDlgNVRCameraAdd::OnTreeRightClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    POINT cursor{};
    const HTREEITEM item = TreeItemAtCursor(m_tree, cursor);
    // The menu acts on the selection, not on the item under the cursor, so that item has to be
    // part of it. One group among the selected cameras is enough to keep the menu closed.
    if (item == nullptr || m_tree.GetItemState(item, TVIS_SELECTED) == 0 || !AllSelectedAreCameras())
        return;
    static const MenuCommand kCameraCommands[] = {{kMenuMove, &IDS_MOVE}, {kMenuDelete, &IDS_DELETE}};
    ShowCommandMenu(*this, cursor, kCameraCommands);
}

void CDlgNVRCameraAdd::OnMoveCameras()
{
    CDlgNVRMoveToGroup picker(CDlgNVRMoveToGroup::kCameraMode, 0, nullptr);
    CNVRCommand& hub = CNVRCommand::Instance();
    // The active NVR is tested after the picker closes, because messages are still handled while
    // it is open and the connection may change meanwhile.
    if (picker.DoModal() != IDOK || hub.ActiveNVR == nullptr)
        return;
    const uint32_t target = picker.GetChosenGroup();
    const std::vector<uint32_t> ids = SelectedCameraIds();
    const CNVRCameraList& model = CNVRCameraList::Instance();
    // Nothing is sent if every camera is already in the target group, or if no camera is selected.
    // If cameras 7 and 9 are to go to group 3 and only 7 is there, the request still names both.
    bool allThere = true;
    for (uint32_t id : ids)
        allThere = allThere && model.GetCameraById(id).GroupID == target;
    if (allThere)
        return;
    // The request holds a bare pointer into ids, so the vector must stay alive and unchanged until
    // SendCmd returns.
    const MoveCameraRequest request{target, static_cast<uint32_t>(ids.size()), ids.data()};
    // The model is not touched here; ApplyReply moves the cameras once the NVR has agreed.
    const uint16_t id = hub.ActiveNVR->SendCmd(21, &request, AUTO);
    if (id == 0)
        ShowCtrlBalloon(&m_tree, ApplyFailedText(kOperateFailed), true, 0);
    m_pending.Add(id);
}

void CDlgNVRCameraAdd::OnDeleteCameras()
{
    if (ShowMessageTitled(GetLangText(IDS_CONFIRM_DEL), GetLangText(IDS_CONFIRM_TITLE), 1) != IDOK)
        return;
    CNVRCommand& hub = CNVRCommand::Instance();
    // Read after the question has been answered, since the connection may have gone while the box
    // was open.
    if (hub.ActiveNVR == nullptr)
        return;
    const std::vector<uint32_t> ids = SelectedCameraIds();
    // As with moving, the request points into ids and does not own the numbers.
    const DeleteCameraRequest request{static_cast<uint32_t>(ids.size()), ids.data()};
    const uint16_t id = hub.ActiveNVR->SendCmd(25, &request, AUTO);
    if (id == 0)
        ShowCtrlBalloon(&m_tree, ApplyFailedText(kOperateFailed), true, 0);
    m_pending.Add(id);
}

void CDlgNVRCameraAdd::OnCommandReply()
{
    // The window is tested first, so without one TakeLastReply is not called. Replies to requests
    // that are not this page's own end here.
    if (!IsValidWindow(this) || !m_pending.TakeLastReply())
        return;
    ApplyReply(CNVRCommand::Instance().LastReply);
}

void CDlgNVRCameraAdd::ApplyReply(const NVRLastReply& reply)
{
    uint32_t result = 0;
    // A wrong or unreadable answer to the page's own request is not the NVR's word: ignored.
    const WriteOutcome outcome = ReadWriteReply(reply, result);
    if (outcome == WriteOutcome::WrongReply || outcome == WriteOutcome::Unreadable)
        return;
    // The NVR said no: its error is shown, and the model and the tree stay as they are.
    if (outcome == WriteOutcome::Refused) {
        ShowCtrlBalloon(&m_tree, ApplyFailedText(result), true, 0);
        return;
    }
    CNVRCameraList& model = CNVRCameraList::Instance();
    CNVRCommand& hub = CNVRCommand::Instance();
    if (reply.RequestCommandID == 21) {
        // The cameras are taken from the request as it was sent, not from the tree, whose
        // selection may have changed since then.
        const auto* request = static_cast<const MoveCameraRequest*>(reply.KeptRequest);
        for (uint32_t i = 0; i < request->Count; ++i)
            model.MoveCamera(request->GroupID, request->IDs[i]);
        // Sent once after the loop, so listeners see the finished change and not a step for each
        // camera.
        model.NotifyCameraList(0);
    } else if (reply.RequestCommandID == 25) {
        const auto* request = static_cast<const DeleteCameraRequest*>(reply.KeptRequest);
        const auto* deleted = static_cast<const DeleteCameraReply*>(reply.Reply);
        for (uint32_t i = 0; i < request->Count; ++i)
            model.DeleteCamera(request->IDs[i]);
        model.NotifyCameraList(0);
        // The count is the one the NVR reports, not the old one less the number of deleted
        // cameras.
        hub.NVRAbility.CamerasInUse = deleted->CamerasInUse;
        // The ONVIF count is replaced only if the NVR supports ONVIF and the reply carries the
        // number; otherwise the last known one stays.
        if (hub.NVRAbility.OnvifSupport != 0 && deleted->HasOnvifInUse != 0)
            hub.NVRAbility.OnvifCamerasInUse = deleted->OnvifInUse;
        // Comes after both counts are stored, since the text is made from them.
        UpdateCapacityText();
    } else {
        // A reply to any other command changes nothing and must not reach the success balloon
        // below.
        return;
    }
    ShowCtrlBalloon(&m_tree, GetLangText(IDS_APPLY_SUCCESS), true, 0);
}
