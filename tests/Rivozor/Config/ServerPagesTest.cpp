// The server settings page and its basic settings child against nvrsim: the checks before
// anything is sent, what goes to the NVR and in which order, the directory-server state, the
// switches by capability, and the name and password change.
#include "CDlgNVRBasicSet.h"
#include "CDlgNVRServerSet.h"
#include "CNVRCmdIntra.h"
#include "CExCheckBox.h"
#include "CfgErrorText.h"
#include "ComboKeys.h"
#include "ConfigPageFixture.h"
#include "CTsWComboBox.h"
#include "FirmwareCodecs.h"
#include "LabelLines.h"
#include "TLib/Base64.h"
#include "textkeys/LangKeys.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using pagetest::ConfigPage;

// Drives the server settings page by typing into its controls, applying, and then comparing three
// things: the requests the simulated NVR counted, the values it now holds, and the balloons shown.
// A test usually changes the simulated state first and then opens the page again, because the page
// shows what it read from the NVR. Opening also clears the recorded requests and balloons, so
// later counts cover only what the test did. Apply waits for the replies before anything is
// checked. The derived fixture reuses all of this for the basic settings child, reached through
// the same page.
class ServerPage : public ConfigPage {
protected:
    void SetUp() override
    {
        // Set ahead of the base set-up, so the account is already in the NVR's state when the page
        // is first read.
        state.system.dsvrAccount = "acct";
        state.system.dsvrPassword = "c2VjcmV0";
        ConfigPage::SetUp();
        Open();
    }
    // Enters page 12 anew (from another page), so that it reads the NVR again.
    void Open()
    {
        host->SendMessage(CDlgNVRConfig::WM_SHOWPAGE, 16, 0);
        page = &Show<CDlgNVRServerSet>(12);
        // Reading the page sends requests of its own; without this they would mix with those of
        // the test's Apply.
        ForgetRequests();
        balloons.shown.clear();
    }
    void Apply()
    {
        // Calls the handler directly instead of pressing the button, then waits, so that replies
        // and balloons are in when the caller checks.
        page->OnApply();
        Drain();
    }

    // Refreshed by each Open. A test that makes a new host must call Open before using it again,
    // as it would otherwise still point to the page of the former host.
    CDlgNVRServerSet* page = nullptr;
};

TEST_F(ServerPage, ShowsTheNvrsValues)
{
    EXPECT_EQ(Text(*page, 1120), L"64");
    EXPECT_EQ(Text(*page, 1121), L"128");
    EXPECT_EQ(Text(*page, 1124), L"9800");
    EXPECT_EQ(Text(*page, 1125), L"9801");
    EXPECT_EQ(Text(*page, 1128), L"acct");
    // The field shows eight asterisks in place of the stored text, whatever its length.
    EXPECT_EQ(Text(*page, 1129), L"********");
    EXPECT_TRUE(Shown(*page, 1160));
    EXPECT_FALSE(Shown(*page, 1126));
    EXPECT_TRUE(Shown(*page, 1133));  // capability 0x203 with the forwarding block
    EXPECT_EQ(Text(*page, 1133), L"127.0.0.1");
    EXPECT_EQ(Text(*page, 1131), L"1935");
    EXPECT_TRUE(page->GetBasicPage()->IsWindowVisible());
}

// Each row changes one field and leaves the others as the NVR reported them. The rows sit on both
// sides of a limit where there is one: 200 logins pass and 201 do not, 12998 passes as a media
// port and 12999 does not. The row with 9800 in field 1125 is within range but equals the media
// port, so it gets the duplicate text instead of the range text.
TEST_F(ServerPage, LimitsAndPortsAreCheckedBeforeAnythingIsSent)
{
    struct Case {
        int edit;
        const wchar_t* text;
        std::wstring expected;  // empty: accepted
    } const cases[] = {
        {1120, L"200", L""},
        {1120, L"201", FormatLangText(IDS_USERLOGINNUM_INVALID, L"200")},
        {1120, L"0", GetLangText(IDS_NUM_INVALID)},
        {1121, L"400", L""},
        {1121, L"401", FormatLangText(IDS_VIDEOOUTPUTNUM_INVALID, L"400")},
        {1124, L"9500", L""},
        {1124, L"12998", L""},
        {1124, L"12999", GetLangText(IDS_NVRERR_APPPORT_INVALID)},
        {1125, L"9499", GetLangText(IDS_NVRERR_MOBPORT_INVALID)},
        {1125, L"9800", GetLangText(IDS_NVRERR_MOBPORT_DUPLEX)},
        {1133, L"255.255.255.255", GetLangText(IDS_IP_INVALID)},
        {1131, L"", GetLangText(IDS_PORT_INVALID)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.edit) + " " + std::string(c.text, c.text + wcslen(c.text)));
        // An accepted row leaves its port in the simulated NVR, for example 12998, so both ports
        // go back to their start values before each row. The duplicate check needs the media port
        // to be 9800.
        state.system.mediaPort = 9800;
        state.system.mobilePort = 9801;
        Open();
        Type(*page, c.edit, c.text);
        Apply();
        // An accepted change sends one 54 and one 52; a refused one must send neither, not even
        // the directory-server settings.
        if (c.expected.empty()) {
            EXPECT_EQ(Sent(54), 1u);
            EXPECT_EQ(Sent(52), 1u);
        } else {
            EXPECT_EQ(balloons.Texts().front(), c.expected);
            EXPECT_EQ(Sent(54) + Sent(52), 0u);
        }
    }
}

TEST_F(ServerPage, NothingChangedSendsTheDirectoryServerSettingsAloneWithTheStoredPassword)
{
    Apply();
    EXPECT_EQ(Sent(54), 1u);
    EXPECT_EQ(Sent(52), 0u);
    EXPECT_EQ(Balloon(), GetLangText(IDS_APPLY_SUCCESS_SRS));
    // The page shows only asterisks, yet the stored password must come back unchanged, so the
    // asterisks are never sent as a password.
    EXPECT_EQ(state.system.dsvrPassword, "c2VjcmV0");
    EXPECT_EQ(state.system.dsvrAccount, "acct");
    EXPECT_EQ(state.system.dsvrAddress, 0u);
}

TEST_F(ServerPage, ChangesGoOutInOneSettingInTheirFixedOrder)
{
    // Typed in a deliberately mixed order, to show that the order of the items comes from the page
    // and not from the typing.
    Type(*page, 1136, L"2000");
    Type(*page, 1125, L"9900");
    Type(*page, 1121, L"100");
    Type(*page, 1140, L"127.0.0.9");
    Type(*page, 1131, L"1936");
    Type(*page, 1120, L"10");
    dynamic_cast<CExCheckBox*>(page->GetDlgItem(1160))->SetCheck(BST_UNCHECKED);
    Type(*page, 1133, L"127.0.0.8");
    Type(*page, 1124, L"9700");
    Apply();
    const std::vector<std::pair<uint8_t, uint32_t>> expected = {
        {1, 10}, {2, 100}, {5, 9700}, {6, 9900}, {9, 0}, {10, 0x7F000008}, {12, 0x7F000009}, {11, 1936}, {13, 2000}};
    EXPECT_EQ(state.system.lastSysInfoItems, expected);
    EXPECT_EQ(Balloon(), GetLangText(IDS_APPLY_SUCCESS_SRS));
    // The new port must also reach the hub's own copy of the NVR's abilities, not just the NVR.
    EXPECT_EQ(hub.NVRAbility.MediaPort, 9700);
    EXPECT_TRUE(Enabled(*page, 1135));
}

TEST_F(ServerPage, AFailedSettingIsReportedOnceBothRepliesAreIn)
{
    // Only 52 is refused while 54 still succeeds, so the page gets one good and one bad reply to a
    // single Apply.
    nvr.refuse[52] = nvrsim::kSimBadRequest;
    Type(*page, 1120, L"10");
    Apply();
    // A single balloon is allowed: the success of 54 must not be announced on its own before or
    // after the failure.
    ASSERT_EQ(balloons.shown.size(), 1u);
    EXPECT_EQ(Balloon(), FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(nvrsim::kSimBadRequest)));
    EXPECT_EQ(Text(*page, 1120), L"10");  // what the user typed stays for another try
    EXPECT_TRUE(Enabled(*page, 1135));
}

TEST_F(ServerPage, AFailedQueryDisablesApplyOnlyUntilTheNextGoodOne)
{
    nvr.faults.truncateReply = true;
    // Moving the time on by 5000 is enough for the page to query the NVR again, which now meets
    // the cut-off reply.
    Advance(5000);
    EXPECT_FALSE(Enabled(*page, 1135));
    EXPECT_EQ(Balloon(), GetLangText(IDS_RESPOND_FORMAT_ERROR));
    nvr.faults.truncateReply = false;
    Advance(5000);
    EXPECT_TRUE(Enabled(*page, 1135));
}

TEST_F(ServerPage, AnNvrWithoutADirectoryServerAccountStillApplies)
{
    // The set-up filled both fields, so they are emptied here and the page is opened again to read
    // them as empty.
    state.system.dsvrAccount.clear();
    state.system.dsvrPassword.clear();
    Open();
    Type(*page, 1120, L"12");
    Apply();
    EXPECT_EQ(Sent(54), 1u);
    EXPECT_EQ(state.system.userLimit, 12u);
}

TEST_F(ServerPage, TheConnectionStateShowsItsTextAndAnUnknownStateKeepsIt)
{
    // Indexed by the state number the NVR reports: state 0 takes the first text and state 9 the
    // last. The entries point to the text keys themselves, so the order here is the whole mapping.
    const std::wstring* const keys[] = {&IDS_CONN_NOTCON,   &IDS_CONN_CONING,  &IDS_CONN_FAILED, &IDS_CONN_CONED,
                                        &IDS_CONN_AUTHFAIL, &IDS_CONN_SUCCESS, &IDS_CONN_DISCON, &IDS_CONN_WRONGSN,
                                        &IDS_CONN_WRONGACC, &IDS_CONN_REPLOGIN};
    state.system.dsvrSwitch = 1;
    state.system.dsvrAddress = 0x7F000001;
    Open();
    EXPECT_TRUE(Shown(*page, 1306));
    EXPECT_EQ(Text(*page, 1127), L"Local directory server");  // the shipped list's name of 127.0.0.1
    for (uint32_t s = 0; s < 10; ++s) {
        state.system.dsvrState = s;
        Advance(5000);
        EXPECT_EQ(Label(*page, 1306), GetLangText(*keys[s])) << s;
        // Colours are in Windows order with red in the lowest byte, so 0x00FF00 is green, for
        // state 5 alone, and 0x0000FF is red for the rest.
        EXPECT_EQ(Colour(*page, 1306), s == 5 ? 0x00FF00u : 0x0000FFu) << s;
    }
    // One past the last known state. The loop ended on state 9, so the label must still hold that
    // text.
    state.system.dsvrState = 10;
    Advance(5000);
    EXPECT_EQ(Label(*page, 1306), GetLangText(IDS_CONN_REPLOGIN));
    // Standalone: the address goes as 0.
    dynamic_cast<CComboBox*>(page->GetDlgItem(1132))->SetCurSel(0);
    // In Windows, setting a box's selection from code raises no change notice, so the handler is
    // called by hand.
    page->OnModeChange();
    EXPECT_FALSE(Shown(*page, 1306));
    Apply();
    EXPECT_EQ(state.system.dsvrAddress, 0u);
    EXPECT_EQ(state.system.dsvrSwitch, 0u);
}

// The low bits count only once 0x200 is present: 0x1FF has both of them set and still shows
// neither switch. With 0x200 there, bit 0 shows the local view and bit 1 the RTMP pull, so 0x201
// gives the first and 0x203 both.
TEST_F(ServerPage, SwitchesFollowTheCapabilityAndTheHttpPortItsFlag)
{
    struct Case {
        uint16_t capability;
        bool localView, rtmp;
    } const cases[] = {{0x1FF, false, false}, {0x200, false, false}, {0x201, true, false}, {0x203, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capability);
        state.system.serverFeatures = c.capability;
        Open();
        EXPECT_EQ(Shown(*page, 1161), c.localView);
        EXPECT_EQ(Shown(*page, 1162), c.rtmp);
        EXPECT_EQ(Shown(*page, 1141), c.rtmp);
        EXPECT_EQ(Shown(*page, 1133), c.rtmp);  // the forwarding block comes with the RTMP pull
    }
    // The local-view tip says which way the click turned it.
    Click(*page, 1161);
    EXPECT_EQ(Balloon(), GetLangText(IDS_LOCALDISPLAY_ON_TIP));

    // The flag 0x10000 replaces the check box 1160 with the port field 1126, and the low 16 bits
    // hold the port shown in it.
    state.system.featureWord = 0x10000 | 8080;
    Open();
    EXPECT_FALSE(Shown(*page, 1160));
    EXPECT_TRUE(Shown(*page, 1126));
    EXPECT_EQ(Text(*page, 1126), L"8080");
    for (const auto& [port, accepted] : std::vector<std::pair<std::wstring, bool>>{
             {L"8499", false}, {L"9000", false}, {L"81", false}, {L"80", true}, {L"8999", true}}) {
        SCOPED_TRACE(std::string(port.begin(), port.end()));
        // Each port starts from a freshly read page, so a refused text from the row before is gone
        // and the request count starts at zero.
        Open();
        Type(*page, 1126, port);
        Apply();
        EXPECT_EQ(Sent(54), accepted ? 1u : 0u);
        if (accepted) {
            // The flag must survive the change while the low half takes the new port: 8999 is
            // 0x2327, so the word becomes 0x12327.
            EXPECT_EQ(state.system.featureWord, 0x10000u | std::stoul(port));
        }
    }
}

TEST_F(ServerPage, WithoutTheForwardingBlockItsFieldsHideAndNoneIsSent)
{
    state.system.hasForwarding = false;
    Open();
    EXPECT_FALSE(Shown(*page, 1133));
    EXPECT_FALSE(Shown(*page, 1136));
    Type(*page, 1120, L"20");
    Apply();
    // Only the typed limit goes out. The hidden fields must not add items, even though they are
    // still controls of the page.
    EXPECT_EQ(state.system.lastSysInfoItems, (std::vector<std::pair<uint8_t, uint32_t>>{{1, 20}}));
    // Without the block, success is told with the plain text and not with the one the other tests
    // of this page expect.
    EXPECT_EQ(Balloon(), GetLangText(IDS_APPLY_SUCCESS));
}

// --- basic settings ---

class BasicPage : public ServerPage {
protected:
    // The base set-up has already opened the page, with the record as it was then. The page is
    // opened once more after the name is written, so that the name field shows it.
    void SetUp() override
    {
        ServerPage::SetUp();
        // The name an NVR found by the search carries in its record.
        NVRRecord record = *active->GetRecord();
        std::memcpy(record.Name, "sim-nvr", 7);
        active->SetRecord(record);
        Open();
    }
    // Looked up through the page at every call, so it follows the page that the latest Open
    // produced.
    CDlgNVRBasicSet& Basic() { return *page->GetBasicPage(); }
    // Writes all three fields each time, so the outcome of a table row doesn't depend on what the
    // row before left behind.
    void Fill(const std::wstring& name, const std::wstring& password, const std::wstring& confirm)
    {
        Type(Basic(), 1162, name);
        Type(Basic(), 1163, password);
        Type(Basic(), 1175, confirm);
    }
};

// The rows cover the name first, then the password pair, its characters and its length. Untouched
// asterisks count as no password change, so with the old name there is nothing to apply. In the
// last row the name is new and, at exactly 20 characters, valid, yet the unequal passwords hold it
// back as well.
TEST_F(BasicPage, NamesAndPasswordsAreCheckedBeforeAnythingIsSent)
{
    EXPECT_EQ(Text(Basic(), 1162), L"sim-nvr");
    const std::wstring stars = L"********";
    struct Case {
        std::wstring name, password, confirm, expected;
    } const cases[] = {
        {L"sim-nvr", stars, stars, GetLangText(IDS_NO_MODIFY)},
        {L"", stars, stars, GetLangText(IDS_NAME_EMPTY)},
        {std::wstring(21, L'n'), stars, stars, FormatLangText(IDS_NAMELEN_INVALID, L"20")},
        {L"sim-nvr", L"abc", L"abd", GetLangText(IDS_PASSWORD_UNEQUAL)},
        {L"sim-nvr", L"", L"", GetLangText(IDS_PWD_EMPTY_DENY)},
        {L"sim-nvr", L"Abc", L"Abc", GetLangText(IDS_PWD_ILLEGALA)},
        {L"sim-nvr", L"a b", L"a b", GetLangText(IDS_PWD_ILLEGALA)},
        {L"sim-nvr", L"caf\u00E9", L"caf\u00E9", GetLangText(IDS_PWD_ILLEGALA)},
        {L"sim-nvr", std::wstring(41, L'a'), std::wstring(41, L'a'), FormatLangText(IDS_PWDLEN_INVALID, L"40")},
        {L"new name but unequal", L"x", L"y", GetLangText(IDS_PASSWORD_UNEQUAL)},
    };
    for (const Case& c : cases) {
        Fill(c.name, c.password, c.confirm);
        Basic().OnApply();
        Drain();
        EXPECT_EQ(Balloon(), c.expected) << std::string(c.password.begin(), c.password.end());
        // Neither the name nor the password may go out alone when the other one is refused.
        EXPECT_EQ(Sent(76) + Sent(82), 0u);
    }
    // Twenty units pass; so do forty allowed password characters.
    Fill(std::wstring(20, L'n'), std::wstring(40, L'a'), std::wstring(40, L'a'));
    Basic().OnApply();
    Drain();
    EXPECT_EQ(Sent(76), 1u);
    EXPECT_EQ(Sent(82), 1u);
}

TEST_F(BasicPage, NameAndPasswordChangeTogetherAndTheEndpointKeepsTheNewPassword)
{
    Fill(L"renamed", L"new_pass1", L"new_pass1");
    Basic().OnApply();
    Drain();
    // Compares the whole list, so it fixes the order, name before password, and also that nothing
    // else was sent.
    EXPECT_EQ(nvr.requests, (std::vector<uint16_t>{76, 82}));
    // Two requests succeed but the user is told once.
    EXPECT_EQ(balloons.Texts(), std::vector<std::wstring>{GetLangText(IDS_APPLY_SUCCESS)});
    EXPECT_EQ(state.system.name, "renamed");
    EXPECT_EQ(state.adminPassword, "new_pass1");
    EXPECT_EQ(Text(Basic(), 1163), L"********");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(active->GetRecord()->Name)), "renamed");
    // The endpoint must hold the new password too, because the upload and the renewed login below
    // both use it.
    EXPECT_EQ(active->GetPassword(), "new_pass1");

    // A firmware upload signs with the endpoint's password: the NVR takes it.
    UpdateImageRequest upload{};
    const std::string signature = Base64EncodeString(active->GetPassword());
    // The request was zeroed when it was declared, so the bytes after the copied text stay zero.
    // The nine characters of the new password make twelve of Base64.
    std::memcpy(upload.Password, signature.data(), signature.size());
    upload.ImageSize = 1024;
    // Listens on the hub only for its own lifetime: the destructor withdraws it, so the hub is not
    // left with a pointer to a local that is gone.
    struct UploadReply : CNVRCommandSink {
        explicit UploadReply(CNVRCommand& hub) : hub_(hub) { hub_.Advise<CNVRCommandSink>(this); }
        ~UploadReply() { hub_.Unadvise<CNVRCommandSink>(this); }
        void OnCommandReply() override
        {
            // The hub announces replies of every kind, so the number is checked before the cast,
            // and a reply without a body is passed over.
            if (hub_.LastReply.ReplyCommandID == 125 && hub_.LastReply.Reply != nullptr)
                result = static_cast<const UpdateImageReply*>(hub_.LastReply.Reply)->Result;
        }
        CNVRCommand& hub_;
        // Starts at a value other than 0, so a reply that never came cannot pass for success.
        uint32_t result = 99;
    } reply(hub);
    ASSERT_NE(active->SendCmd(124, &upload, AUTO), 0);
    Drain();
    EXPECT_EQ(reply.result, 0u);

    // After a dropped connection the endpoint logs in again with the new password.
    server->DropLinks();
    EXPECT_TRUE(Settle([&] { return active->IsLoggedIn(); }, 500));
}

// A directory server typed by address can be mended: the caret keys move in the box's field, and
// only the list's keys choose a server by name.
TEST_F(ServerPage, TheDirectoryServerFieldKeepsTheCaretKeys)
{
    state.system.dsvrSwitch = 1;  // the directory-server mode shows the server's box
    Open();
    ASSERT_TRUE(Shown(*page, 1127));
    pagetest::ExpectFieldKeysMoveTheCaret(dynamic_cast<CTsWComboBox&>(*page->GetDlgItem(1127)), [this] { Drain(); });
}

// A directory server can be typed with the box's list open, in both languages.
TEST_F(ServerPage, TheDirectoryServerFieldTakesTypingWithTheListOpen)
{
    state.system.dsvrSwitch = 1;
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        // A new host brings a new page in the chosen language, and the Open that follows renews
        // the page pointer before it is used.
        MakeHost(language);
        Open();
        ASSERT_TRUE(Shown(*page, 1127));
        pagetest::ExpectTypingReachesTheOpenField(dynamic_cast<CTsWComboBox&>(*page->GetDlgItem(1127)), language,
                                                  [this] { Drain(); });
    }
}

// The directory server's mode and server read on the lines of their labels, in both languages.
TEST_F(ServerPage, TheDirectoryServerBoxesReadOnTheirLabelsLines)
{
    state.system.dsvrSwitch = 1;
    for (pagetest::Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        MakeHost(language);
        Open();
        // Each pair names the label first and then its box; the slack allowed between the two
        // lines depends on the language.
        pagetest::ExpectEachLabelOnItsBoxsLine(*page, {{1117, 1132}, {1111, 1127}},
                                               pagetest::BaselineSlack(language));
    }
}

TEST_F(ServerPage, PhotographsInBothLanguages)
{
    // Mode, state and address together bring up the directory-server row with a successful
    // connection, so the pictures include it.
    state.system.dsvrSwitch = 1;
    state.system.dsvrState = 5;
    state.system.dsvrAddress = 0x7F000001;
    NVRRecord record = *active->GetRecord();
    std::memcpy(record.Name, "sim-nvr", 7);
    active->SetRecord(record);
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        MakeHost(language);
        Open();
        Shoot(*page, 134, "settings");
        Shoot(*page->GetBasicPage(), 135, "basic");
    }
}

}  // namespace
