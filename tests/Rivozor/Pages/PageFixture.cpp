/*
 * Runs a configuration page test against an NVR simulated in the same process, from start-up to
 * clean-up. SetUp starts the language, the recording hosts and the network, then the server, the
 * log-in and the filling of the lists, and TearDown undoes this. Logging in is driven by events:
 * AddAndLogIn starts a connection and waits in Settle while the two sink methods carry it on and
 * leave the outcome in authResult_. The hub and the camera model are shared instances that outlast
 * the fixture, so ResetHub empties them between tests.
 */
#include "PageFixture.h"

#include "ApplySelectionReply.h"
#include "CDlgMessageBox.h"
#include "CExBalloonTipW.h"
#include "CNVRCameraList.h"
#include "CameraCodecs.h"
#include "FixedFieldFormat.h"
#include "IdListRequest.h"
#include "LangText.h"
#include "SimNvrRest.h"
#include "TLib/AppPaths.h"
#include "TLib/CodePages.h"
#include "WindowShot.h"
#include "framework_startup.h"
#include "loopback.h"
#include "platform/net/LocalAddresses.h"
#include "platform/net/Network.h"
#include "platform/windows/event_loop.h"
#include "textkeys/LangKeys.h"
#include "ui/CWnd.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace pagetest {

namespace {

// The faces the program chooses for its languages.
std::wstring FaceOfLanguage(int language_id)
{
    // The low ten bits are the primary language, so the regional variants of a language share one
    // face: 2052 (0x804) gives 4 and Times New Roman, 1033 (0x409) gives 9 and falls to Calibri.
    switch (language_id & 0x3FF) {
    case 4: return L"Times New Roman";
    case 17:
    case 18: return L"Arial Unicode MS";
    default: return L"Calibri";
    }
}

// The selection page's four requests and its handling of their replies, for the fixture's
// activation only (a page under test never sees this sink).
class SelectionFiller : public CNVRCommandSink {
public:
    // Joins the hub before sending, so that no reply can come ahead of the sink. Each slot of
    // pending_ holds a transaction id until its reply is whole. An id of 0 means the request was
    // not sent, which sent_ has to remember because Done reads a zero slot as finished.
    SelectionFiller(CNVRCommand& hub, CNVRCameraList& model, CNVRCmdIntra* intra)
        : hub_(hub), model_(model), intra_(intra)
    {
        hub_.Advise<CNVRCommandSink>(this);
        const EmptyRequest empty;
        const GetCameraListRequest cameras{3};
        const IdListRequest all{0, nullptr};
        pending_ = {intra->SendCmd(5, &empty, AUTO), intra->SendCmd(7, &cameras, AUTO),
                    intra->SendCmd(80, &all, AUTO), intra->SendCmd(50, &empty, AUTO)};
        sent_ = std::none_of(pending_.begin(), pending_.end(), [](uint16_t id) { return id == 0; });
    }
    ~SelectionFiller() { hub_.Unadvise<CNVRCommandSink>(this); }

    bool Done() const
    {
        return failed_ || std::all_of(pending_.begin(), pending_.end(), [](uint16_t id) { return id == 0; });
    }
    bool Succeeded() const { return sent_ && !failed_ && Done(); }

    void OnCommandReply() override
    {
        const NVRLastReply reply = hub_.LastReply;
        // Id 0 is turned away here because the search below would match it with a slot already
        // finished.
        if (reply.Connection != static_cast<CNVRCmdBase*>(intra_) || reply.TransactionID == 0)
            return;
        const auto pending = std::find(pending_.begin(), pending_.end(), reply.TransactionID);
        if (pending == pending_.end())
            return;
        if (ApplySelectionReply(hub_, model_, fill_).Status != SelectionReply::Applied) {
            failed_ = true;
            return;
        }
        // A reply in three segments keeps its slot through the first two and frees it on the one
        // whose index equals the total.
        if (reply.SegmentIndex == reply.SegmentTotal)
            *pending = 0;
    }

private:
    CNVRCommand& hub_;
    CNVRCameraList& model_;
    CNVRCmdIntra* intra_;
    SelectionFill fill_;
    std::array<uint16_t, 4> pending_{};
    bool sent_ = false;
    bool failed_ = false;
};

}  // namespace

const char* LanguageSuffix(Language language) { return language == Language::Chinese ? "zh" : "en"; }

PageFixture::PageFixture() : hub(CNVRCommand::Instance()), model(CNVRCameraList::Instance()) {}

PageFixture::~PageFixture() = default;

void PageFixture::SetUp()
{
    UseLanguage(Language::English);
    vudo::SetMessageBoxHost(&messages);
    vudo::SetBalloonHost(&balloons);

    NetworkInit();
    network_ = true;
    hub.Advise<CNVRIntraConnectNVRSink>(this);
    hub.Advise<CNVRIntraAuthPasswordSink>(this);
    if (!serveInProcess)
        return;

    address = rivozor::test::LoopbackAddressValue(0);
    NetworkSetBindAddress(address);
    const uint32_t own = address;
    platform::SetLocalIPv4AddressSource([own] { return std::vector<uint32_t>{own}; });
    server = std::make_unique<nvrsim::SimNvrServer>(nvr);
    // Port 0 lets the system pick a free TCP port. UDP must then get the same number, so a port
    // already taken on UDP fails the set-up here.
    port = server->StartTcp(0);
    ASSERT_NE(port, 0);
    ASSERT_EQ(server->StartUdp(port), port);

    if (!logInAtSetUp)
        return;
    active = AddAndLogIn(address, port, state.adminPassword);
    ASSERT_NE(active, nullptr) << "the simulated NVR did not take the log-in";
    ASSERT_TRUE(Activate(active)) << "the NVR's lists did not arrive";
}

// GoogleTest runs this even when SetUp stopped at a failed assertion, so network_ and framework_
// tell what was started. The sinks leave first, so stopping the hub cannot call back into them;
// the server goes once the hub has stopped, and queued events are dispatched before the network
// ends.
void PageFixture::TearDown()
{
    hub.Unadvise<CNVRIntraConnectNVRSink>(this);
    hub.Unadvise<CNVRIntraAuthPasswordSink>(this);
    ResetHub();
    server.reset();
    if (network_) {
        platform::ProcessEvents(0);
        platform::SetLocalIPv4AddressSource({});
        NetworkSetBindAddress(0);
        NetworkFini();
        network_ = false;
    }
    // Both hosts are members of the fixture, so the framework must let go of them before they are
    // destroyed.
    vudo::SetBalloonHost(nullptr);
    vudo::SetMessageBoxHost(nullptr);
    if (framework_) {
        vudo::reset_framework();
        framework_ = false;
    }
}

void PageFixture::ResetHub()
{
    // The hub outlives the test: what one test left must not be seen by the next.
    hub.Stop();
    hub.ActiveNVR = nullptr;
    hub.AccessMode = 0;
    hub.ActivePage = 0;
    hub.CamAddPage = 0;
    hub.CamAddNum = 0;
    hub.LastReply = {};
    hub.NVRAbility = {};
    hub.UpdateInProgress = false;
    model.ClearTree();
    model.ClearAccountRights();
    active = nullptr;
}

void PageFixture::UseLanguage(Language language)
{
    if (framework_)
        vudo::reset_framework();
    const std::wstring folder = RIVOZOR_PAGE_PROGRAM_DIR;
    const int id = static_cast<int>(language);
    const vudo::started_languages loaded = vudo::start_framework(folder, id, 1033, &FaceOfLanguage);
    framework_ = true;
    language_ = language;
    ASSERT_EQ(loaded.current, id) << "the language files beside the test program did not load";
    // The model names its root when it is made, which in a program comes after the language
    // was chosen; here the model outlives the switch.
    model.RenameGroup(0, WideToUtf8(GetLangText(IDS_ROOT_GROUP)));
}

rivozor::test::RestWatch PageFixture::Watch()
{
    rivozor::test::RestWatch watch = nvrsim::RestWatchOf(server.get(), address);
    watch.peerPort = port;
    // The NVR is looked up at each call, so the watch follows a change of the active one; `active`
    // serves while the hub has none.
    watch.pending = [this] {
        const CNVRCmdIntra* waiting = hub.ActiveNVR != nullptr ? hub.ActiveNVR : active;
        return waiting != nullptr ? waiting->GetPendingRequests() : std::vector<std::pair<uint16_t, uint16_t>>{};
    };
    watch.patienceMs = patienceMs;
    return watch;
}

// Works in rounds of up to 100 ms. With advance_ms at 500, three rounds that end undone move the
// virtual clock on by 1500 ms. The longest wait is measured on the steady clock, so these steps do
// not use it up. Giving up still returns what done() says at that moment.
bool PageFixture::Settle(const std::function<bool()>& done, uint64_t advance_ms)
{
    const rivozor::test::RestWatch watch = Watch();
    rivozor::test::Standstill standstill(watch);
    const auto start = std::chrono::steady_clock::now();
    while (!platform::ProcessEventsUntil(done, 100)) {
        if (standstill.Reached(rivozor::test::LookAtTraffic(watch)) ||
            std::chrono::steady_clock::now() - start > rivozor::test::kLongestWait)
            return done();
        if (advance_ms > 0)
            clock.Advance(advance_ms);
    }
    return true;
}

void PageFixture::Advance(uint64_t ms)
{
    clock.Advance(ms);
    Drain();
}

void PageFixture::Drain()
{
    rivozor::test::Rest(Watch());
}

// authResult_ is -1 while the outcome is open and 0 on success, so a wait that runs out ends in
// null just as a refusal does. The password is set aside first because OnIntraConnectNVR sends it
// once the connection stands.
CNVRCmdIntra* PageFixture::AddAndLogIn(uint32_t ipv4, uint16_t tcp_port, const std::string& password)
{
    password_ = password;
    authResult_ = -1;
    CNVRCmdIntra* intra = hub.ConnectByAddress(ipv4, tcp_port);
    if (intra == nullptr)
        return nullptr;
    loggingIn_ = intra;
    Settle([&] { return authResult_ >= 0; }, 500);
    loggingIn_ = nullptr;
    if (authResult_ != 0 || hub.AdoptUnicast(intra, 1) != 1)
        return nullptr;
    // Kept in the NVR's password slot, as the add-by-address popup keeps it.
    intra->SetPassword(password);
    return intra;
}

// loggingIn_ stays null here, so OnIntraConnectNVR passes over this connection and sends no
// password; the wait reads the connection's state instead.
CNVRCmdIntra* PageFixture::AddWithoutLogIn(uint32_t ipv4, uint16_t tcp_port)
{
    CNVRCmdIntra* intra = hub.ConnectByAddress(ipv4, tcp_port);
    if (intra == nullptr || !Settle([&] { return intra->GetState() == 1; }, 500))
        return nullptr;
    return hub.AdoptUnicast(intra, 1) == 1 ? intra : nullptr;
}

// Success only sends the log-in and leaves authResult_ at -1 for OnIntraAuthPassword to fill. A
// failed connection is stored as 100 plus its code, so result 2 becomes 102, while a log-in that
// could not be sent gives 3.
void PageFixture::OnIntraConnectNVR(int result, CNVRCmdIntra* intra)
{
    if (intra != loggingIn_ || intra == nullptr)
        return;
    if (result != 0 || !intra->Login(password_))
        authResult_ = result != 0 ? 100 + result : 3;
}

void PageFixture::OnIntraAuthPassword(int result, CNVRCmdIntra* intra)
{
    if (intra == loggingIn_ && intra != nullptr)
        authResult_ = result;
}

// Settle also ends on a failed reply or a standstill, so the answer comes from Succeeded. The
// filler must live through the wait to receive the replies; its destructor takes it off the hub on
// return.
bool PageFixture::Activate(CNVRCmdIntra* intra)
{
    hub.SetActiveNVR(intra, 1, true);
    active = intra;
    model.ClearTree();
    SelectionFiller filler(hub, model, intra);
    Settle([&] { return filler.Done(); });
    return filler.Succeeded();
}

std::string PageFixture::Shoot(CWnd& window, int module_id, const std::string& state_name)
{
    const std::string path = GetAppFolderA() + "/" + std::to_string(module_id) + "-" +
                             state_name + "-" + LanguageSuffix(language_) + ".png";
    const WindowShot shot(window.GetSafeHwnd());
    if (!shot.SavePng(path)) {
        ADD_FAILURE() << "could not write " << path;
        return {};
    }
    return path;
}

std::string PageFixture::ShootMessage(const MessageRecord& record, const std::string& state_name)
{
    CDlgMessageBox box(record.text, record.title, record.flags, nullptr);
    if (!box.Create(CDlgMessageBox::IDD, nullptr)) {
        ADD_FAILURE() << "no message box for " << state_name;
        return {};
    }
    const std::string path = Shoot(box, CDlgMessageBox::IDD, state_name);
    box.DestroyWindow();
    return path;
}

std::string PageFixture::ShootBalloon(const vudo::BalloonContent& content, int module_id,
                                      const std::string& state_name)
{
    CExBalloonTipW& balloon = GetGlobalBalloon();
    balloon.ShowGlobalBalloon(content);
    const std::string path = Shoot(balloon, module_id, state_name);
    ReleaseGlobalBalloon();
    return path;
}

// The callbacks hold `this`, so the walk must not outlive the fixture. They read the records anew
// at each call: balloons give title and text, message boxes their text alone.
PressWalk PageFixture::Walk()
{
    PressWatch watch;
    watch.nvr = &nvr;
    watch.balloons = [this] { return balloons.Texts(); };
    watch.messages = [this] {
        std::vector<std::wstring> texts;
        for (const MessageRecord& record : messages.shown)
            texts.push_back(record.text);
        return texts;
    };
    watch.settle = [this] { Drain(); };
    return PressWalk(std::move(watch));
}

}  // namespace pagetest
