// The shared page fixture itself: what every page test relies on being true before it starts.
#include "CNVRCameraList.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "PageFixture.h"
#include "FixedFieldFormat.h"
#include "platform/net/Network.h"
#include "textkeys/LangKeys.h"
#include "ui/CWnd.h"
#include "vudo/IMessageBoxHost.h"

#include <gtest/gtest-spi.h>

#include <filesystem>
#include <vector>

namespace {

using pagetest::PageFixture;

// Exercises the fixture's own members directly: the hub and its active NVR, the message box
// recorder, the photographs, and the wait that ends when traffic has settled. Most tests start
// from the login that the fixture's set-up made, while the last one turns that login off and tries
// its own. The waiting is proved from both sides: a late reply must be waited for, and a message
// nobody reads must end in a reported failure.
TEST_F(PageFixture, TheSimulatedNvrIsTheActiveNvrLoggedInWithItsListsInTheModel)
{
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(hub.ActiveNVR, active);
    EXPECT_EQ(hub.AccessMode, 1);
    EXPECT_TRUE(active->IsLoggedIn());
    EXPECT_EQ(active->GetIP(), address);
    EXPECT_EQ(hub.NVRAbility.SerialNumber, state.system.serial);
    EXPECT_EQ(hub.NVRAbility.MediaPort, state.system.mediaPort);
    for (const auto& [id, camera] : state.cameras)
        EXPECT_EQ(model.GetCameraById(id).ulCameraIDFromNVR, id) << camera.name;
}

TEST_F(PageFixture, MessageBoxesAreRecordedAndAnsweredInTurn)
{
    messages.answers = {IDOK};
    vudo::IMessageBoxHost* box = vudo::GetMessageBoxHost();
    ASSERT_EQ(box, &messages);
    EXPECT_EQ(box->ShowMessageBox(nullptr, L"first", L"title", 1), IDOK);
    // Nothing queued: a question is declined, a report acknowledged.
    EXPECT_EQ(box->ShowMessageBox(nullptr, L"second", L"title", 1), IDCANCEL);
    EXPECT_EQ(box->ShowTextMessage(nullptr, L"third", 0), IDOK);
    // Both kinds of box land in the one list in call order, so the text message counts as the
    // third entry.
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[1].text, L"second");
}

TEST_F(PageFixture, LanguagesSwitchAndPhotographsLandBesideTheBinary)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        UseLanguage(language);
        const std::wstring text = GetLangText(IDS_QUERY_ERROR);
        EXPECT_FALSE(text.empty());
        CWnd window;
        ASSERT_TRUE(window.CreateEx(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, {0, 0, 40, 30}, nullptr, 0));
        const std::string path = Shoot(window, 0, "fixture");
        window.DestroyWindow();
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_NE(path.find(std::string("0-fixture-") + pagetest::LanguageSuffix(language) + ".png"),
                  std::string::npos);
    }
}

TEST_F(PageFixture, DrainWaitsForTheReplyOfAnNvrThatAnswersLate)
{
    server->replyDelayMs = 150;
    const EmptyRequest empty;
    const uint16_t sent = active->SendCmd(50, &empty, AUTO);
    // SendCmd gives 0 on failure and otherwise the transaction number, which the reply must carry
    // back below.
    ASSERT_NE(sent, 0);
    Drain();
    EXPECT_TRUE(active->GetPendingRequests().empty());
    EXPECT_EQ(hub.LastReply.TransactionID, sent);
    EXPECT_EQ(hub.LastReply.ReplyCommandID, 51);
}

// Whatever is sent stays on its way until the other end has handled it, so a wait that returns
// has seen every request a press sent arrive.
TEST_F(PageFixture, DrainFailsNamingAMessageThatTheOtherEndNeverHandles)
{
    // Serves as sink for the listener and for the talking connection, so one object sees both ends
    // come up.
    struct Deaf : INetAcceptorSink, INetConnectionSink {
        int OnAccept(INetConnection* connection) override
        {
            taken.push_back(connection);  // no sink: it reads nothing
            return 0;
        }
        int OnConnect(int result, INetConnection*) override
        {
            connected = result == 0;
            return 0;
        }
        int OnClose(int, INetConnection*) override { return 0; }
        int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
        int OnReserved(void*) override { return 0; }
        std::vector<INetConnection*> taken;
        bool connected = false;
    } deaf;
    INetAcceptor* listener = CreateTcpMediaAcceptor(&deaf);
    ASSERT_NE(listener, nullptr);
    const uint16_t deafPort = listener->Listen(0, 0);
    INetConnection* talker = CreateTcpCon(&deaf);
    ASSERT_EQ(talker->Connect(address, deafPort, NET_MODE_TCP, 0), 0);
    // The accept and the connect result arrive as separate callbacks, so both are awaited before
    // the byte is sent.
    ASSERT_TRUE(Settle([&] { return deaf.connected && !deaf.taken.empty(); }));
    const uint8_t byte = 1;
    ASSERT_EQ(talker->Send(&byte, 1), 0);

    patienceMs = 300;
    // The macro passes only if Drain raises exactly one non-fatal failure holding this text; the
    // single unread byte gives the count of 1.
    EXPECT_NONFATAL_FAILURE(Drain(), "1 message(s) from");
    // The accepted connections were only stored by the sink, so the test destroys them itself,
    // while the sink they report to still exists.
    for (INetConnection* connection : deaf.taken)
        NetworkDestroyConnection(connection);
    NetworkDestroyConnection(talker);
    NetworkDestroyAcceptor(listener);
}

class PageFixtureWithoutNvr : public PageFixture {
protected:
    void SetUp() override
    {
        // Must be set before the base set-up runs, which is where the login would take place.
        logInAtSetUp = false;
        PageFixture::SetUp();
    }
};

TEST_F(PageFixtureWithoutNvr, AWrongPasswordLogsNothingIn)
{
    EXPECT_EQ(hub.ActiveNVR, nullptr);
    // Address and port are the simulated NVR's own, so only the password can make the login fail.
    EXPECT_EQ(AddAndLogIn(address, port, "wrong"), nullptr);
    EXPECT_EQ(hub.ActiveNVR, nullptr);
}

}  // namespace
