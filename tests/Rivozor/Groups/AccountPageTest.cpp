// The account page and its two children against nvrsim over TCP: the account tree from a list in
// several segments, adding, changing and deleting accounts, the assignment word, the camera rights
// and their column, and replies that refuse, stay away or cannot be read.
#include "CDlgNVRAccountAssign.h"
#include "CDlgNVRAccountAttrSet.h"
#include "CDlgNVRAccountSet.h"
#include "CNVRCameraList.h"
#include "CfgErrorText.h"
#include "FocusRound.h"
#include "GroupPageTools.h"
#include "LangText.h"
#include "ColumnTreeText.h"
#include "LabelLines.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "TLib/Base64.h"
#include "TreeItems.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using grouptest::FindData;
using grouptest::ReadTree;
using pagetest::PageFixture;

// Reads four bytes, highest first: 00 00 00 15 (hex) gives 21. A payload too short makes at()
// throw, which fails the test instead of reading past the end.
uint32_t Word(const std::vector<uint8_t>& p, size_t at)
{
    return static_cast<uint32_t>(p.at(at)) << 24 | static_cast<uint32_t>(p.at(at + 1)) << 16 |
           static_cast<uint32_t>(p.at(at + 2)) << 8 | p.at(at + 3);
}

// One account record as the list reply carries it: the id, highest byte first, the type, the
// name's length and its letters, then the bytes 0 and 1. The length is a separate argument so that
// a test can make it disagree with the name.
std::vector<uint8_t> RawAccount(uint32_t id, uint8_t type, const std::string& name, uint8_t nameLength)
{
    std::vector<uint8_t> r{static_cast<uint8_t>(id >> 24), static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 8),
                           static_cast<uint8_t>(id), type, nameLength};
    r.insert(r.end(), name.begin(), name.end());
    r.insert(r.end(), {0, 1});
    return r;
}

// A type 1 account whose password is "pw_" and its name, kept as Base64 like the ones the page
// sends. Tests rely on this rule: account 21 is "user1", so its password is "pw_user1". Levels run
// from 0, low, to 2, high.
nvrsim::SimAccount Common(const std::string& name, uint8_t level = 1)
{
    nvrsim::SimAccount a;
    a.type = 1;
    a.name = name;
    a.password = Base64EncodeString("pw_" + name);
    a.level = level;
    return a;
}

// Each test sets the simulated NVR's state or the knobs of a request code, has the page ask,
// drains, and then compares the tree, the latest balloon and what the NVR received or stored. Page
// types and request codes are separate numbers: Show(9) opens the adding page, while knobs[9]
// governs the account list's request.
class AccountPage : public PageFixture {
protected:
    void SetUp() override
    {
        // Ten common accounts (ids 20 .. 29) beside the sample's administrator (id 10).
        for (uint32_t i = 0; i < 10; ++i)
            state.settings.accounts[20 + i] = Common("user" + std::to_string(i), static_cast<uint8_t>(i % 3));
        // Account 20 is the one with an assignment word and camera rights of its own. Its word has
        // both assignment bits, 0x40 and 0x80, and 0x100 beside them, which a change must leave
        // alone.
        state.settings.accounts[20].assignWord = 0x1C0;
        state.settings.accounts[20].cameras = {{1001, 0x01 | 0x02 | 0x04, 0, 0, 0}};
        // The NVR gives the next added account this id, clear of 20 to 29, so a test can look for
        // 40.
        state.settings.nextAccountId = 40;
        PageFixture::SetUp();
        page.Create();
    }
    void TearDown() override
    {
        // The page is dropped before the fixture that serves it is taken down.
        page.Drop();
        PageFixture::TearDown();
    }
    void Show(int pageType)
    {
        page.Show(hub, pageType);
        Drain();
    }
    // The item data in tree order. The type node counts too, as 0, so the list is one longer than
    // the number of accounts shown.
    std::vector<uint32_t> Accounts()
    {
        std::vector<uint32_t> ids;
        for (const auto& entry : ReadTree(page->Tree()))
            ids.push_back(entry.data);
        return ids;
    }
    // Passing 0 selects the type node. Selecting an account sends a request, for its assignment
    // word on page 11 or its camera rights on page 10, so the replies are drained before the test
    // goes on. An unknown id is recorded as a failure without ending the test.
    void SelectAccount(uint32_t id)
    {
        for (const auto& entry : ReadTree(page->Tree()))
            if (entry.data == id) {
                page->Tree().SelectItem(entry.item);
                Drain();
                return;
            }
        ADD_FAILURE() << "no account " << id;
    }
    uint32_t SelectedAccount() { return static_cast<uint32_t>(page->Tree().GetItemData(page->Tree().GetSelectedItem())); }

    // The newest balloon's text, or an empty text when none has been shown yet.
    std::wstring LastText() { return balloons.shown.empty() ? L"" : balloons.Last(); }

    pagetest::PageHolder<CDlgNVRAccountSet> page;
};

TEST_F(AccountPage, AListInSeveralSegmentsEndsCompleteWithoutAdministratorsOrRepeats)
{
    // The first raw record repeats id 23 and the second is an administrator, type 2. With the
    // sample's administrator and the ten common accounts that makes 13 records, sent as 5, 5 and
    // 3. The tree must still show the type node and ten accounts.
    state.settings.rawAccountRecords = {RawAccount(23, 1, "user3", 5), RawAccount(11, 2, "boss", 4)};
    nvr.knobs[9].recordsPerSegment = 5;  // 13 records: three segments
    Show(11);
    const std::vector<uint32_t> expected{0, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    EXPECT_EQ(Accounts(), expected);
    SelectAccount(25);
    EXPECT_EQ(page->Attributes().LoadedAccount(), 25u);

    // Read again: the selection stays; an account gone leaves the type node selected.
    state.settings.accounts.erase(22);
    Show(11);
    EXPECT_EQ(SelectedAccount(), 25u);
    state.settings.accounts.erase(25);
    Show(11);
    EXPECT_EQ(SelectedAccount(), 0u);
    // The type node and the eight accounts left; the raw record for 23 is still sent and still
    // adds no second row.
    EXPECT_EQ(Accounts().size(), 9u);
}

TEST_F(AccountPage, ALyingNameLengthIsAFormatErrorAndCachesNothing)
{
    Show(11);
    const size_t cached = page->CachedAccounts();
    // The record claims 255 letters but has three and two more bytes, so the name would run past
    // the reply's end. The valid accounts before it do not save the list: the count of cached
    // accounts stays as it was.
    state.settings.rawAccountRecords = {RawAccount(30, 1, "abc", 255)};
    Show(11);
    EXPECT_EQ(LastText(), GetLangText(IDS_RESPOND_FORMAT_ERROR));
    EXPECT_EQ(page->CachedAccounts(), cached);
}

TEST_F(AccountPage, AddChecksInOrderAndTheNewAccountAppearsWithTheNvrsId)
{
    // The active page is set directly because Show would drain and let the list in before the add
    // is tried.
    hub.SetActivePage(9);  // before the list has arrived nothing in the tree chose a type
    CDlgNVRAccountAttrSet& attr = page->Attributes();
    attr.OnAdd();
    EXPECT_EQ(LastText(), GetLangText(IDS_CHOOSE_ACCOUNT_TYPE));
    // Now the list comes in. The cases below need it: it gives the page a type to add under, and
    // "user1" must be known for the name to be refused as taken.
    Drain();

    struct Case {
        std::wstring name, password, confirm, text;
    };
    // Each row breaks one rule and keeps the others, so the text names the check that stopped it.
    // Names of 21 letters and passwords of 41 are one over the limits of 20 and 40. The empty
    // password is given twice, so that it is not refused as unequal first.
    const Case cases[] = {
        {L"", L"abc", L"abc", GetLangText(IDS_NAME_EMPTY)},
        {L"Upper", L"abc", L"abc", GetLangText(IDS_NAME_ILLEGALA)},
        {std::wstring(21, L'a'), L"abc", L"abc", FormatLangNum(IDS_NAMELEN_INVALID, 20)},
        {L"user1", L"abc", L"abc", GetLangText(IDS_NAME_EXIST)},
        {L"fresh", L"a-b", L"a-b", GetLangText(IDS_PWD_ILLEGALA)},
        {L"fresh", L"abc", L"abd", GetLangText(IDS_PASSWORD_UNEQUAL)},
        {L"fresh", L"", L"", GetLangText(IDS_PWD_EMPTY_DENY)},
        {L"fresh", std::wstring(41, L'p'), std::wstring(41, L'p'), FormatLangNum(IDS_PWDLEN_INVALID, 40)},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that finding no payload for 27 shows that this very add sent
        // nothing.
        nvr.lastPayloads.clear();
        attr.NameBox().SetWindowText(c.name.c_str());
        attr.PasswordBox().SetWindowText(c.password.c_str());
        attr.ConfirmBox().SetWindowText(c.confirm.c_str());
        attr.OnAdd();
        Drain();
        EXPECT_EQ(LastText(), c.text) << std::string(c.name.begin(), c.name.end());
        EXPECT_EQ(nvr.lastPayloads.count(27), 0u);
    }

    attr.NameBox().SetWindowText(L"new_1");
    attr.PasswordBox().SetWindowText(L"secret_9");
    attr.ConfirmBox().SetWindowText(L"secret_9");
    // The box lists high first while levels count up from low, so entry 2 is stored as level 0.
    attr.PriorityBox().SetCurSel(2);  // low
    attr.OnAdd();
    Drain();
    EXPECT_EQ(LastText(), GetLangText(IDS_APPLY_SUCCESS));
    // Stops the test if the account is missing, because the lookups below would otherwise create
    // an empty account 40 themselves.
    ASSERT_EQ(state.settings.accounts.count(40), 1u);
    EXPECT_EQ(state.settings.accounts[40].name, "new_1");
    EXPECT_EQ(state.settings.accounts[40].password, Base64EncodeString("secret_9"));
    EXPECT_EQ(state.settings.accounts[40].level, 0);
    EXPECT_NE(FindData(page->Tree(), 40, false), nullptr);
}

TEST_F(AccountPage, AnUnansweredAddEndsWithTheTransportsReport)
{
    Show(9);
    CDlgNVRAccountAttrSet& attr = page->Attributes();
    nvr.knobs[27].unanswered = true;
    attr.NameBox().SetWindowText(L"silent");
    attr.PasswordBox().SetWindowText(L"pw");
    attr.ConfirmBox().SetWindowText(L"pw");
    attr.OnAdd();
    Drain();
    // The form stays disabled while the add waits for its reply, and is enabled again once the
    // wait is given up.
    EXPECT_FALSE(attr.IsWindowEnabled());
    // The knobs are cleared so that the requests Show makes below are answered as usual.
    nvr.knobs.clear();
    Advance(181'000);
    Show(9);  // this request finds the add overdue
    EXPECT_TRUE(attr.IsWindowEnabled());
    // All balloons are searched, since the page's renewed reading may show something after the
    // report.
    const std::vector<std::wstring> texts = balloons.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), GetLangText(IDS_NO_RESPOND)), texts.end());
}

TEST_F(AccountPage, ChangeSendsOnlyWhatChangedAndDeletes)
{
    Show(11);
    SelectAccount(21);  // level 1: medium
    CDlgNVRAccountAttrSet& attr = page->Attributes();
    // The stars stand for the stored password. Left as they are, or typed back as further down,
    // they mean that the password is unchanged and is not sent.
    EXPECT_EQ(attr.PasswordBox().GetWindowText(), L"********");
    attr.OnModify();
    EXPECT_EQ(LastText(), GetLangText(IDS_NO_MODIFY));
    // The same password typed again is no change either.
    attr.PasswordBox().SetWindowText(L"pw_user1");
    attr.ConfirmBox().SetWindowText(L"pw_user1");
    attr.OnModify();
    EXPECT_EQ(LastText(), GetLangText(IDS_NO_MODIFY));

    attr.PasswordBox().SetWindowText(L"********");
    attr.ConfirmBox().SetWindowText(L"********");
    attr.PriorityBox().SetCurSel(0);  // high
    attr.OnModify();
    Drain();
    EXPECT_EQ(LastText(), GetLangText(IDS_APPLY_SUCCESS));
    // The request begins with the account id in bytes 0 to 3, then the mask of what changes, then
    // the password's length, 0 here because only the level is given.
    const std::vector<uint8_t>& p = nvr.lastPayloads.at(29);
    EXPECT_EQ(Word(p, 0), 21u);
    EXPECT_EQ(p.at(4), 0x10);  // mask: level only
    EXPECT_EQ(p.at(5), 0);     // no password
    EXPECT_EQ(state.settings.accounts[21].level, 2);
    attr.OnModify();
    EXPECT_EQ(LastText(), GetLangText(IDS_NO_MODIFY));  // the cache took the new level

    attr.PasswordBox().SetWindowText(L"other_pw");
    attr.ConfirmBox().SetWindowText(L"other_pw");
    attr.OnModify();
    Drain();
    EXPECT_EQ(state.settings.accounts[21].password, Base64EncodeString("other_pw"));

    // Deleting asks for confirmation, so the answer must be queued before the call.
    messages.answers.push_back(IDOK);
    attr.OnDelete();
    Drain();
    EXPECT_EQ(state.settings.accounts.count(21), 0u);
    EXPECT_EQ(FindData(page->Tree(), 21, false), nullptr);
}

TEST_F(AccountPage, AssignmentBoxesAppearAfterTheWordArrives)
{
    // The word is asked for when the account is selected. With no reply the boxes stay hidden, so
    // nobody can apply an assignment built on an unknown word.
    nvr.knobs[137].unanswered = true;
    Show(11);
    SelectAccount(20);
    CDlgNVRAccountAttrSet& attr = page->Attributes();
    EXPECT_FALSE(attr.SpeakerBox().IsWindowVisible());
    nvr.knobs.clear();
    // Selecting the item already selected brings no change and so no new request; going by way of
    // the type node makes the page ask again.
    SelectAccount(0);
    SelectAccount(20);
    ASSERT_TRUE(attr.SpeakerBox().IsWindowVisible());
    EXPECT_EQ(attr.SpeakerBox().GetCheck(), 0);  // 0x1C0: both bits set
    EXPECT_EQ(attr.AudioBox().GetCheck(), 0);
    // A ticked box means a cleared bit. Ticking audio clears 0x80 and leaves the speaker's 0x40
    // and the other bit: 0x1C0 becomes 0x140.
    attr.AudioBox().SetCheck(1);
    attr.OnApplyAssign();
    Drain();
    EXPECT_EQ(LastText(), GetLangText(IDS_APPLY_SUCCESS));
    EXPECT_EQ(state.settings.accounts[20].assignWord, 0x140u);

    // A short 138 is ignored without a word: the boxes keep what is known.
    nvr.knobs[137].payloadBytes = 6;
    const size_t shown = balloons.shown.size();
    // Account 21's word has not been read before, so after the short reply its boxes must stay
    // hidden, and the count of balloons must not grow.
    SelectAccount(21);
    EXPECT_FALSE(attr.SpeakerBox().IsWindowVisible());
    EXPECT_EQ(balloons.shown.size(), shown);
}

TEST_F(AccountPage, RightsTextAndDependencies)
{
    // The places do not follow the order of the bits: 0x01, 0x02, 0x40, 0x04, 0x08 and 0x10 give
    // the letters from left to right. 0x07 therefore leaves a dash in the third place, and 0x5F
    // fills all six.
    EXPECT_EQ(RightsText(0x01 | 0x02 | 0x04), "RC-P--");
    EXPECT_EQ(RightsText(0x5F), "RCRPMF");
    EXPECT_EQ(RightsText(0), "------");

    Show(10);
    CDlgNVRAccountAssign& rights = page->Rights();
    // SetCheck alone notifies nobody, so the click message is sent by hand, after the state is
    // set, for the page to apply the dependencies.
    auto click = [&](int id, int state) {
        rights.RightBox(id).SetCheck(state);
        rights.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    };
    click(1031, 1);
    EXPECT_EQ(rights.GetRightsChecks(), 0x10u | 0x04u);  // fast playback brings playback
    click(1028, 1);
    click(1027, 0);
    EXPECT_EQ(rights.GetRightsChecks(), 0u);  // without playback, neither motion nor fast
    // Camera control brings live view, giving 0x03, and real-time mode adds 0x40. Clearing live
    // view below takes both low bits away again.
    click(1026, 1);
    click(1032, 1);
    EXPECT_EQ(rights.GetRightsChecks(), 0x01u | 0x02u | 0x40u);
    click(1025, 0);
    EXPECT_EQ(rights.GetRightsChecks(), 0x40u);  // real-time mode stays
}

TEST_F(AccountPage, RightsAreReadIntoTheColumnAndGivenToEveryCameraBelowAGroup)
{
    state.AddSampleCameras(6);  // nine cameras in group 1
    nvrsim::SimAccount& account = state.settings.accounts[22];
    for (const auto& [id, camera] : state.cameras)
        account.cameras.push_back({id, 0x01, 0, 0, 0});
    // The fixture is set up again with the new cameras in place. Its steps are called by name
    // because AccountPage::SetUp would put fresh accounts at 20 to 29 and lose the rights just
    // given to account 22.
    PageFixture::TearDown();
    page.Drop();
    PageFixture::SetUp();
    page.Create();

    // Nine entries come as 4, 4 and 1, so the column is right for every camera only if all
    // segments are joined.
    nvr.knobs[33].recordsPerSegment = 4;  // three segments
    Show(10);
    CDlgNVRAccountAssign& rights = page->Rights();
    SelectAccount(22);
    CCustomTreeChildCtrl& tree = rights.Tree().GetTreeCtrl();
    for (const auto& [id, camera] : state.cameras)
        EXPECT_EQ(rights.Tree().GetItemText(FindData(tree, id, true), 1), L"R-----") << id;

    // Account 20 has an entry for camera 1001 alone. The dashes at 1002 show that the rights of
    // the account selected before are not left standing.
    SelectAccount(20);
    EXPECT_EQ(rights.Tree().GetItemText(FindData(tree, 1001, true), 1), L"RC-P--");
    EXPECT_EQ(rights.Tree().GetItemText(FindData(tree, 1002, true), 1), L"------");

    // The group: one entry per camera below it, all with the boxes' rights.
    tree.SelectItem(FindData(tree, 1, false));
    // A group starts with clear boxes even though camera 1001 below it has rights.
    EXPECT_EQ(rights.GetRightsChecks(), 0u);
    rights.RightBox(1025).SetCheck(1);
    rights.OnApply();
    Drain();
    EXPECT_EQ(LastText(), GetLangText(IDS_APPLY_SUCCESS));
    const std::vector<uint8_t>& p = nvr.lastPayloads.at(35);
    EXPECT_EQ(Word(p, 0), 20u);
    EXPECT_EQ(Word(p, 4), 9u);
    // After the account id and the count, entries of 20 bytes start at byte 8, each with the
    // camera id first and the rights 4 bytes in. For i = 2 the rights are at 8 + 40 + 4 = 52.
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(Word(p, 8 + i * 20 + 4), 0x01u) << i;
    // The given rights replace the old ones: "RC-P--" becomes "R-----".
    EXPECT_EQ(rights.Tree().GetItemText(FindData(tree, 1001, true), 1), L"R-----");
    EXPECT_EQ(state.settings.accounts[20].cameras.size(), 9u);
}

TEST_F(AccountPage, RepliesThatRefuseStayAwayOrCannotBeRead)
{
    Show(11);
    SelectAccount(21);
    struct Case {
        uint16_t code;
        std::function<void(nvrsim::SimCommandKnob&)> arm;
        std::wstring text;
    };
    // A refused deletion gives the reason for code 7, and a reply under code 30 counts as none at
    // all. For the list, a refusal and a reply cut to 9 bytes give different texts.
    const Case cases[] = {
        {31, [](nvrsim::SimCommandKnob& k) { k.refuseWith = 7; }, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(7))},
        {31, [](nvrsim::SimCommandKnob& k) { k.replyCode = 30; }, GetLangText(IDS_NO_RESPOND)},
        {9, [](nvrsim::SimCommandKnob& k) { k.refuseWith = 7; }, GetLangText(IDS_RESPOND_RESULT_ERROR)},
        {9, [](nvrsim::SimCommandKnob& k) { k.payloadBytes = 9; }, GetLangText(IDS_RESPOND_FORMAT_ERROR)},
    };
    for (const Case& c : cases) {
        // Only the current case's knob is set, so the other requests made on the way are answered
        // normally.
        nvr.knobs.clear();
        c.arm(nvr.knobs[c.code]);
        if (c.code == 31) {
            messages.answers.push_back(IDOK);
            SelectAccount(21);
            page->OnDeleteAccount();
        } else {
            Show(11);
        }
        Drain();
        EXPECT_EQ(LastText(), c.text) << c.code;
        // The account must keep its row after a failed deletion and after a list that could not be
        // taken.
        EXPECT_NE(FindData(page->Tree(), 21, false), nullptr) << c.code;
        state.settings.accounts[21] = Common("user1");  // an answer under the wrong code came after the deletion
    }
}

TEST_F(AccountPage, PhotographsInBothLanguages)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        // The page is made anew after the language is set, so that its texts are those of that
        // language.
        page.Drop();
        UseLanguage(language);
        page.Create();
        Show(9);
        EXPECT_FALSE(Shoot(*page, CDlgNVRAccountSet::IDD, "add").empty());
        Show(11);
        SelectAccount(20);
        EXPECT_FALSE(Shoot(*page, CDlgNVRAccountSet::IDD, "change").empty());
        Show(10);
        SelectAccount(20);
        EXPECT_FALSE(Shoot(*page, CDlgNVRAccountSet::IDD, "rights").empty());
    }
}

// The rights' camera list holds its text in both languages: its header's centred on the header,
// a row's off the separator below it.
TEST_F(AccountPage, TheRightsCameraListHoldsItsTextInBothLanguages)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        page.Drop();
        UseLanguage(language);
        page.Create();
        Show(10);
        // Account 20 gives the rights column a row with letters in it as well as rows of dashes.
        SelectAccount(20);
        pagetest::ExpectColumnTreeHoldsItsText(page->Rights().Tree());
    }
}

// The account's form reads in lines: each label on the line of the text in the box beside it.
TEST_F(AccountPage, EachLabelReadsOnTheLineOfItsBox)
{
    page.Drop();
    UseLanguage(pagetest::Language::English);
    page.Create();
    Show(9);
    const HWND name = ::GetDlgItem(page->Attributes().GetSafeHwnd(), 1162);
    // The click must land on the name box itself, or the text typed next would go elsewhere.
    ASSERT_EQ(uidrive::Click(name), name);
    uidrive::Type(name, L"nvr");
    // Each pair is a label's id and the id of the box beside it: the name and the priority.
    pagetest::ExpectEachLabelOnItsBoxsLine(page->Attributes(), {{1107, 1162}, {1216, 1026}});
}

// Tab from the password through the account's fields: each button and box shows that it has the
// focus.
TEST_F(AccountPage, TabShowsTheFocusOnEveryButtonAndBox)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        page.Drop();
        UseLanguage(language);
        page.Create();
        Show(11);
        // Account 20's assignment word is answered, so its two boxes and their button are visible
        // and can be reached by Tab.
        SelectAccount(20);
        const HWND password = page->Attributes().PasswordBox().GetSafeHwnd();
        ASSERT_EQ(uidrive::Click(password), password);
        int shot = 0;
        const auto stops = uidrive::FocusCueRound(16, [&](HWND) {
            EXPECT_FALSE(Shoot(*page, CDlgNVRAccountSet::IDD, "focus" + std::to_string(++shot)).empty());
        });
        std::vector<int> ids;
        for (const uidrive::FocusStop& stop : stops) {
            ids.push_back(::GetDlgCtrlID(stop.control));
            EXPECT_TRUE(stop.shows_focus) << ::GetDlgCtrlID(stop.control);
        }
        // Change and Delete, the speaker and audio boxes and their apply; round to the account tree.
        EXPECT_EQ(ids, (std::vector<int>{1139, 1135, 1453, 1454, 1456, 1218}));
    }
}

}  // namespace
