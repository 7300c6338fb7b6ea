/*
 * Edits one group of the active NVR by sending rename, move and delete commands and applying them
 * to the local camera model once they are confirmed. ShowGroup sets the group that the handlers
 * act on. Each handler builds a request and passes it to Send, which records the transaction in
 * m_pending. OnCommandReply later picks out the replies to those transactions, updates the model
 * from the request kept with the reply and notifies the model's listeners. A move needs a parent
 * from PickParent first.
 */
#include "CDlgGrpMgrMdyGrp.h"

#include "CDlgNVRMoveToGroup.h"
#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "GroupCodecs.h"
#include "LangText.h"
#include "TLib/CodePages.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

namespace {

enum : int {
    kParentCaption = 1279,
    kCaption = 1278,
    kNameCaption = 1280,
    kName = 1275,
    kParent = 1150,
    kMove = 1284,
    kRename = 1283,
    kDelete = 1286,
    kSpare = 1285,
};

const DialogItem kItems[] = {
    {kCaption, WC_STATICW, SS_LEFT, {10, 6, 300, 28}, true},
    {kNameCaption, WC_STATICW, SS_LEFT, {10, 40, 120, 62}},
    {kName, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {125, 40, 290, 62}},
    {kRename, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {300, 38, 380, 64}},
    {kParentCaption, WC_STATICW, SS_LEFT, {10, 76, 120, 98}},
    {kParent, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {125, 77, 290, 97}},
    {kMove, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {300, 74, 380, 100}},
    {kDelete, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {125, 112, 205, 138}},
    {kSpare, WC_BUTTONW, BS_PUSHBUTTON, {215, 112, 295, 138}, true},
};
const DialogTemplateRegistration kRegistration{{CDlgGrpMgrMdyGrp::IDD, WS_CHILD, 0, {570, 440}, L"", kItems}};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgGrpMgrMdyGrp, CDialogChild)
    ON_BN_CLICKED(kRename, &CDlgGrpMgrMdyGrp::OnRename)
    ON_BN_CLICKED(kDelete, &CDlgGrpMgrMdyGrp::OnDelete)
    ON_BN_CLICKED(kParent, &CDlgGrpMgrMdyGrp::OnPickParent)
    ON_BN_CLICKED(kMove, &CDlgGrpMgrMdyGrp::OnMove)
END_MESSAGE_MAP()

CDlgGrpMgrMdyGrp::CDlgGrpMgrMdyGrp(CWnd* parent) : CDialogChild(IDD, parent)
{
    // Replies can be delivered from here on, before the window is created, which is why
    // OnCommandReply tests for a valid window first. The destructor must end the registration, or
    // the hub would keep a dangling pointer.
    CNVRCommand::Instance().Advise<CNVRCommandSink>(this);
}

CDlgGrpMgrMdyGrp::~CDlgGrpMgrMdyGrp() { CNVRCommand::Instance().Unadvise<CNVRCommandSink>(this); }

void CDlgGrpMgrMdyGrp::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kParentCaption, m_parentCaption);
    DDX_Control(dx, kCaption, m_caption);
    DDX_Control(dx, kNameCaption, m_nameCaption);
    DDX_Control(dx, kName, m_name);
    DDX_Control(dx, kParent, m_parent);
    DDX_Control(dx, kMove, m_move);
    DDX_Control(dx, kRename, m_rename);
    DDX_Control(dx, kDelete, m_delete);
    DDX_Control(dx, kSpare, m_spare);
}

BOOL CDlgGrpMgrMdyGrp::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    for (CTsButtonST* button : {&m_spare, &m_rename, &m_move, &m_delete})
        SkinButton(button, 4, 1);
    SkinButton(&m_parent, 3, 1);
    SkinEditEx(&m_name, RGB(164, 168, 179));
    for (CTsStaticText* text : {&m_parentCaption, &m_caption, &m_nameCaption})
        SkinStatic(text);
    return TRUE;
}

// Fills the controls from the camera model. For a group other than the root it also stores the ID
// that later requests use, so this must run before a handler is called.
void CDlgGrpMgrMdyGrp::ShowGroup(uint32_t groupID)
{
    const CNVRCameraList& model = CNVRCameraList::Instance();
    const NVRGroupRecord group = model.GetGroupById(groupID);
    m_name.SetWindowText(Utf8ToWide(group.Name).c_str());
    if (groupID != 0) {
        m_parent.SetText(CNVRCameraList::GroupText(model.GetParentGroup(groupID)));
        m_groupID = groupID;
    } else {
        m_parent.SetText(GetLangText(IDS_NONE));
    }
    const BOOL editable = groupID != 0 ? TRUE : FALSE;
    for (CWnd* control : std::initializer_list<CWnd*>{&m_rename, &m_delete, &m_spare, &m_parent, &m_name})
        control->EnableWindow(editable);
    // Move stays disabled until OnPickParent has chosen a target for this group; m_newParentID may
    // still hold the one picked for another group.
    m_move.EnableWindow(FALSE);
}

// Sends a command to the active NVR and ties its transaction ID to this dialog. An ID of 0 stands
// for failure, either because no NVR is active or because SendCmd returned it, and is reported at
// the button that was pressed. The window is enabled again only if nothing is pending.
void CDlgGrpMgrMdyGrp::Send(uint16_t command, const void* request, CTsButtonST& at)
{
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    const uint16_t id = nvr != nullptr ? nvr->SendCmd(command, request, AUTO) : 0;
    m_pending.Add(id);
    EnableWindow(m_pending.Empty() ? TRUE : FALSE);
    if (id == 0)
        ShowCtrlBalloon(&at, ApplyFailedText(kOperateFailed), true, 0);
}

void CDlgGrpMgrMdyGrp::OnRename()
{
    std::string name;
    // CheckGroupName returns the text of a refusal, or an empty string after filling name with the
    // bytes to send.
    if (const std::wstring refusal = CheckGroupName(m_name.GetWindowText(), name); !refusal.empty()) {
        ShowCtrlBalloon(&m_rename, refusal, true, 0);
        return;
    }
    // The request only points into name, so name has to outlive the call to Send. Its length
    // travels in a single byte.
    const ModifyGroupRequest request{m_groupID, static_cast<uint8_t>(name.size()),
                                     reinterpret_cast<const uint8_t*>(name.data())};
    Send(15, &request, m_rename);
}

void CDlgGrpMgrMdyGrp::OnDelete()
{
    // The NVR drops a group with everything below it, so a camera anywhere below keeps it.
    if (SubTreeHasCamera(CNVRCameraList::Instance().GetGroupById(m_groupID))) {
        ShowCtrlBalloon(&m_delete, GetLangText(IDS_DEL_NOEMPTYGRP_DENY), true, 0);
        return;
    }
    // The active NVR is tested after the message box closes, because messages are still dispatched
    // while it is open and the connection may change meanwhile.
    if (ShowMessageTitled(GetLangText(IDS_CONFIRM_DEL), GetLangText(IDS_CONFIRM_TITLE), 1) != IDOK ||
        CNVRCommand::Instance().ActiveNVR == nullptr)
        return;
    const uint32_t groupID = m_groupID;
    // The request carries a list of IDs; here it is a list of one, pointing at the local copy.
    const DeleteGroupRequest request{1, &groupID};
    Send(17, &request, m_delete);
}

// Runs the modal picker and leaves the choice in m_newParentID. On false that member keeps its
// former value, so callers must not send a move then.
bool CDlgGrpMgrMdyGrp::PickParent()
{
    CDlgNVRMoveToGroup picker(CDlgNVRMoveToGroup::kGroupMode, m_groupID, nullptr);
    if (picker.DoModal() != IDOK || CNVRCommand::Instance().ActiveNVR == nullptr)
        return false;
    const uint32_t chosen = picker.GetChosenGroup();
    if (chosen == CNVRCameraList::Instance().GetParentGroup(m_groupID).ID)
        return false;
    m_newParentID = chosen;
    return true;
}

void CDlgGrpMgrMdyGrp::OnPickParent()
{
    if (!PickParent())
        return;
    // The button only previews the new parent; nothing is sent until Move is pressed.
    m_parent.SetText(CNVRCameraList::GroupText(CNVRCameraList::Instance().GetGroupById(m_newParentID)));
    m_move.EnableWindow(TRUE);
}

void CDlgGrpMgrMdyGrp::OnMove()
{
    const MoveGroupRequest request{m_groupID, m_newParentID};
    Send(13, &request, m_move);
}

// The menu command has no separate confirmation step: picking a different parent sends the move at
// once.
void CDlgGrpMgrMdyGrp::OnMoveFromMenu()
{
    if (PickParent())
        OnMove();
}

void CDlgGrpMgrMdyGrp::OnCommandReply()
{
    // Replies to other senders' commands reach this sink too; TakeLastReply lets through those
    // that m_pending is waiting for.
    if (!IsValidWindow(this) || !m_pending.TakeLastReply())
        return;
    EnableWindow(m_pending.Empty() ? TRUE : FALSE);
    const NVRLastReply& reply = CNVRCommand::Instance().LastReply;
    uint32_t result = 0;
    const WriteOutcome outcome = ReadWriteReply(reply, result);
    if (outcome == WriteOutcome::WrongReply || outcome == WriteOutcome::Unreadable)
        return;
    // Balloons appear at the button belonging to the command: 15 renames, 13 moves, and the rest
    // fall to the delete button.
    CTsButtonST* at = reply.RequestCommandID == 15 ? &m_rename : reply.RequestCommandID == 13 ? &m_move : &m_delete;
    if (outcome == WriteOutcome::Refused) {
        ShowCtrlBalloon(at, ApplyFailedText(result), true, 0);
        return;
    }
    // The change is taken from the kept request rather than from the members or the edit box,
    // since ShowGroup may have switched to another group while the reply was under way.
    CNVRCameraList& model = CNVRCameraList::Instance();
    if (reply.RequestCommandID == 15) {
        const auto* request = static_cast<const ModifyGroupRequest*>(reply.KeptRequest);
        model.RenameGroup(request->ID, std::string(reinterpret_cast<const char*>(request->Name), request->NameLength));
    } else if (reply.RequestCommandID == 13) {
        const auto* request = static_cast<const MoveGroupRequest*>(reply.KeptRequest);
        model.MoveGroup(request->ParentID, request->GroupID);
    } else if (reply.RequestCommandID == 17) {
        const auto* request = static_cast<const DeleteGroupRequest*>(reply.KeptRequest);
        for (uint32_t i = 0; i < request->Count; ++i)
            model.DeleteGroup(request->IDs[i]);
    } else {
        return;
    }
    // Listeners are told after the model has changed, so that they read the new names and
    // structure.
    model.NotifyCameraList(0);
    ShowCtrlBalloon(at, GetLangText(IDS_APPLY_SUCCESS), true, 0);
}
