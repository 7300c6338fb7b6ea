/*
 * Runs the account page: a tree of accounts read from the active NVR, beside one of two child
 * dialogs, for attributes (pages 9 and 11) or camera rights (page 10). Showing the page sends the
 * list command, and the reply segments rebuild the tree and m_cache, which maps each tree item to
 * its account record and assignment word. A selection change passes type and ID to the visible
 * child. The attributes child calls back to look up, add, update and remove accounts. Tree and
 * cache must always change together, since the lookups search the cache and return its tree
 * handles.
 */
#include "CDlgNVRAccountSet.h"

#include "AccountCodecs.h"
#include "CDlgNVRAccountAssign.h"
#include "CDlgNVRAccountAttrSet.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CRivozorMan.h"
#include "GroupWrites.h"
#include "LangText.h"
#include "NVRPageSinks.h"
#include "TLib/assert_error.h"
#include "platform/files/shown_name.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "TreeContextMenu.h"
#include "TreeItemImage.h"

namespace {

enum : int { kPlaceholder = 1247, kTree = 1218, kTitle = 1217 };

const DialogItem kItems[] = {
    {kTitle, WC_STATICW, SS_LEFT, {10, 6, 300, 28}},
    {kTree, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP, {10, 30, 300, 430}},
    {kPlaceholder, WC_STATICW, SS_LEFT, {310, 0, 880, 440}, true},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRAccountSet::IDD, WS_CHILD, 0, {880, 440}, L"", kItems}};

// The image also tells what an item is: 12 and 13 are group nodes, 14 and 15 accounts. ItemType,
// the context menu and ReplaceAccounts depend on it.
enum : int { kImageAdminNode = 12, kImageCommonNode = 13, kImageAdmin = 14, kImageCommon = 15 };
constexpr uint8_t kCommonType = 1;
constexpr uint8_t kAdminType = 2;

// Gives the account type for a node as well as for an account below it, so selecting the common
// node still yields type 1. Unknown images give 0.
uint8_t ItemType(int image)
{
    if (image == kImageCommonNode || image == kImageCommon)
        return kCommonType;
    if (image == kImageAdminNode || image == kImageAdmin)
        return kAdminType;
    return 0;
}

// Copies the bytes, which carry their length and need no terminator. With length 0 the pointer is
// not touched, so it may be null.
std::string Bytes(const uint8_t* data, uint8_t length)
{
    return length == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), length);
}

// FindAccount returns a reference, so it needs an object that outlives the call when the ID is
// unknown.
const NVRAccountRecord kNoAccount{};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRAccountSet, CDialogChild)
    ON_NOTIFY(TVN_SELCHANGEDW, kTree, &CDlgNVRAccountSet::OnTreeSelChanged)
    ON_NOTIFY(NM_RCLICK, kTree, &CDlgNVRAccountSet::OnTreeRightClick)
    ON_COMMAND(CDlgNVRAccountSet::kMenuDelete, &CDlgNVRAccountSet::OnDeleteAccount)
END_MESSAGE_MAP()

CDlgNVRAccountSet::CDlgNVRAccountSet(CWnd* parent) : CDialogChild(IDD, parent)
{
    AdviseNVRPage(this);
    m_rights = std::make_unique<CDlgNVRAccountAssign>(this);
    m_attributes = std::make_unique<CDlgNVRAccountAttrSet>(this);
}

CDlgNVRAccountSet::~CDlgNVRAccountSet()
{
    // The children go first: the attributes child holds a pointer to this page and uses its cache.
    m_rights.reset();
    m_attributes.reset();
    UnadviseNVRPage(this);
    m_cache.clear();
}

void CDlgNVRAccountSet::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kPlaceholder, m_placeholder);
    DDX_Control(dx, kTree, m_tree);
    DDX_Control(dx, kTitle, m_title);
}

BOOL CDlgNVRAccountSet::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinStatic(&m_title);
    SkinStatic(&m_placeholder);
    SkinGenericCtrl(&m_tree);
    // The placeholder control only marks the area. Both children are laid over the same rectangle,
    // and OnSetActive shows one of them.
    const RECT area = GetChildRect(&m_placeholder);
    m_rights->Create(CDlgNVRAccountAssign::IDD, this);
    m_attributes->Create(CDlgNVRAccountAttrSet::IDD, this);
    for (CWnd* child : std::initializer_list<CWnd*>{m_attributes.get(), m_rights.get()}) {
        child->MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
        child->ShowWindow(SW_HIDE);
    }
    CRivozorMan::Instance().AttachTreeSmallImages(&m_tree);
    // Must follow the creation of the children: it selects a node, and OnTreeSelChanged passes
    // that selection on to a child.
    ResetAccountTree();
    return TRUE;
}

// Leaves just the common accounts' node, selected. The cache is emptied first, so that it never
// holds the handle of a deleted item.
void CDlgNVRAccountSet::ResetAccountTree()
{
    m_cache.clear();
    m_tree.DeleteAllItems();
    const HTREEITEM node = m_tree.InsertItem(GetLangText(IDS_ACCOUN_COMMON).c_str(), kImageCommonNode, kImageCommonNode);
    m_tree.SetItemData(node, 0);
    // The node has a cache entry of its own with account ID 0, which is how AddAccountItem finds
    // the parent for a new account.
    m_cache[node] = AccountItemMapValue{NVRAccountRecord{0, kCommonType, {}, {}, 0}, false, 0};
    m_tree.SelectItem(node);
}

// The type is compared too, because ID 0 stands for a group node and only the type tells which
// group is meant.
HTREEITEM CDlgNVRAccountSet::FindAccountItem(uint32_t accountID, uint8_t type) const
{
    for (const auto& [item, value] : m_cache)
        if (value.Record.AccountID == accountID && value.Record.Type == type)
            return item;
    return nullptr;
}

void CDlgNVRAccountSet::AddAccountItem(const NVRAccountRecord& record)
{
    // Only the common accounts' node exists: administrators are not listed.
    const HTREEITEM node = FindAccountItem(0, record.Type);
    // A record of type 2 finds no node and is dropped, and an ID already listed is not added
    // twice. A common record with ID 0 matches the node itself and is dropped as well.
    if (node == nullptr || FindAccountItem(record.AccountID, record.Type) != nullptr)
        return;
    const int image = record.Type == kAdminType ? kImageAdmin : kImageCommon;
    const HTREEITEM item = m_tree.InsertItem(platform::ShownNameText(record.Name).c_str(), image, image, node);
    m_tree.SetItemData(item, record.AccountID);
    // Expanding works only once the node has a child, so it follows the insertion.
    m_tree.Expand(node, TVE_EXPAND);
    m_cache[item] = AccountItemMapValue{record, false, 0};
}

// Searches by ID alone; 0 finds the group node's entry. The pointer must not be kept across a
// reset of the tree or the removal of the account.
AccountItemMapValue* CDlgNVRAccountSet::FindEntry(uint32_t accountID)
{
    for (auto& [item, value] : m_cache)
        if (value.Record.AccountID == accountID)
            return &value;
    return nullptr;
}

const AccountItemMapValue* CDlgNVRAccountSet::FindEntry(uint32_t accountID) const
{
    for (const auto& [item, value] : m_cache)
        if (value.Record.AccountID == accountID)
            return &value;
    return nullptr;
}

const NVRAccountRecord& CDlgNVRAccountSet::FindAccount(uint32_t accountID) const
{
    const AccountItemMapValue* entry = FindEntry(accountID);
    return entry != nullptr ? entry->Record : kNoAccount;
}

// Compares UTF-8 bytes exactly, so upper and lower case differ. The node's own name is empty, but
// OnAdd refuses an empty name before asking.
bool CDlgNVRAccountSet::AccountNameExists(const std::string& utf8Name) const
{
    for (const auto& [item, value] : m_cache)
        if (value.Record.Name == utf8Name)
            return true;
    return false;
}

void CDlgNVRAccountSet::RemoveAccount(uint32_t accountID)
{
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
        if (it->second.Record.AccountID == accountID) {
            // The handle is copied because erasing invalidates the iterator. The entry goes before
            // the item, since deleting a selected item moves the selection and can run
            // OnTreeSelChanged, which should no longer find the account.
            const HTREEITEM item = it->first;
            m_cache.erase(it);
            m_tree.DeleteItem(item);
            return;
        }
}

// Takes over only the fields marked in the mask. The password stays in the Base64 form in which it
// was sent.
void CDlgNVRAccountSet::UpdateAccount(const ModifyAccountRequest& request)
{
    AccountItemMapValue* entry = FindEntry(request.AccountID);
    if (entry == nullptr)
        return;
    if ((request.Mask & kAccountNewPassword) != 0)
        entry->Record.Password = Bytes(request.Password, request.PasswordLength);
    if ((request.Mask & kAccountNewLevel) != 0)
        entry->Record.Level = request.Level;
}

void CDlgNVRAccountSet::SetAssignWord(uint32_t accountID, uint32_t word)
{
    if (AccountItemMapValue* entry = FindEntry(accountID)) {
        entry->AssignWord = word;
        // Separates a word of 0 that was read from one never read. Only a known word makes the
        // attributes child show its check boxes.
        entry->AssignKnown = true;
    }
}

// Leaves word untouched when it returns false, so callers set their own default first.
bool CDlgNVRAccountSet::GetAssignWord(uint32_t accountID, uint32_t& word) const
{
    const AccountItemMapValue* entry = FindEntry(accountID);
    if (entry == nullptr || !entry->AssignKnown)
        return false;
    word = entry->AssignWord;
    return true;
}

void CDlgNVRAccountSet::OnSetActive()
{
    if (!IsValidWindow(this))
        return;
    const int pageType = CNVRCommand::Instance().ActivePage;
    if (pageType != 9 && pageType != 10 && pageType != 11) {
        ShowWindow(SW_HIDE);
        // The passwords the list carried are kept only while the pages are shown.
        for (auto& [item, value] : m_cache)
            value.Record.Password.clear();
        return;
    }
    ShowWindow(SW_SHOW);
    m_attributes->ShowWindow(pageType == 10 ? SW_HIDE : SW_SHOW);
    m_rights->ShowWindow(pageType == 10 ? SW_SHOW : SW_HIDE);
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    const GetAccountListRequest empty{};
    // The list is read anew each time the page is shown, which also brings back the passwords
    // cleared on leaving. An ID of 0 means that nothing was sent.
    m_pending = nvr != nullptr ? nvr->SendCmd(9, &empty, AUTO) : 0;
    if (m_pending == 0)
        ShowCtrlBalloon(&m_tree, GetLangText(IDS_QUERY_ERROR), true, 0);
}

void CDlgNVRAccountSet::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const HTREEITEM item = m_tree.GetSelectedItem();
    if (item == nullptr)
        return;
    // The item itself carries both values, type in its image and ID in its data, so no cache
    // lookup is needed. A group node gives ID 0.
    const uint8_t type = ItemType(ItemImage(m_tree, item));
    const uint32_t accountID = static_cast<uint32_t>(m_tree.GetItemData(item));
    if (CNVRCommand::Instance().ActivePage == 10)
        m_rights->SelectAccount(type, accountID);
    else
        m_attributes->SelectAccount(type, accountID);
}

void CDlgNVRAccountSet::OnTreeRightClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    POINT cursor{};
    const HTREEITEM item = TreeItemAtCursor(m_tree, cursor);
    if (item == nullptr)
        return;
    // OnDeleteAccount works on the selected item, so the item under the cursor has to become the
    // selection before the menu opens.
    m_tree.SelectItem(item);
    static const MenuCommand kAccountCommands[] = {{kMenuDelete, &IDS_DELETE}};
    // Stays empty for a group node; only an account offers deletion.
    std::span<const MenuCommand> commands;
    const int image = ItemImage(m_tree, item);
    if (image == kImageAdmin || image == kImageCommon)
        commands = kAccountCommands;
    ShowCommandMenu(*this, cursor, commands);
}

// The menu's delete. Like the button in the attributes child it sends command 31, but the reply is
// awaited in m_pending and handled by this page.
void CDlgNVRAccountSet::OnDeleteAccount()
{
    const HTREEITEM item = m_tree.GetSelectedItem();
    if (item == nullptr)
        AssertFail("hItem", "DlgNVRAccountset", __LINE__);
    const uint32_t accountID = static_cast<uint32_t>(m_tree.GetItemData(item));
    if (accountID == 0) {
        ShowCtrlBalloon(&m_tree, GetLangText(IDS_CHOOSE_ACCOUNT), true, 0);
        return;
    }
    if (ShowMessageTitled(GetLangText(IDS_CONFIRM_DEL), GetLangText(IDS_CONFIRM_TITLE), 1) != IDOK)
        return;
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    if (nvr == nullptr)
        return;
    const DeleteAccountRequest request{1, &accountID};
    m_pending = nvr->SendCmd(31, &request, AUTO);
    if (m_pending == 0)
        ShowCtrlBalloon(&m_tree, ApplyFailedText(kOperateFailed), true, 0);
}

void CDlgNVRAccountSet::OnCommandReply()
{
    if (!IsValidWindow(this))
        return;
    const CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply& reply = hub.LastReply;
    // m_pending holds the one transaction the page waits for, either a list read or a delete.
    if (m_pending == 0 || reply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR) || reply.TransactionID != m_pending)
        return;
    ApplyReply(reply);
}

void CDlgNVRAccountSet::ApplyReply(const NVRLastReply& reply)
{
    // Only commands 9 and 31 are stored in m_pending, so whatever is not a list is a delete. Each
    // answer has the next number: 10 for 9, 32 for 31.
    const bool list = reply.RequestCommandID == 9;
    if (reply.ReplyCommandID != (list ? 10 : 32)) {
        m_pending = 0;
        ShowCtrlBalloon(&m_tree, GetLangText(IDS_NO_RESPOND), true, 0);
        return;
    }
    if (reply.Reply == nullptr) {
        ShowCtrlBalloon(&m_tree, GetLangText(IDS_RESPOND_FORMAT_ERROR), true, 0);
        return;
    }
    if (!list) {
        m_pending = 0;
        const uint32_t result = static_cast<const DeleteAccountReply*>(reply.Reply)->Result;
        if (result != 0) {
            ShowCtrlBalloon(&m_tree, ApplyFailedText(result), true, 0);
            return;
        }
        const auto* request = static_cast<const DeleteAccountRequest*>(reply.KeptRequest);
        for (uint32_t i = 0; i < request->Count; ++i)
            RemoveAccount(request->IDs[i]);
        ShowCtrlBalloon(&m_tree, GetLangText(IDS_APPLY_SUCCESS), true, 0);
        return;
    }
    const auto* accounts = static_cast<const GetAccountListReply*>(reply.Reply);
    if (accounts->Result != 0) {
        ShowCtrlBalloon(&m_tree, GetLangText(IDS_RESPOND_RESULT_ERROR), true, 0);
        return;
    }
    // Bytes copies names and passwords out of the reply, so the records do not depend on its
    // buffers.
    std::vector<NVRAccountRecord> records;
    for (uint32_t i = 0; i < accounts->Count; ++i) {
        const AccountListEntry& e = accounts->Entries[i];
        records.push_back({e.AccountID, e.Type, Bytes(e.Name, e.NameLength), Bytes(e.Password, e.PasswordLength), e.Level});
    }
    // A long list comes in segments under one transaction ID. Of three segments, 1 rebuilds the
    // tree and 2 and 3 add to it. Index 0 counts as a first segment too.
    if (reply.SegmentIndex <= 1) {
        ReplaceAccounts(records);
    } else {
        AppendAccounts(records);
        // The account selected before may come in a later segment of the list.
        if (m_reselect)
            if (const HTREEITEM again = FindAccountItem(m_reselect->first, m_reselect->second)) {
                m_tree.SelectItem(again);
                m_reselect.reset();
            }
    }
    // Until the last segment m_pending stays set, or the following ones would be ignored. An
    // account not found by now is gone from the list, so the selection stays where it is.
    if (reply.SegmentIndex >= reply.SegmentTotal) {
        m_pending = 0;
        m_reselect.reset();
    }
}

// Rebuilds the tree from the first segment and tries to keep the selection. It is read as ID and
// type, because the handles die with the old items.
void CDlgNVRAccountSet::ReplaceAccounts(const std::vector<NVRAccountRecord>& records)
{
    uint32_t selectedID = 0;
    uint8_t selectedType = kCommonType;
    if (const HTREEITEM item = m_tree.GetSelectedItem()) {
        selectedID = static_cast<uint32_t>(m_tree.GetItemData(item));
        selectedType = ItemImage(m_tree, item) == kImageAdmin ? kAdminType : kCommonType;
    }
    ResetAccountTree();
    AppendAccounts(records);
    HTREEITEM again = FindAccountItem(selectedID, selectedType);
    // Falls back to the common node. Reselecting an account also has the child load it again,
    // which matters because the reset dropped the cached assignment words.
    m_tree.SelectItem(again != nullptr ? again : FindAccountItem(0, kCommonType));
    m_reselect.reset();
    // With account 7 selected and missing from segment 1, the node is selected for now and 7 is
    // remembered with its type. ApplyReply selects it when a later segment brings it.
    if (again == nullptr && selectedID != 0)
        m_reselect.emplace(selectedID, selectedType);
}

void CDlgNVRAccountSet::AppendAccounts(const std::vector<NVRAccountRecord>& records)
{
    for (const NVRAccountRecord& record : records)
        AddAccountItem(record);
}
