/*
 * Builds and takes down the process-wide state a shell test runs in, and supplies the simulated
 * NVR it talks to. StartShell comes first; StartNvr then serves the fixture's NVR over the
 * network, and ListedNvr adds it by driving the add-by-address popup. Rest waits on both the
 * server and the hub's unanswered requests, and TearDown calls it while the server still exists.
 */
#include "ShellFixture.h"

#include "CDlgAddNVR.h"

#include "IPv4Text.h"
#include "SimNvrRest.h"
#include "platform/net/LocalAddresses.h"

namespace shelltest {

TestApp& App()
{
    static TestApp app;
    return app;
}

void ShellTest::StartShell(int language, bool lab)
{
    language_ = language;
    lab_ = lab;
    // The search a window may start sees this test's loopback address only.
    if (!lab)
        platform::SetLocalIPv4AddressSource([] { return std::vector<uint32_t>{rivozor::test::LoopbackAddressValue(0)}; });
    App().SetCommandLine(L"-l" + std::to_wstring(language));
    ProcessInit();
    vudo::SetBalloonHost(&balloons);
    vudo::SetMessageBoxHost(&messages);
    if (!lab)
        NetworkSetBindAddress(NvrAddress());
}

// Undoes StartShell and resets the hub fields, since the hub's state would otherwise carry over
// into the next test. The NVRs are let go before Rest, and the server is destroyed only after the
// windows and pages are gone.
void ShellTest::TearDown()
{
    hub.Stop();
    hub.SetActiveNVR(nullptr, 0, false);
    hub.NVRAbility = {};
    hub.ActivePage = 0;  // as back at the list: the next main window shows its home page
    hub.UpdateInProgress = false;
    if (CNVRCmdIntra* held = hub.GetUnicastNVR())
        hub.AdoptUnicast(held, 0);
    Rest();
    CMainWndMgr::Release();
    DestroyTabPages();
    server.reset();
    NetworkSetBindAddress(0);
    ProcessFini();
    vudo::SetBalloonHost(nullptr);
    vudo::SetMessageBoxHost(nullptr);
    App().m_pMainWnd = nullptr;
    platform::SetLocalIPv4AddressSource(nullptr);
}

uint16_t ShellTest::StartNvr()
{
    state.adminPassword = "admin";
    server = std::make_unique<nvrsim::SimNvrServer>(nvr);
    // Port 0 lets the system pick a free TCP port; UDP must then get the same number.
    const uint16_t port = server->StartTcp(0);
    EXPECT_NE(port, 0);
    EXPECT_EQ(server->StartUdp(port), port);
    return port;
}

CNVRCmdIntra* ShellTest::ListedNvr()
{
    const uint16_t port = StartNvr();
    CDlgAddNVR add(nullptr);
    EXPECT_TRUE(add.Create(CDlgAddNVR::IDD, nullptr));
    add.ShowWindow(SW_SHOW);
    add.AddressEdit().SetWindowText(NvrAddressText().c_str());
    add.PortEdit().SetWindowText(std::to_wstring(port).c_str());
    add.PasswordEdit().SetWindowText(L"admin");
    uidrive::Click(add.ConnectButton().GetSafeHwnd());
    EXPECT_TRUE(Wait([&] { return !add.IsWindowVisible(); }));
    const auto list = hub.GetNVRList();
    return list.empty() ? nullptr : list.front();
}

void ShellTest::Rest()
{
    // The server pointer is null in a test that never called StartNvr.
    rivozor::test::RestWatch watch = nvrsim::RestWatchOf(server.get(), NvrAddress());
    watch.pending = [this] {
        std::vector<std::pair<uint16_t, uint16_t>> pending;
        for (const CNVRCmdIntra* intra : hub.GetNVRList())
            for (const auto& request : intra->GetPendingRequests())
                pending.push_back(request);
        return pending;
    };
    rivozor::test::Rest(watch);
}

std::wstring ShellTest::NvrAddressText() const { return IPToText(NvrAddress()); }

void ShellTest::Shot(HWND window, const std::string& name) const
{
    EXPECT_TRUE(uidrive::SavePng(window, std::string(RIVOZOR_SHOT_DIR) + "/" + name + "-" + Suffix() + ".png")) << name;
}

}  // namespace shelltest
