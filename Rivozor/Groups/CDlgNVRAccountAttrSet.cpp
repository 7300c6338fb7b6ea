/*
 * Lets the user add an account, or change or delete the one selected in the account page's tree,
 * by sending commands to the active NVR. SelectAccount loads the fields, the button handlers check
 * them and send a request, and OnCommandReply matches the answer by transaction ID. The page's
 * cache and tree change only when a successful reply arrives, with values taken from the request
 * kept beside it. Reads and writes of the assignment word share m_assign, while add, modify and
 * delete are tracked in m_writes. The active page number, 9 for add and 11 for change, decides
 * which controls are in use.
 */
#include "CDlgNVRAccountAttrSet.h"

#include "AccountCodecs.h"
#include "CDlgNVRAccountSet.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "GroupWrites.h"
#include "LangText.h"
#include "NVRPageSinks.h"
#include "TLib/Base64.h"
#include "TLib/CodePages.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "ui/window_ops.h"

#include <algorithm>

namespace {

enum : int {
    kAssignCaption = 1455,
    kSpeaker = 1453,
    kAudio = 1454,
    kApplyAssign = 1456,
    kType = 1027,
    kTypeCaption = 1108,
    kUnused = 1154,
    kDelete = 1135,
    kModify = 1139,
    kAdd = 1131,
    kPriority = 1026,
    kPriorityCaption = 1216,
    kConfirm = 1197,
    kConfirmCaption = 1198,
    kPassword = 1129,
    kPasswordCaption = 1142,
    kName = 1162,
    kNameCaption = 1107,
};

// The height of a combo box in a template includes its dropped list, which is why the two combo
// rectangles in kItems reach down to 300 although the closed box is one row high.
constexpr DWORD kCombo = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP;

// In the order of the page, top to bottom: the order of creation is the order of Tab.
const DialogItem kItems[] = {
    {kNameCaption, WC_STATICW, SS_LEFT, {10, 10, 130, 32}},
    {kName, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {135, 10, 335, 32}},
    {kPasswordCaption, WC_STATICW, SS_LEFT, {10, 42, 130, 64}},
    {kPassword, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {135, 42, 335, 64}},
    {kConfirmCaption, WC_STATICW, SS_LEFT, {10, 74, 130, 96}},
    {kConfirm, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {135, 74, 335, 96}},
    {kTypeCaption, WC_STATICW, SS_LEFT, {10, 106, 130, 128}},
    {kType, WC_COMBOBOXW, kCombo, {135, 106, 335, 300}},
    {kPriorityCaption, WC_STATICW, SS_LEFT, {10, 138, 130, 160}},
    {kPriority, WC_COMBOBOXW, kCombo, {135, 138, 335, 300}},
    {kModify, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {135, 176, 215, 202}, true},
    {kAdd, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {135, 176, 215, 202}},
    {kDelete, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {225, 176, 305, 202}, true},
    {kUnused, WC_BUTTONW, BS_PUSHBUTTON, {345, 176, 425, 202}, true},
    {kAssignCaption, WC_STATICW, SS_LEFT, {10, 222, 330, 244}, true},
    {kSpeaker, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {10, 226, 330, 246}, true},
    {kAudio, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {10, 252, 330, 272}, true},
    {kApplyAssign, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {10, 282, 90, 308}, true},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRAccountAttrSet::IDD, WS_CHILD, 0, {570, 440}, L"", kItems}};

// Stands in the password boxes for a password that has not been retyped. '*' is not among the
// characters IsAccountText accepts, so this text can never be a valid new password.
constexpr wchar_t kPlaceholder[] = L"********";
constexpr size_t kNameBytes = 20;
// Counted before Base64 encoding. 40 characters encode to 56, so the encoded length still fits the
// one-byte length field of the requests.
constexpr size_t kPasswordChars = 40;
constexpr uint8_t kAdminType = 2;

// Account names and passwords are lower-case letters, digits and '_'.
bool IsAccountText(const std::string& text)
{
    // Empty text passes, because all_of is true for an empty range. Callers that must refuse an
    // empty name or password test for that separately.
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '_' || (c >= 'a' && c <= 'z'); });
}

// The list runs from high to low while the level rises with priority, so the two are mirrored:
// level 0 is index 2, level 1 is index 1 and level 2 is index 0. GetLevel is the inverse and must
// change together with this.
int LevelToIndex(uint8_t level)
{
    return level == 0 ? 2 : level == 1 ? 1 : 0;
}

// The pointer is good only while the string lives unchanged, so the strings behind a request must
// outlast the SendCmd call that uses it.
const uint8_t* Data(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRAccountAttrSet, CDialogChild)
    ON_BN_CLICKED(kAdd, &CDlgNVRAccountAttrSet::OnAdd)
    ON_BN_CLICKED(kModify, &CDlgNVRAccountAttrSet::OnModify)
    ON_BN_CLICKED(kDelete, &CDlgNVRAccountAttrSet::OnDelete)
    ON_BN_CLICKED(kApplyAssign, &CDlgNVRAccountAttrSet::OnApplyAssign)
    ON_EN_SETFOCUS(kPassword, &CDlgNVRAccountAttrSet::OnPasswordFocus)
    ON_EN_SETFOCUS(kConfirm, &CDlgNVRAccountAttrSet::OnConfirmFocus)
END_MESSAGE_MAP()

CDlgNVRAccountAttrSet::CDlgNVRAccountAttrSet(CDlgNVRAccountSet* page) : CDialogChild(IDD, page), m_page(page)
{
    // Notifications can arrive from here on, before the window exists, which is why OnSetActive
    // and OnCommandReply first test IsValidWindow.
    AdviseNVRPage(this);
}

CDlgNVRAccountAttrSet::~CDlgNVRAccountAttrSet()
{
    // Ends the subscription made in the constructor, so that no notification goes to a destroyed
    // object.
    UnadviseNVRPage(this);
}

void CDlgNVRAccountAttrSet::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kAssignCaption, m_assignCaption);
    DDX_Control(dx, kSpeaker, m_speaker);
    DDX_Control(dx, kAudio, m_audio);
    DDX_Control(dx, kApplyAssign, m_applyAssign);
    DDX_Control(dx, kType, m_type);
    DDX_Control(dx, kTypeCaption, m_typeCaption);
    DDX_Control(dx, kUnused, m_unused);
    DDX_Control(dx, kDelete, m_delete);
    DDX_Control(dx, kModify, m_modify);
    DDX_Control(dx, kAdd, m_add);
    DDX_Control(dx, kPriority, m_priority);
    DDX_Control(dx, kPriorityCaption, m_priorityCaption);
    DDX_Control(dx, kConfirm, m_confirm);
    DDX_Control(dx, kConfirmCaption, m_confirmCaption);
    DDX_Control(dx, kPassword, m_password);
    DDX_Control(dx, kPasswordCaption, m_passwordCaption);
    DDX_Control(dx, kName, m_name);
    DDX_Control(dx, kNameCaption, m_nameCaption);
}

BOOL CDlgNVRAccountAttrSet::OnInitDialog()
{
    // The controls have to be bound through DoDataExchange before they can be skinned and filled,
    // so the base call stays first.
    CDialogChild::OnInitDialog();
    for (CTsButtonST* button : {&m_unused, &m_delete, &m_modify, &m_add, &m_applyAssign})
        SkinButton(button, 4, 1);
    for (CTsStaticText* text : {&m_assignCaption, &m_typeCaption, &m_priorityCaption, &m_confirmCaption,
                                &m_passwordCaption, &m_nameCaption})
        SkinStatic(text);
    for (CTsEditBase* edit : {&m_name, &m_password, &m_confirm})
        SkinEditEx(edit, RGB(164, 168, 179));
    SkinComboBox(&m_priority, 4, 1);
    SkinComboBox(&m_type, 4, 1);
    SkinCheckBox(&m_speaker, 4, 2);
    SkinCheckBox(&m_audio, 4, 2);
    // This order fixes the indices that LevelToIndex and GetLevel count on: 0 high, 1 medium, 2
    // low.
    for (const std::wstring& key : {IDS_PRIORITY_H, IDS_PRIORITY_M, IDS_PRIORITY_L})
        m_priority.AddStringW(GetLangText(key));
    m_priority.SetCurSel(0);
    m_type.AddStringW(GetLangText(IDS_ACCOUN_ADMIN));
    m_type.AddStringW(GetLangText(IDS_ACCOUN_COMMON));
    m_type.SetCurSel(1);
    // The type is only displayed. It follows the tree selection in SelectAccount, where index 0 is
    // the administrator and 1 the common account, the order in which the strings were added.
    m_type.EnableWindow(FALSE);
    m_password.SetPasswordChar(L'*');
    m_confirm.SetPasswordChar(L'*');
    ClearFields();
    return TRUE;
}

// Leaves the type box and m_accountID alone; callers that drop the account reset the ID
// themselves.
void CDlgNVRAccountAttrSet::ClearFields()
{
    m_name.SetWindowText(L"");
    m_password.SetWindowText(L"");
    m_confirm.SetWindowText(L"");
    m_priority.SetCurSel(0);
}

void CDlgNVRAccountAttrSet::OnPasswordFocus()
{
    // Selecting everything makes the first typed character replace the whole placeholder.
    // Otherwise new letters would mix with the stars and IsAccountText would refuse the password.
    m_password.SetSel(0, -1);
}

void CDlgNVRAccountAttrSet::OnConfirmFocus()
{
    m_confirm.SetSel(0, -1);
}

// Turns the list index back into a level: index 0 gives 2, index 1 gives 1 and index 2 gives 0. No
// selection (-1) also gives 2.
uint8_t CDlgNVRAccountAttrSet::GetLevel() const
{
    const int index = m_priority.GetCurSel();
    return index == 1 ? 1 : index == 2 ? 0 : 2;
}

void CDlgNVRAccountAttrSet::OnSetActive()
{
    if (!IsValidWindow(this))
        return;
    const bool change = CNVRCommand::Instance().ActivePage == 11;
    // Add and Modify occupy the same rectangle in kItems, so just one of them may be visible at a
    // time.
    m_add.ShowWindow(change ? SW_HIDE : SW_SHOW);
    m_modify.ShowWindow(change ? SW_SHOW : SW_HIDE);
    m_delete.ShowWindow(change ? SW_SHOW : SW_HIDE);
    // Forgets an assignment command still under way, so its late answer is no longer taken for the
    // current one. The boxes are then redrawn from what the page has cached.
    m_assign = 0;
    ShowAssignWord(m_accountID);
}

// Called by the page when the tree selection changes. On page 9 only the type matters, as it
// becomes the type of the account to add. On page 11 the ID decides, and 0 means that a group node
// is selected and there is no account to edit. On another page only the type box follows.
void CDlgNVRAccountAttrSet::SelectAccount(uint8_t type, uint32_t accountID)
{
    const int pageType = CNVRCommand::Instance().ActivePage;
    if (pageType == 9) {
        for (CWnd* edit : {&m_name, &m_password, &m_confirm})
            edit->EnableWindow(TRUE);
        // Only common accounts have a priority to choose. ClearFields below puts the list back to
        // high.
        m_priority.EnableWindow(type != kAdminType);
        m_add.EnableWindow(TRUE);
        ClearFields();
        m_typeToAdd = type;
        m_assign = 0;
        ShowAssignWord(0);
    } else if (pageType == 11) {
        // An existing account cannot be renamed: the modify request carries only a password and a
        // level.
        m_name.EnableWindow(FALSE);
        const bool account = accountID != 0;
        for (CWnd* control : {static_cast<CWnd*>(&m_password), static_cast<CWnd*>(&m_confirm),
                              static_cast<CWnd*>(&m_priority), static_cast<CWnd*>(&m_delete), static_cast<CWnd*>(&m_modify)})
            control->EnableWindow(account);
        if (!account) {
            ClearFields();
            m_accountID = 0;
            m_assign = 0;
            ShowAssignWord(0);
        } else {
            ShowAccount(accountID);
            // Shows the cached word at once, if there is one. Command 137 below then asks the NVR
            // for the current word, and ApplyAssignReply refreshes the boxes when it arrives.
            ShowAssignWord(accountID);
            m_accountID = accountID;
            // m_accountID is set before the request goes out, because ApplyAssignReply drops an
            // answer whose account differs from it.
            const GetAccountAssignRequest request{accountID};
            CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
            m_assign = nvr != nullptr ? nvr->SendCmd(137, &request, AUTO) : 0;
        }
    }
    m_type.SetCurSel(type == kAdminType ? 0 : 1);
}

// Shows stars instead of the cached password, which is held in Base64. OnModify takes unchanged
// stars to mean that the password stays as it is. An ID the page does not know yields its empty
// record, not a null.
void CDlgNVRAccountAttrSet::ShowAccount(uint32_t accountID)
{
    const NVRAccountRecord& record = m_page->FindAccount(accountID);
    m_name.SetWindowText(Utf8ToWide(record.Name).c_str());
    m_password.SetWindowText(kPlaceholder);
    m_confirm.SetWindowText(kPlaceholder);
    // The level is shown only for type 1, the common accounts. Others get the first entry and a
    // disabled list.
    const bool common = record.Type == 1;
    m_priority.SetCurSel(common ? LevelToIndex(record.Level) : 0);
    m_priority.EnableWindow(common);
}

// Shows the check boxes and their button only when the page has a word for this account. ID 0
// never has one, so callers pass 0 to hide them.
void CDlgNVRAccountAttrSet::ShowAssignWord(uint32_t accountID)
{
    m_assignCaption.ShowWindow(SW_HIDE);
    uint32_t word = 0;
    const bool known = accountID != 0 && m_page->GetAssignWord(accountID, word);
    for (CWnd* control : {static_cast<CWnd*>(&m_applyAssign), static_cast<CWnd*>(&m_audio), static_cast<CWnd*>(&m_speaker)})
        control->ShowWindow(known ? SW_SHOW : SW_HIDE);
    // The bits are prohibitions, so a tick means a clear bit. A word of 0x40 gives speaker
    // unticked and audio ticked.
    m_speaker.SetCheck(known && (word & kAssignNoSpeaker) == 0 ? 1 : 0);
    m_audio.SetCheck(known && (word & kAssignNoAudio) == 0 ? 1 : 0);
}

// Checks the fields in turn and stops at the first failure, with a balloon at the control
// concerned. The account enters the tree only in ApplyMainReply, since its ID comes from the NVR.
void CDlgNVRAccountAttrSet::OnAdd()
{
    auto refuse = [this](CWnd* at, const std::wstring& text) { ShowCtrlBalloon(at, text, true, 0); };
    // Stays 0 until SelectAccount has run on page 9 with a type.
    if (m_typeToAdd == 0)
        return refuse(&m_add, GetLangText(IDS_CHOOSE_ACCOUNT_TYPE));
    const std::wstring typedName = m_name.GetWindowText();
    if (typedName.empty())
        return refuse(&m_add, GetLangText(IDS_NAME_EMPTY));
    if (!IsAccountText(ToString(typedName)))
        return refuse(&m_name, GetLangText(IDS_NAME_ILLEGALA));
    const std::string name = WideToUtf8(typedName);
    // The limit is in bytes of UTF-8. The character test above lets only ASCII through, so here 20
    // bytes are 20 characters.
    if (name.size() > kNameBytes)
        return refuse(&m_add, FormatLangNum(IDS_NAMELEN_INVALID, kNameBytes));
    if (m_page->AccountNameExists(name))
        return refuse(&m_add, GetLangText(IDS_NAME_EXIST));
    const std::wstring typedPassword = m_password.GetWindowText();
    const std::string password = ToString(typedPassword);
    if (!IsAccountText(password))
        return refuse(&m_password, GetLangText(IDS_PWD_ILLEGALA));
    if (typedPassword != m_confirm.GetWindowText())
        return refuse(&m_add, GetLangText(IDS_PASSWORD_UNEQUAL));
    // An empty password has passed the character test, and also the comparison if the second box
    // is empty too, so it must be refused here.
    if (password.empty())
        return refuse(&m_add, GetLangText(IDS_PWD_EMPTY_DENY));
    if (password.size() > kPasswordChars)
        return refuse(&m_add, FormatLangNum(IDS_PWDLEN_INVALID, kPasswordChars));
    // The password travels and is cached in Base64. OnModify relies on this when it compares a new
    // password with the cached one.
    const std::string encoded = Base64EncodeString(password);
    const AddAccountRequest request{m_typeToAdd, static_cast<uint8_t>(name.size()), Data(name),
                                    static_cast<uint8_t>(encoded.size()), Data(encoded), GetLevel()};
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    const uint16_t id = nvr != nullptr ? nvr->SendCmd(27, &request, AUTO) : 0;
    m_writes.Add(id);
    // Disables the whole child once the command is sent, so that it cannot be sent twice.
    // OnCommandReply enables it again when the reply is taken.
    EnableWindow(id == 0);
    if (id == 0)
        refuse(&m_add, ApplyFailedText(kOperateFailed));
}

// Sends only what differs from the cached account, marked in Mask. UpdateAccount reads the same
// mask when the change has succeeded.
void CDlgNVRAccountAttrSet::OnModify()
{
    auto refuse = [this](CWnd* at, const std::wstring& text) { ShowCtrlBalloon(at, text, true, 0); };
    if (m_accountID == 0)
        return refuse(&m_modify, GetLangText(IDS_CHOOSE_ACCOUNT));
    const NVRAccountRecord cached = m_page->FindAccount(m_accountID);
    const std::wstring typed = m_password.GetWindowText();
    if (typed != m_confirm.GetWindowText())
        return refuse(&m_modify, GetLangText(IDS_PASSWORD_UNEQUAL));
    // Starts from the cached Base64 text, so untouched stars compare equal below and leave the
    // password out of the request.
    std::string password = cached.Password;
    if (typed != kPlaceholder) {
        const std::string converted = ToString(typed);
        if (converted.empty())
            return refuse(&m_modify, GetLangText(IDS_PWD_EMPTY_DENY));
        if (converted.size() > kPasswordChars)
            return refuse(&m_modify, FormatLangNum(IDS_PWDLEN_INVALID, kPasswordChars));
        if (!IsAccountText(converted))
            return refuse(&m_password, GetLangText(IDS_PWD_ILLEGALA));
        password = Base64EncodeString(converted);
    }
    ModifyAccountRequest request{m_accountID, 0, 0, nullptr, 0};
    // Both sides are Base64, so retyping the current password counts as no change.
    if (password != cached.Password) {
        request.Mask |= kAccountNewPassword;
        request.PasswordLength = static_cast<uint8_t>(password.size());
        request.Password = Data(password);
    }
    if (GetLevel() != cached.Level) {
        request.Mask |= kAccountNewLevel;
        request.Level = GetLevel();
    }
    // Neither password nor level differs, so nothing is sent.
    if (request.Mask == 0)
        return refuse(&m_modify, GetLangText(IDS_NO_MODIFY));
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    const uint16_t id = nvr != nullptr ? nvr->SendCmd(29, &request, AUTO) : 0;
    m_writes.Add(id);
    if (id == 0)
        refuse(&m_modify, ApplyFailedText(kOperateFailed));
}

void CDlgNVRAccountAttrSet::OnDelete()
{
    if (m_accountID == 0) {
        ShowCtrlBalloon(&m_delete, GetLangText(IDS_CHOOSE_ACCOUNT), true, 0);
        return;
    }
    if (ShowMessageTitled(GetLangText(IDS_CONFIRM_DEL), GetLangText(IDS_CONFIRM_TITLE), 1) != IDOK)
        return;
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    if (nvr == nullptr)
        return;
    // A list of one ID; the command takes a count and an array.
    const DeleteAccountRequest request{1, &m_accountID};
    const uint16_t id = nvr->SendCmd(31, &request, AUTO);
    m_writes.Add(id);
    EnableWindow(id == 0);
    if (id == 0)
        ShowCtrlBalloon(&m_delete, ApplyFailedText(kOperateFailed), true, 0);
}

// Sends the whole word, not single bits, so it starts from the cached word to preserve the bits
// that have no check box here.
void CDlgNVRAccountAttrSet::OnApplyAssign()
{
    if (m_accountID == 0)
        return;
    uint32_t word = 0;
    if (!m_page->GetAssignWord(m_accountID, word))
        word = 0;
    // With a cached word of 0xC5, speaker ticked and audio unticked, 0x40 is cleared and 0x80
    // stays set, which gives 0x85.
    word = m_speaker.GetCheck() != 0 ? word & ~kAssignNoSpeaker : word | kAssignNoSpeaker;
    word = m_audio.GetCheck() != 0 ? word & ~kAssignNoAudio : word | kAssignNoAudio;
    const SetAccountAssignRequest request{m_accountID, word};
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    // Takes the place of a read still waiting in m_assign, so the older answer cannot overwrite
    // the boxes after this write.
    m_assign = nvr != nullptr ? nvr->SendCmd(135, &request, AUTO) : 0;
    if (m_assign == 0)
        ShowCtrlBalloon(&m_applyAssign, ApplyFailedText(kOperateFailed), true, 0);
}

void CDlgNVRAccountAttrSet::OnCommandReply()
{
    if (!IsValidWindow(this))
        return;
    const CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply& reply = hub.LastReply;
    // The hub keeps one last reply for all its listeners, so replies from another connection and
    // those without a transaction ID are passed over first.
    if (reply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR) || reply.TransactionID == 0)
        return;
    if (reply.TransactionID == m_assign) {
        // Cleared before the reply is handled, so one transaction is acted on once.
        m_assign = 0;
        ApplyAssignReply(reply);
    } else if (m_writes.TakeLastReply()) {
        EnableWindow(TRUE);
        ApplyMainReply(reply);
    }
}

// Serves both assignment commands, the read 137 and the write 135, and tells them apart by the
// command ID of the request.
void CDlgNVRAccountAttrSet::ApplyAssignReply(const NVRLastReply& reply)
{
    if (reply.RequestCommandID == 137) {
        // A failed read changes nothing and says nothing: the boxes keep what was known.
        if (reply.ReplyCommandID != 138 || reply.Reply == nullptr)
            return;
        const auto* assign = static_cast<const GetAccountAssignReply*>(reply.Reply);
        const auto* request = static_cast<const GetAccountAssignRequest*>(reply.KeptRequest);
        if (assign->Result != 0 || request->AccountID != m_accountID)
            return;
        m_page->SetAssignWord(m_accountID, assign->Word);
        ShowAssignWord(m_accountID);
        return;
    }
    uint32_t result = 0;
    switch (ReadWriteReply(reply, result)) {
        case WriteOutcome::WrongReply: ShowCtrlBalloon(&m_applyAssign, GetLangText(IDS_NO_RESPOND), true, 0); return;
        case WriteOutcome::Unreadable: ShowCtrlBalloon(&m_applyAssign, GetLangText(IDS_RESPOND_FORMAT_ERROR), true, 0); return;
        case WriteOutcome::Refused: ShowCtrlBalloon(&m_applyAssign, ApplyFailedText(result), true, 0); return;
        case WriteOutcome::Done: break;
    }
    const auto* request = static_cast<const SetAccountAssignRequest*>(reply.KeptRequest);
    // Caches the word that was sent, not the state of the boxes, which the user may have changed
    // while waiting.
    m_page->SetAssignWord(request->AccountID, request->Word);
    ShowCtrlBalloon(&m_applyAssign, GetLangText(IDS_APPLY_SUCCESS), true, 0);
}

void CDlgNVRAccountAttrSet::ApplyMainReply(const NVRLastReply& reply)
{
    uint32_t result = 0;
    const WriteOutcome outcome = ReadWriteReply(reply, result);
    if (const std::wstring fault = ReplyFaultText(outcome); !fault.empty()) {
        ShowCtrlBalloon(&m_modify, fault, true, 0);
        return;
    }
    // Puts the balloon at the button that started the command: 27 add, 31 delete, otherwise
    // modify.
    CWnd* at = reply.RequestCommandID == 27 ? static_cast<CWnd*>(&m_add)
                                            : reply.RequestCommandID == 31 ? static_cast<CWnd*>(&m_delete) : &m_modify;
    if (outcome == WriteOutcome::Refused) {
        ShowCtrlBalloon(at, ApplyFailedText(result), true, 0);
        return;
    }
    switch (reply.RequestCommandID) {
        case 27: {
            // Only the new ID comes from the reply. Type, name, password and level are copied from
            // the kept request, with the password still in Base64.
            const auto* request = static_cast<const AddAccountRequest*>(reply.KeptRequest);
            const auto* added = static_cast<const AddAccountReply*>(reply.Reply);
            m_page->AddAccountItem({added->AccountID, request->Type,
                                    std::string(reinterpret_cast<const char*>(request->Name), request->NameLength),
                                    std::string(reinterpret_cast<const char*>(request->Password), request->PasswordLength),
                                    request->Level});
            break;
        }
        case 29: m_page->UpdateAccount(*static_cast<const ModifyAccountRequest*>(reply.KeptRequest)); break;
        case 31: {
            // Removes the accounts named in the request, not the one selected now, as the
            // selection may have moved since.
            const auto* request = static_cast<const DeleteAccountRequest*>(reply.KeptRequest);
            for (uint32_t i = 0; i < request->Count; ++i)
                m_page->RemoveAccount(request->IDs[i]);
            break;
        }
        default: return;
    }
    ShowCtrlBalloon(at, GetLangText(IDS_APPLY_SUCCESS), true, 0);
}
