#pragma once

// What every configuration page test stands on: the simulated NVR served in this process on
// the test's own 127.x address, the program's hub with a real endpoint logged in to it over
// TCP as its active NVR, the camera model filled from the NVR's lists as the selection page
// fills it, the skin and language of the program (English or Simplified Chinese), message
// boxes and balloons recorded and answered, the virtual clock, and photographs of windows
// left beside the test binary.
//
// A test changes `state` (or `nvr`) in its own SetUp before calling PageFixture::SetUp, or
// sets `logInAtSetUp` to false to start with no NVR, or `serveInProcess` to false to reach
// NVRs elsewhere (the network lab) through the machine's own interfaces.
#include "ClickTable.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "NVRCommandSinks.h"
#include "RecordingHosts.h"
#include "SimNvr.h"
#include "SimNvrServer.h"
#include "platform/time/clock.h"
#include "traffic_wait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CNVRCameraList;
class CWnd;

namespace pagetest {

enum class Language : int { English = 1033, Chinese = 2052 };
inline constexpr Language kBothLanguages[] = {Language::English, Language::Chinese};

// "en" or "zh".
const char* LanguageSuffix(Language language);

class PageFixture : public testing::Test, public CNVRIntraConnectNVRSink, public CNVRIntraAuthPasswordSink {
protected:
    PageFixture();
    ~PageFixture() override;

    void SetUp() override;
    void TearDown() override;

    // Loads the program's skin and this language; windows made before keep their texts, so
    // make the page after switching.
    void UseLanguage(Language language);
    Language CurrentLanguage() const { return language_; }

    // Runs the event loop until done, false when nothing moved between the client and this
    // process's servers for patienceMs first; advance_ms > 0 moves the virtual clock on between
    // rounds of 100 ms, for waits measured on it (a connection race).
    bool Settle(const std::function<bool()>& done, uint64_t advance_ms = 0);
    // Moves the virtual clock on (window timers and network timers fire in order) and lets
    // the replies that this caused arrive.
    void Advance(uint64_t ms);
    // Waits until whatever is on its way has arrived and been handled, with all it set off:
    // every message between the client and this process's servers handed to its receiver, no
    // packet of the test NVR held back for its reply delay, the events posted meanwhile
    // dispatched. So a press that sent nothing is known to have sent nothing. When nothing
    // moved for patienceMs it fails the test, naming what did not come.
    void Drain();
    uint32_t patienceMs = 10000;

    // Adds the NVR at this address and port by address, logs in with the password and lists
    // it, as the add-by-address popup does; null when the log-in failed.
    CNVRCmdIntra* AddAndLogIn(uint32_t ipv4, uint16_t port, const std::string& password);
    // Adds the NVR at this address and port by address and lists it connected but not logged
    // in; null when it could not connect or be listed.
    CNVRCmdIntra* AddWithoutLogIn(uint32_t ipv4, uint16_t port);
    // Makes the NVR the hub's active one in access mode 1 and fills the camera model and the
    // hub's system information from its four lists, as the selection page does; false when a
    // list did not arrive whole.
    bool Activate(CNVRCmdIntra* intra);

    // Saves what the window shows as <module id>-<state>-<en|zh>.png beside the test binary;
    // the path, or empty when it could not be written (a test failure).
    std::string Shoot(CWnd& window, int module_id, const std::string& state);
    // What the user would have seen of a recorded box or balloon: the program's own message box
    // (module 167) or balloon, shown with what the recorded one said, saved as Shoot saves a
    // window (a balloon under the module id of the page that showed it), then closed.
    std::string ShootMessage(const MessageRecord& record, const std::string& state);
    std::string ShootBalloon(const vudo::BalloonContent& content, int module_id, const std::string& state);

    // A walk of press rows over this fixture's NVR, balloons and message boxes.
    PressWalk Walk();

    // nvrsim, and the address it listens on (TCP and UDP on one port, as an NVR does).
    nvrsim::SimNvrState state = nvrsim::SimNvrState::Sample();
    nvrsim::SimNvr nvr{state};
    std::unique_ptr<nvrsim::SimNvrServer> server;
    uint32_t address = 0;
    uint16_t port = 0;

    CNVRCommand& hub;
    CNVRCameraList& model;
    CNVRCmdIntra* active = nullptr;
    bool logInAtSetUp = true;
    bool serveInProcess = true;

    platform::VirtualClock clock{1000};
    RecordingMessageBox messages;
    RecordingBalloon balloons;

private:
    void OnIntraConnectNVR(int result, CNVRCmdIntra* intra) override;
    void OnIntraAuthPassword(int result, CNVRCmdIntra* intra) override;
    void ResetHub();
    // What Settle and Drain watch: the test NVR and the active NVR's requests.
    rivozor::test::RestWatch Watch();

    Language language_ = Language::English;
    bool framework_ = false;
    bool network_ = false;
    CNVRCmdIntra* loggingIn_ = nullptr;
    std::string password_;
    int authResult_ = -1;
};

}  // namespace pagetest
