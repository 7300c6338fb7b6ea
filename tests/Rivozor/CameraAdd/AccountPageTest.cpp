// The account sub-page of the camera-add page on the program's server manager, logging in to
// the simulated directory server over TCP on this test's 127.x address, and adding the
// account's cameras to nvrsim.
#include "CDlgAddCamWithAccount.h"
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRCameraAddAccount.h"
#include "CDlgWaiting.h"
#include "CNVRCameraList.h"
#include "DSimServer.h"
#include "GroupPageTools.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "ScriptedServerMan.h"
#include "TLib/Base64.h"
#include "TLib/CodePages.h"
#include "TLib/DeviceId.h"
#include "TLib/IPv4Text.h"
#include "loopback.h"
#include "platform/net/Network.h"
#include "textkeys/LangKeys.h"

#include <memory>

namespace {

using grouptest::WhenPopupOpens;
using pagetest::Language;

// Device ids of the directory server's cameras, 14 characters; the index sits among the
// characters a camera's number is read from, so that every camera has a number of its own.
std::string DeviceId(int index) { return "DSCAM00000" + std::to_string(1000 + index).substr(1) + "X"; }

// Parameterised by language, each TEST_P here runs against two simulated peers: the directory
// server in dsim, which the page logs in to, and the base fixture's NVR, whose state shows what
// the page really added. The tests steer the directory server by changing dstate, also while it is
// running.
class AccountPage : public pagetest::PageFixture, public testing::WithParamInterface<Language> {
protected:
    // The language is set before the page is created, and the server is listening before the page
    // can log in. A fatal failure here skips the test body, but TearDown still runs, so it has to
    // cope with a dsim that was not started.
    void SetUp() override {
        PageFixture::SetUp();
        UseLanguage(GetParam());
        dstate.accounts["acct"] = "pw";
        dstate.accounts["\xE5\xBC\xA0"] = "\xE5\xAF\x86\xE7\xA0\x81";  // a CJK account and password
        // The names arrive unsorted, and two of them differ only in case, so the tests can tell
        // sorted rows from rows in server order.
        dstate.list67 = {{"Cam b", DeviceId(1)}, {"Cam A", DeviceId(2)}, {"Cam a", DeviceId(3)}};
        dstate.list100 = {{10, 0, "Site", 1}};
        // Ties camera 2 alone to entry 10, "Site", through the number derived from its device ID.
        // Cameras 1 and 3 stay directly under the server, so both places are covered.
        dstate.list102 = {{DeviceIdToNumber(DeviceId(2).c_str()), 10}};
        dsim = StartDsim(dstate, address);
        ASSERT_NE(dsim, nullptr);
        page.Create();
        page.Show(hub, 2);
        hub.SetCamAddPage(CDlgNVRCameraAdd::kSubPageAccount);
        Drain();
    }
    // The wait box and the page go first, so that no page is left when the servers it may be
    // connected to are shut down.
    void TearDown() override {
        CloseWaitingBox();
        page.Drop();
        dsim.reset();
        dsim2.reset();
        PageFixture::TearDown();
    }

    // The directory server listens on the login port of the address.
    static std::unique_ptr<dsim::DSimServer> StartDsim(dsim::State& s, uint32_t on) {
        // The bind address is a global setting read while the server starts, so it is set just
        // around that and put back afterwards. Two directory servers can share the login port
        // because each listens on its own 127.x address.
        NetworkSetBindAddress(on);
        auto server = std::make_unique<dsim::DSimServer>(s);
        const uint16_t port = server->Start(CDlgNVRCameraAddAccount::kLoginPort);
        NetworkSetBindAddress(rivozor::test::LoopbackAddressValue(0));
        // A server that ended up on another port is useless, as the page connects to kLoginPort.
        // The caller then gets null, and the server is destroyed on return.
        return port == CDlgNVRCameraAddAccount::kLoginPort ? std::move(server) : nullptr;
    }

    CDlgNVRCameraAddAccount& Sub() { return page->AccountPage(); }
    CListCtrlEx& List() { return Sub().List(); }
    // Dereferences the manager without a check, so it is for tests where the page has one.
    ServerMan::IServerManage& Manage() { return *Sub().ServerManager()->GetServerManage(); }
    bool Wait(const std::function<bool()>& done) { return Settle(done, 100); }
    // Logs in through the popup; the wait box is left to the test.
    void TypeIn(const std::wstring& account, const std::wstring& password, uint32_t server) {
        // Set up before OnAddToList, because the popup opens and is answered inside that call. The
        // lambda takes copies, so it does not depend on the lifetime of the arguments.
        WhenPopupOpens<CDlgAddCamWithAccount>([=](CDlgAddCamWithAccount& popup) {
            popup.AccountEdit().SetWindowText(account.c_str());
            popup.PasswordEdit().SetWindowText(password.c_str());
            popup.ServerBox().SetWindowText(IPToText(server).c_str());
            popup.OnOK();
        }, 200);
        Sub().OnAddToList();
    }
    // Logs in and waits until the box closed and the rows are there.
    void LogInAndList(const std::wstring& account, const std::wstring& password, uint32_t server, size_t accounts) {
        TypeIn(account, password, server);
        // The count is the total of listed accounts after this log-in, not the number added: a
        // second account needs 2. A failed ASSERT leaves this helper but not the calling test,
        // which goes on to its next line.
        ASSERT_TRUE(Wait([&] { return Sub().Accounts().size() == accounts && GetWaitingBox() == nullptr; }));
    }
    // Reads the rows from top to bottom, so comparing the result checks the order as well as the
    // texts.
    std::vector<std::wstring> Column(int column) {
        std::vector<std::wstring> texts;
        for (int row = 0; row < List().GetItemCount(); ++row) texts.push_back(List().GetItemText(row, column));
        return texts;
    }
    void SelectRow(int row) {
        // Clears the other rows as well, so an earlier selection cannot slip into the next add.
        // The mask limits the change to the selection bit.
        for (int r = 0; r < List().GetItemCount(); ++r) List().SetItemState(r, r == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    // Looks in the simulated NVR's own store, not in the page's list, and returns null while the
    // camera has not arrived there. That makes it usable as a Wait condition.
    const nvrsim::SimCamera* NvrCamera(const std::string& serial) {
        for (const auto& [id, camera] : state.cameras)
            if (camera.serial.c_str() == serial) return &camera;  // the NVR keeps the 20 bytes, zeros too
        return nullptr;
    }
    std::wstring Server(const std::wstring& account) { return account + L"@" + IPToText(address); }

    // The states are declared before the servers that refer to them, so they are destroyed after
    // them.
    dsim::State dstate;
    dsim::State dstate2;
    std::unique_ptr<dsim::DSimServer> dsim;
    std::unique_ptr<dsim::DSimServer> dsim2;
    pagetest::PageHolder<CDlgNVRCameraAdd> page;
};

TEST_P(AccountPage, LogsInToTheAccountListsItsCamerasAndAddsThemAsKindTwo) {
    ASSERT_NE(Sub().ServerManager(), nullptr);
    TypeIn(L"acct", L"pw", address);
    // Read without a Wait after TypeIn, so the checks up to the screenshot see the log-in still in
    // progress.
    const uint32_t server = Sub().CurrentServer();
    ASSERT_NE(server, 0u);
    const ServerMan::ServerLoginParam* login = Manage().GetLoginParam(server);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->host, IPToText(address));
    EXPECT_EQ(login->port, 3478);
    EXPECT_EQ(login->user, L"acct");
    EXPECT_EQ(login->password, L"pw");
    EXPECT_EQ(Manage().GetServerType(server), 4u);
    EXPECT_FALSE(Sub().IsWindowEnabled()) << "disabled while logging in";
    ASSERT_NE(GetWaitingBox(), nullptr);
    EXPECT_EQ(GetWaitingBox()->GetMessageText(), JoinLangWords({GetLangText(IDS_BEING), GetLangText(IDS_ADD), GetLangText(IDS_ACCOUNT_CAM)}));
    Shoot(*GetWaitingBox(), CDlgWaiting::IDD, "account-login");

    ASSERT_TRUE(Wait([&] { return GetWaitingBox() == nullptr; }));
    EXPECT_TRUE(Sub().IsWindowEnabled());
    // 5 is the state of a server that is logged in.
    EXPECT_EQ(Manage().GetServerState(server), 5u);
    // The rows are awaited separately, since the closing of the box does not by itself prove that
    // the camera list has arrived.
    ASSERT_TRUE(Wait([&] { return List().GetItemCount() == 3; }));
    EXPECT_TRUE(balloons.shown.empty()) << "connecting and logging in say nothing";
    // One account: sorted by name, code unit by code unit.
    EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"Cam A", L"Cam a", L"Cam b"}));
    EXPECT_EQ(Column(2), std::vector<std::wstring>(3, Server(L"acct")));
    EXPECT_EQ(Column(3)[0], Utf8ToWide(DeviceId(2)));
    // The colour of a row whose camera the NVR does not have yet; it turns to 0xC0C0C0 further
    // down, once the camera has been added.
    EXPECT_EQ(List().GetItemColor(0), 0x404080u);
    ASSERT_EQ(Sub().Accounts().size(), 1u);
    EXPECT_EQ(Sub().Accounts()[0].serverAddress, address);
    // The walk takes the cameras of the server's groups before those directly under it.
    EXPECT_EQ(Sub().ShownCameras().GetRecord(Sub().ShownCameras().KeyAt(0)).Name, "Cam A");
    // Its number comes from its device ID (digits 34, 12, 21, 30, 25, 4 in base 36), not from the
    // row number the directory server sent with it.
    EXPECT_EQ(Sub().ShownCameras().GetRecord(Sub().ShownCameras().KeyAt(0)).DeviceNumber, 2077024936u);
    Shoot(*page, CDlgNVRCameraAdd::IDD, "account-listed");

    // Cleared before each step, so that whatever is found afterwards was sent by that step.
    nvr.lastPayloads.clear();
    // 1 adds the selected rows and 2 adds all listed rows, whatever is selected.
    hub.SetCamAddNum(1);
    Drain();
    EXPECT_TRUE(nvr.lastPayloads.empty()) << "no row selected, nothing sent";


    page->SelectGroupInTree(2);
    hub.SetCamAddNum(2);
    // This condition watches the NVR's side. The Drain after it lets the replies reach the page,
    // whose colours and group names are checked next.
    ASSERT_TRUE(Wait([&] { return NvrCamera(DeviceId(1)) && NvrCamera(DeviceId(2)) && NvrCamera(DeviceId(3)); }));
    Drain();
    const nvrsim::SimCamera* added = NvrCamera(DeviceId(2));
    EXPECT_EQ(added->kind, 2);
    EXPECT_EQ(added->name, "Cam A");
    EXPECT_EQ(added->group, 2u);
    // The camera is stored with the address and port of the directory server, as the NVR is to
    // reach it through that server and the account.
    EXPECT_EQ(added->ip, address);
    EXPECT_EQ(added->port, 3478);
    EXPECT_EQ(added->server, address);
    EXPECT_EQ(added->account, "acct");
    // The bytes 70 77 hex split into the six-bit values 28, 7 and 28, which are c, H and c; one =
    // pads the group to four characters.
    EXPECT_EQ(added->accountPassword, "cHc=");  // Base64 of "pw"
    EXPECT_EQ(added->digest, (std::array<uint8_t, 16>{}));
    EXPECT_EQ(List().GetItemColor(0), 0xC0C0C0u);
    // Column 4 names the NVR group that holds the camera: lobby for group 2 and, after the move
    // below, root for group 1.
    EXPECT_EQ(List().GetItemText(0, 4), L"lobby");
    EXPECT_TRUE(balloons.shown.empty()) << "a successful add says nothing";
    Shoot(*page, CDlgNVRCameraAdd::IDD, "account-list");

    // The NVR has them now: in the same group nothing is sent, into another they move.
    nvr.lastPayloads.clear();
    hub.SetCamAddNum(2);
    Drain();
    EXPECT_TRUE(nvr.lastPayloads.empty());
    page->SelectGroupInTree(1);
    hub.SetCamAddNum(2);
    // The pointers are used unchecked because the earlier Wait already saw these cameras on the
    // NVR.
    ASSERT_TRUE(Wait([&] { return NvrCamera(DeviceId(1))->group == 1 && NvrCamera(DeviceId(3))->group == 1; }));
    Drain();
    // 19 is the command that adds a camera. Its absence shows that cameras the NVR already has are
    // moved by another command, not added a second time.
    EXPECT_EQ(nvr.lastPayloads.count(19), 0u);
    EXPECT_EQ(Column(4), std::vector<std::wstring>(3, L"root"));
}

// U+5F20 becomes the UTF-8 bytes E5 BC A0, the key SetUp stored in dstate.accounts, so the log-in
// itself already depends on the right conversion.
TEST_P(AccountPage, ACjkPasswordGoesToTheNvrAsBase64OfItsUtf8Bytes) {
    LogInAndList(L"\x5F20", L"\x5BC6\x7801", address, 1);
    ASSERT_EQ(List().GetItemCount(), 3);
    page->SelectGroupInTree(2);
    // Row 0 is "Cam A" after sorting, which is DeviceId(2) and not DeviceId(1).
    SelectRow(0);
    hub.SetCamAddNum(1);
    ASSERT_TRUE(Wait([&] { return NvrCamera(DeviceId(2)) != nullptr; }));
    EXPECT_EQ(NvrCamera(DeviceId(2))->account, "\xE5\xBC\xA0");
    EXPECT_EQ(NvrCamera(DeviceId(2))->accountPassword, Base64EncodeString("\xE5\xAF\x86\xE7\xA0\x81"));
    EXPECT_EQ(NvrCamera(DeviceId(1)), nullptr) << "only the selected row";
}

TEST_P(AccountPage, ANameLongerThanTheRequestHoldsIsCutOnACharacterBoundary) {
    // Bytes that are no UTF-8 come back as replacement characters of three bytes each.
    dstate.list67 = {{"A" + std::string(39, '\xFF'), DeviceId(5)}};
    LogInAndList(L"acct", L"pw", address, 1);
    ASSERT_EQ(List().GetItemCount(), 1);
    const std::string listed = WideToUtf8(List().GetItemText(0, 1));
    // Guards the test itself: a shorter name would fit whole, and the cut would go untested.
    ASSERT_GT(listed.size(), 60u);
    page->SelectGroupInTree(2);
    hub.SetCamAddNum(2);
    ASSERT_TRUE(Wait([&] { return NvrCamera(DeviceId(5)) != nullptr; }));
    // 58 is the one byte of "A" plus 19 replacement characters of 3 bytes. A twentieth would make
    // 61, so the cut falls before it instead of leaving part of a character.
    EXPECT_EQ(NvrCamera(DeviceId(5))->name, listed.substr(0, 58));
}

// Spoils the reply to the add command in two ways: a wrong reply code, then a payload cut to 2
// bytes.
TEST_P(AccountPage, AWrongOrUnreadableAddReplyIsDroppedWithoutAWord) {
    LogInAndList(L"acct", L"pw", address, 1);
    page->SelectGroupInTree(2);
    nvrsim::SimCommandKnob wrongCode, cut;
    wrongCode.replyCode = 99;
    cut.payloadBytes = 2;
    for (const nvrsim::SimCommandKnob& knob : {wrongCode, cut}) {
        nvr.knobs[19] = knob;
        nvr.lastPayloads.clear();
        const size_t before = balloons.shown.size();
        SelectRow(0);
        hub.SetCamAddNum(1);
        Drain();
        // Also holds in the second round, so the dropped reply did not make the page take the
        // camera as added; for a camera already in the chosen group it would send nothing.
        EXPECT_EQ(nvr.lastPayloads.count(19), 1u) << "sent";
        EXPECT_EQ(balloons.shown.size(), before);
    }
}

TEST_P(AccountPage, FailedLogInsSayWhyAndEnableThePage) {
    struct Case {
        std::wstring account, password;
        bool listening;
        std::wstring text;
    } cases[] = {
        {L"nobody", L"pw", true, GetLangText(IDS_NVRERR_NOACCOUNT)},
        {L"acct", L"wrong", true, GetLangText(IDS_NVRERR_PWDERR)},
        {L"acct", L"pw", false, FormatLangNum(IDS_NVRERR_ERRCODE, 7)},
    };
    for (const Case& c : cases) {
        // The server is not started again, so the case without a listener has to stay last in the
        // table.
        if (!c.listening) dsim.reset();
        const size_t before = balloons.shown.size();
        TypeIn(c.account, c.password, address);
        ASSERT_TRUE(Wait([&] { return GetWaitingBox() == nullptr; })) << WideToUtf8(c.text);
        ASSERT_GT(balloons.shown.size(), before);
        // Indexing with the earlier count picks the first balloon of this attempt, even if more
        // follow it.
        EXPECT_EQ(balloons.Texts()[before], c.text);
        EXPECT_TRUE(Sub().IsWindowEnabled());
        EXPECT_EQ(List().GetItemCount(), 0);
        // Stays at 1 through all three rounds, so each new attempt replaces the failed server
        // instead of adding to it.
        EXPECT_EQ(Manage().GetServerCount(), 1u) << "the server stays until the next log-in";
    }
}

TEST_P(AccountPage, CancelBeforeTheLogInRemovesTheServerAfterItKeepsIt) {
    // A silent server keeps the log-in pending, so that the cancel is sure to come before it
    // completes.
    dstate.silent = true;
    TypeIn(L"acct", L"pw", address);
    Advance(300);
    ASSERT_NE(GetWaitingBox(), nullptr);
    // State 3 is how a cancel reaches the page; it is noticed as time advances, not within this
    // call.
    SetWaitingState(3);
    Advance(200);
    EXPECT_EQ(GetWaitingBox(), nullptr);
    EXPECT_TRUE(Sub().IsWindowEnabled());
    EXPECT_EQ(Manage().GetServerCount(), 0u);

    dstate.silent = false;
    TypeIn(L"acct", L"pw", address);
    // Waits for the logged-in state rather than for the box to close, so that the cancel comes
    // after the log-in. The server is then kept.
    ASSERT_TRUE(Wait([&] { return Manage().GetServerState(Sub().CurrentServer()) == 5; }));
    SetWaitingState(3);
    Advance(200);
    EXPECT_EQ(GetWaitingBox(), nullptr);
    EXPECT_EQ(Manage().GetServerCount(), 1u);
}

TEST_P(AccountPage, ASerialUnderTwoAccountsIsOneRowAndComesBackUnderTheOther) {
    dstate2 = dstate;
    const uint32_t second = rivozor::test::LoopbackAddressValue(1);
    dsim2 = StartDsim(dstate2, second);
    ASSERT_NE(dsim2, nullptr);
    // Added after the copy, so that "Cam z" exists on the second server alone. The other three
    // serials are on both.
    dstate2.list67.push_back({"Cam z", DeviceId(4)});
    LogInAndList(L"acct", L"pw", address, 1);
    ASSERT_EQ(List().GetItemCount(), 3);
    // The same account name on another server is another account.
    LogInAndList(L"acct", L"pw", second, 2);
    EXPECT_EQ(Manage().GetServerCount(), 1u) << "each log-in replaces the server";
    // 3 rows from the first account plus "Cam z". The second account's three duplicates get no row
    // and are held back, which the count of HeldCameras confirms.
    ASSERT_EQ(List().GetItemCount(), 4);
    EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"Cam A", L"Cam a", L"Cam b", L"Cam z"}));
    EXPECT_EQ(Sub().HeldCameras().Count(), 3u);

    // Logging in again to a listed account is refused and leaves the manager alone.
    const uint32_t current = Sub().CurrentServer();
    // The popup is still answered, but the refusal comes before the manager is touched, so neither
    // the current server nor the wait box changes.
    TypeIn(L"acct", L"pw", address);
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_ADDCAM_ACCEXIST));
    EXPECT_EQ(Sub().CurrentServer(), current);
    EXPECT_EQ(GetWaitingBox(), nullptr);

    // Row 0 belongs to the first account, and the selected row decides which account is removed.
    SelectRow(0);
    Sub().OnRemoveAccount();
    // Three rows leave with the first account and the three held cameras take their place: 4 - 3 +
    // 3 = 4.
    ASSERT_EQ(List().GetItemCount(), 4);
    // The promoted cameras join their account's rows, sorted by name among them.
    EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"Cam A", L"Cam a", L"Cam b", L"Cam z"}));
    EXPECT_EQ(Column(2), std::vector<std::wstring>(4, L"acct@" + IPToText(second)));
    EXPECT_EQ(Sub().HeldCameras().Count(), 0u);
    ASSERT_EQ(Sub().Accounts().size(), 1u);
    EXPECT_EQ(Sub().Accounts()[0].serverAddress, second);
}

TEST_P(AccountPage, AReloadedListKeepsOneAccountEntrySoTheAccountCanComeBack) {
    LogInAndList(L"acct", L"pw", address, 1);
    // Makes the manager deliver the same cameras again without a new log-in, which must not add a
    // second entry to Accounts().
    ASSERT_TRUE(Manage().RefreshAllCameras(Sub().CurrentServer()));
    Advance(3000);
    Advance(3000);
    EXPECT_EQ(Sub().Accounts().size(), 1u);
    EXPECT_EQ(List().GetItemCount(), 3) << "a re-loaded list lists nothing twice";
    SelectRow(1);
    // Clicks the remove button through its command message, so the message map is tested as well
    // as the handler that other tests call directly.
    Sub().SendMessage(WM_COMMAND, MAKEWPARAM(1291, BN_CLICKED), 0);
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_TRUE(Sub().Accounts().empty());
    // Works only if the removal left no entry behind; a leftover one would have this log-in
    // refused as already listed.
    LogInAndList(L"acct", L"pw", address, 1);
    EXPECT_EQ(List().GetItemCount(), 3);
    Sub().OnRemoveAccount();  // nothing selected
    EXPECT_EQ(List().GetItemCount(), 3);
}

TEST_P(AccountPage, RemovingWithNoAccountSaysSoAndEnteringThePageAgainEmptiesIt) {
    Sub().OnRemoveAccount();
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_ADDCAM_NOACC));
    LogInAndList(L"acct", L"pw", address, 1);
    hub.SetCamAddPage(CDlgNVRCameraAdd::kSubPageReset);
    Drain();
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_TRUE(Sub().Accounts().empty());
    EXPECT_EQ(Sub().ShownCameras().Count(), 0u);
    // Entering the page again clears what the page holds, not the manager's connection. The next
    // log-in replaces that server.
    EXPECT_EQ(Manage().GetServerCount(), 1u) << "the last server stays logged in";
}

TEST_P(AccountPage, AVerificationRequestIsAnsweredAtOnce) {
    dstate.verification = true;
    dstate.verifyValue = 77;
    LogInAndList(L"acct", L"pw", address, 1);
    EXPECT_EQ(List().GetItemCount(), 3);
    // Set in the directory server's state, so the check rests on what the server received and not
    // on what the page believes it sent.
    EXPECT_TRUE(dstate.answerChecked);
}

// States the simulated directory server cannot bring about, on a scripted manager.
class AccountPageScripted : public pagetest::PageFixture {
protected:
    // The flag must be set before the base SetUp reads it, and the factory before page.Create,
    // because a page gets its manager when it is created. The factory hands out a member of this
    // fixture, which keeps ownership.
    void SetUp() override {
        logInAtSetUp = false;
        PageFixture::SetUp();
        CDlgNVRCameraAddAccount::SetServerManFactory([this] { return &scripted; });
        page.Create();
    }
    void TearDown() override {
        CloseWaitingBox();
        page.Drop();
        // The factory captures this fixture, so it is cleared before the fixture goes; a page
        // created later would otherwise call into a dead object.
        CDlgNVRCameraAddAccount::SetServerManFactory(nullptr);
        PageFixture::TearDown();
    }

    accounttest::ScriptedServerMan scripted;
    pagetest::PageHolder<CDlgNVRCameraAdd> page;
};

// Calls LogIn directly, without the popup. Nothing connects, and the server states come from Play.
TEST_F(AccountPageScripted, TheServerIsAddedByAddressAsADirectoryServerAndResolvingStatesWaitOn) {
    CDlgNVRCameraAddAccount& sub = page->AccountPage();
    ASSERT_TRUE(sub.LogIn({L"acct", L"pw", 0x7F000009}));
    ASSERT_EQ(scripted.manage.added.size(), 1u);
    const accounttest::AddedServer& added = scripted.manage.added[0];
    // 0x7F000009 is read with the high byte first: 7F is 127, then 0, 0 and 9.
    EXPECT_EQ(added.param.host, L"127.0.0.9");
    EXPECT_EQ(added.param.port, 3478);
    EXPECT_EQ(added.param.user, L"acct");
    EXPECT_EQ(added.param.password, L"pw");
    EXPECT_EQ(added.type, 4u);
    EXPECT_EQ(added.flags, 4u);
    EXPECT_EQ(scripted.manage.removed, std::vector<uint32_t>{0}) << "every earlier server goes first";
    // The cast gives the address of the sink base, which can differ from that of the dialog itself
    // under multiple inheritance.
    EXPECT_EQ(scripted.manage.sink, static_cast<ServerMan::IServerManageSink*>(&sub));

    // These two states are steps on the way, so the box stays open and the page disabled, with no
    // balloon.
    for (uint32_t state : {1u, 0xFF01u}) {
        scripted.manage.Play(state);
        Advance(300);
        EXPECT_NE(GetWaitingBox(), nullptr) << state;
        EXPECT_FALSE(sub.IsWindowEnabled());
    }
    EXPECT_TRUE(balloons.shown.empty());
    scripted.manage.Play(0xFF02);
    // An end state without a text of its own is shown as a decimal number: 0xFF02 is 255 * 256 + 2
    // = 65282. The balloon is there at once, while the box needs time to advance before it closes.
    EXPECT_EQ(balloons.Last(), FormatLangNum(IDS_NVRERR_ERRCODE, 65282));
    Advance(300);
    EXPECT_EQ(GetWaitingBox(), nullptr);
    EXPECT_TRUE(sub.IsWindowEnabled());
}

TEST_F(AccountPageScripted, WithoutAServerManagerTheLogInFails) {
    CDlgNVRCameraAddAccount::SetServerManFactory([] { return nullptr; });
    // A second page is needed because the fixture's own was created with the scripted manager, and
    // changing the factory does not affect it.
    auto bare = std::make_unique<CDlgNVRCameraAdd>();
    ASSERT_TRUE(bare->Create(CDlgNVRCameraAdd::IDD, &page.frame));
    EXPECT_FALSE(bare->AccountPage().LogIn({L"acct", L"pw", 0x7F000009}));
    EXPECT_EQ(balloons.Last(), FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(1002)));
    EXPECT_EQ(GetWaitingBox(), nullptr);
    // The window is destroyed while its C++ object still exists, before the unique_ptr frees it.
    bare->DestroyWindow();
}

// Runs each AccountPage test once per language, with the language in the test's name. The scripted
// tests are plain TEST_F and run once.
INSTANTIATE_TEST_SUITE_P(Languages, AccountPage, testing::ValuesIn(pagetest::kBothLanguages),
                         [](const auto& info) { return std::string(pagetest::LanguageSuffix(info.param)); });

}  // namespace
