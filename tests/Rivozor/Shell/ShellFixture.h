#pragma once
// The shell's windows against a simulated NVR on this test's 127.x address: the process set-up
// of the program (in the language a test asks for), the hub, a recording balloon and message
// box, and pictures of the windows beside the test binary.

#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "IBalloonHost.h"
#include "IMessageBoxHost.h"
#include "MainWndMgr.h"
#include "ProcessSetup.h"
#include "SimNvr.h"
#include "SimNvrServer.h"
#include "TabPages.h"
#include "UserInput.h"
#include "loopback.h"
#include "platform/net/Network.h"
#include "ui/CWinApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace shelltest {

inline constexpr unsigned kWait = 5000;

// The application object of the tests: its command line chooses the language.
class TestApp : public CWinApp {};
TestApp& App();

class RecordingBalloons : public vudo::IBalloonHost {
public:
    // A balloon with one text shows it in the title's place.
    void ShowGlobalBalloon(const vudo::BalloonContent& content) override
    {
        texts.push_back(content.text.empty() ? content.title : content.text);
    }
    void HideGlobalBalloon() override {}
    std::vector<std::wstring> texts;
};

// Answers every question with the answer a test set.
class AnsweringMessageBox : public vudo::IMessageBoxHost {
public:
    int ShowTextMessage(HWND, const std::wstring& text, int) override { return Answer(text); }
    int ShowMessageBox(HWND, const std::wstring& text, const std::wstring&, int) override { return Answer(text); }
    int answer = IDCANCEL;
    std::vector<std::wstring> asked;

private:
    int Answer(const std::wstring& text)
    {
        asked.push_back(text);
        return answer;
    }
};

class ShellTest : public ::testing::Test {
protected:
    // language: 1033 or 2052. In the lab the search sees the lab's interfaces; elsewhere this
    // test's loopback address alone.
    void StartShell(int language = 1033, bool lab = false);
    void SetUp() override { StartShell(); }
    void TearDown() override;

    // nvrsim on this test's address, TCP and UDP on one port; the port.
    uint16_t StartNvr();
    // nvrsim started and added by address as a user adds it in the add-by-address popup, with its
    // password: the hub's first NVR, null when it was not listed.
    CNVRCmdIntra* ListedNvr();
    uint32_t NvrAddress() const { return rivozor::test::LoopbackAddressValue(0); }
    std::wstring NvrAddressText() const;
    std::string Suffix() const { return language_ == 2052 ? "zh" : "en"; }
    // <name>-<en|zh>.png beside the test binary.
    void Shot(HWND window, const std::string& name) const;
    bool Wait(const std::function<bool()>& done, unsigned ms = kWait) { return uidrive::WaitUntil(done, ms); }
    // Lets whatever is on its way between the windows and nvrsim arrive and be handled, with what
    // it set off; fails the test, naming what did not come, when nothing moves for a while.
    void Rest();

    CNVRCommand& hub = CNVRCommand::Instance();
    nvrsim::SimNvrState state;
    nvrsim::SimNvr nvr{state};
    std::unique_ptr<nvrsim::SimNvrServer> server;
    RecordingBalloons balloons;
    AnsweringMessageBox messages;

private:
    int language_ = 1033;
    bool lab_ = false;
};

}  // namespace shelltest
