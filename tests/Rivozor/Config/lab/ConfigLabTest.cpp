// Runs inside scripts/netlab (one link, three peer addresses): the configuration pages against
// simulated NVRs (nvrsim --lab) that the client's own search finds. The client's waits run on
// the fixture's virtual clock; the NVRs answer in real time.
#include "CDlgNVRConfig.h"
#include "CDlgUpdateNVR.h"
#include "CNVRCmdIntra.h"
#include "LabSim.h"
#include "LangText.h"
#include "NVRPasswordPrompt.h"
#include "PageFixture.h"
#include "TLib/Crc32.h"
#include "TempFolder.h"
#include "textkeys/LangKeys.h"
#include "platform/windows/event_loop.h"
#include "ui/file_dialogs.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

using labtest::Ip;
using labtest::LabSim;

constexpr const char* kPassword = "admin";

std::vector<uint8_t> MakeImage(size_t size, const std::string& version)
{
    std::vector<uint8_t> image(size);
    for (size_t i = 20; i < size; ++i)
        image[i] = static_cast<uint8_t>(i * 5 + 1);
    const uint32_t magic = 0x78646B43;
    for (int i = 0; i < 4; ++i)
        image[i] = static_cast<uint8_t>(magic >> (8 * i));
    std::copy(version.begin(), version.end(), image.begin() + 12);
    uint32_t crc = 0;
    Crc32(crc, image.data() + 8, static_cast<uint32_t>(size - 8));
    for (int i = 0; i < 4; ++i)
        image[4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    return image;
}

// The page fixture with the client searching the lab instead of serving nvrsim in process.
class ConfigLab : public pagetest::PageFixture {
protected:
    void SetUp() override
    {
        if (std::getenv("RIVOZOR_LAB_PEER_NS") == nullptr)
            GTEST_SKIP() << "runs only inside scripts/netlab";
        peers = labtest::Words("RIVOZOR_LAB_PEER_ADDRS");
        ASSERT_GE(peers.size(), 3u) << "needs scripts/netlab run --peers 3";
        logInAtSetUp = false;
        serveInProcess = false;
        PageFixture::SetUp();
        SetFileDialogAnswerer([this](const FileDialogQuestion&) -> std::optional<std::wstring> { return folder.wide(); });
    }
    void TearDown() override
    {
        if (std::getenv("RIVOZOR_LAB_PEER_NS") == nullptr)
            return;
        if (window && IsValidWindow(window.get()))
            window->DestroyWindow();
        window.reset();
        SetFileDialogAnswerer({});
        SetNVRPasswordPrompt({});
        PageFixture::TearDown();
    }

    // Starts the client's search and waits until it lists every NVR of these addresses.
    std::map<std::string, CNVRCmdIntra*> Find(const std::vector<std::string>& addresses)
    {
        hub.Start();
        std::map<std::string, CNVRCmdIntra*> found;
        const auto all = [&] {
            for (CNVRCmdIntra* intra : hub.GetNVRList())
                for (const std::string& address : addresses)
                    if (intra->GetIP() == Ip(address))
                        found[address] = intra;
            return found.size() == addresses.size();
        };
        // The NVRs answer in real time: the search's own wait of 5 s stands still meanwhile.
        platform::ProcessEventsUntil(all, 5000);
        return found;
    }
    // Logs in and reads the NVR's system information, as choosing it does.
    bool LogInAndRead(CNVRCmdIntra* intra)
    {
        if (!Settle([&] { return intra->GetState() == 1; }, 500) || !intra->Login(kPassword) ||
            !Settle([&] { return intra->IsLoggedIn(); }, 500))
            return false;
        intra->SetPassword(kPassword);
        return Activate(intra);
    }
    // Runs the event loop and the virtual clock, a second at a time, until done (at most 200
    // virtual seconds; the NVRs answer within a few real milliseconds of each step).
    bool RunUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 200 && !done(); ++i) {
            if (platform::ProcessEventsUntil(done, 30))
                break;
            Advance(1000);
        }
        return done();
    }
    std::wstring RowText(CNVRCmdIntra* intra, int column)
    {
        HTREEITEM row = window->RowOf(intra);
        return row != nullptr ? window->Tree().GetItemText(row, column) : L"(no row)";
    }
    CDlgUpdateNVR& OpenWindow(const std::vector<uint8_t>& image)
    {
        folder.write("vudo.nvr.image", std::string(image.begin(), image.end()));
        window = std::make_unique<CDlgUpdateNVR>(nullptr);
        EXPECT_TRUE(window->Create(CDlgUpdateNVR::IDD, nullptr));
        window->ShowWindow(SW_SHOW);
        window->SendMessage(WM_COMMAND, MAKEWPARAM(1108, BN_CLICKED), 0);
        return *window;
    }

    std::vector<std::string> peers;
    vudo::test::TempFolder folder;
    std::unique_ptr<CDlgUpdateNVR> window;
};

TEST_F(ConfigLab, ThreeNvrsUpdatedAtOnceEachEndInTheirOwnState)
{
    LabSim sim({peers[0] + ",restart=on,version=V1.0", peers[1] + ",block=256,resend=2",
                peers[2] + ",block=256,silentafter=1"});
    ASSERT_TRUE(sim.Ready());
    auto nvrs = Find({peers[0], peers[1], peers[2]});
    ASSERT_EQ(nvrs.size(), 3u);
    for (auto& [address, intra] : nvrs)
        ASSERT_TRUE(LogInAndRead(intra)) << address;
    CNVRCmdIntra* clean = nvrs[peers[0]];
    CNVRCmdIntra* resend = nvrs[peers[1]];
    CNVRCmdIntra* stall = nvrs[peers[2]];
    EXPECT_EQ(clean->GetDeviceCode().substr(0, 4), "V1.0");

    OpenWindow(MakeImage(1000, "V2.0"));
    window->SendMessage(WM_COMMAND, MAKEWPARAM(1432, BN_CLICKED), 0);
    window->SendMessage(WM_COMMAND, MAKEWPARAM(1429, BN_CLICKED), 0);
    EXPECT_TRUE(window->IsBusy());
    ASSERT_TRUE(RunUntil([&] { return !window->IsBusy(); }));
    EXPECT_EQ(RowText(resend, 2), GetLangText(IDS_UPDATE_UPDATEFINISH));
    EXPECT_EQ(RowText(stall, 2), GetLangText(IDS_UPDATE_EXCEPT));
    // The clean one restarted with the new image and logged in again by itself.
    ASSERT_TRUE(RunUntil([&] { return RowText(clean, 2) == GetLangText(IDS_NVR_RELOGIN); }));
    EXPECT_EQ(RowText(clean, 1), L"V2.0");
    Shoot(*window, CDlgUpdateNVR::IDD, "lab");
}

TEST_F(ConfigLab, AnNvrLeavingMidUpdateLosesItsRow)
{
    LabSim sim({peers[0] + ",block=256,silentafter=0", peers[1], peers[2]});
    ASSERT_TRUE(sim.Ready());
    auto nvrs = Find({peers[0]});
    ASSERT_EQ(nvrs.size(), 1u);
    CNVRCmdIntra* leaving = nvrs[peers[0]];
    ASSERT_TRUE(LogInAndRead(leaving));
    OpenWindow(MakeImage(1000, "V2.0"));
    window->Tree().GetTreeCtrl().SetCheck(window->RowOf(leaving), TRUE);
    window->SendMessage(WM_COMMAND, MAKEWPARAM(1429, BN_CLICKED), 0);
    ASSERT_TRUE(window->IsBusy());
    // The NVR goes off the network: the client drops it once its wait has passed.
    sim.Command("silent " + peers[0] + " on");
    sim.Command("drop " + peers[0]);
    ASSERT_TRUE(RunUntil([&] { return window->RowOf(leaving) == nullptr; }));
    EXPECT_FALSE(window->IsBusy());
}

TEST_F(ConfigLab, TickingAnNvrNotLoggedInAsksItsPasswordAndCancelLeavesItClear)
{
    LabSim sim({peers[0], peers[1], peers[2]});
    ASSERT_TRUE(sim.Ready());
    auto nvrs = Find({peers[0], peers[1]});
    ASSERT_EQ(nvrs.size(), 2u);
    CNVRCmdIntra* known = nvrs[peers[0]];
    CNVRCmdIntra* locked = nvrs[peers[1]];
    ASSERT_TRUE(LogInAndRead(known));
    ASSERT_FALSE(locked->IsLoggedIn());
    std::vector<CNVRCmdIntra*> asked;
    SetNVRPasswordPrompt([&](CNVRCmdIntra* intra, bool) {
        asked.push_back(intra);
        return false;
    });
    OpenWindow(MakeImage(1000, "V2.0"));
    window->SendMessage(WM_COMMAND, MAKEWPARAM(1432, BN_CLICKED), 0);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), locked), 1);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), known), 0);
    EXPECT_FALSE(window->Tree().GetTreeCtrl().GetCheck(window->RowOf(locked)));
    EXPECT_TRUE(window->Tree().GetTreeCtrl().GetCheck(window->RowOf(known)));
}

TEST_F(ConfigLab, AFoundNvrWithoutItsOwnConnectionIsOfferedTheNetworkPage)
{
    LabSim sim({peers[0] + ",tcp=refuse,udp=off", peers[1], peers[2]});
    ASSERT_TRUE(sim.Ready());
    auto nvrs = Find({peers[0]});
    ASSERT_EQ(nvrs.size(), 1u);
    CNVRCmdIntra* unreachable = nvrs[peers[0]];
    Advance(10000);
    ASSERT_NE(unreachable->GetState(), 1);
    ASSERT_EQ(unreachable->GetType(), 0);
    hub.SetActiveNVR(unreachable, 1, true);
    messages.answers = {IDOK};
    CDlgNVRConfig host;
    ASSERT_TRUE(host.Create(CDlgNVRConfig::IDD, nullptr));
    ASSERT_TRUE(Settle([&] { return hub.ActivePage == 15; }));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, GetLangText(IDS_REMARK_SETNETWORK));
    EXPECT_EQ(messages.shown[0].title, GetLangText(IDS_REMARK));
    host.DestroyWindow();
}

}  // namespace
