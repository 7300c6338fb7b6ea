// Adding an NVR by address, against nvrsim over TCP on this test's 127.x address.
#include "CDlgAddNVR.h"
#include "FocusRound.h"
#include "LangText.h"
#include "ShellFixture.h"
#include "textkeys/LangKeys.h"

#include <algorithm>

namespace shelltest {
namespace {

class AddNVRTest : public ShellTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { StartShell(GetParam()); }
    // A popup of its own window (not modal), as the "+" button opens it.
    std::unique_ptr<CDlgAddNVR> Open()
    {
        auto popup = std::make_unique<CDlgAddNVR>(nullptr);
        EXPECT_TRUE(popup->Create(CDlgAddNVR::IDD, nullptr));
        popup->ShowWindow(SW_SHOW);
        return popup;
    }
    void Fill(CDlgAddNVR& popup, const std::wstring& address, const std::wstring& port, const std::wstring& password)
    {
        for (auto [edit, text] : {std::pair{&popup.AddressEdit(), address}, std::pair{&popup.PortEdit(), port},
                                  std::pair{&popup.PasswordEdit(), password}}) {
            edit->SetWindowText(L"");
            uidrive::Type(edit->GetSafeHwnd(), text);
        }
    }
    void Connect(CDlgAddNVR& popup) { uidrive::Click(popup.ConnectButton().GetSafeHwnd()); }
    std::wstring LastBalloon() const { return balloons.texts.empty() ? L"" : balloons.texts.back(); }
    size_t Listed(uint32_t address) const
    {
        const auto list = CNVRCommand::Instance().GetNVRList();
        return static_cast<size_t>(std::count_if(list.begin(), list.end(), [&](CNVRCmdIntra* n) { return n->GetIP() == address; }));
    }
    // The attempt ended: the popup took input again.
    bool Idle(const CDlgAddNVR& popup) const { return !popup.InputLocked() && popup.Attempt() == nullptr; }
    // Adds the NVR as a user would and waits for the popup to close; true when it did.
    bool AddSuccessfully(uint16_t port)
    {
        auto popup = Open();
        Fill(*popup, NvrAddressText(), std::to_wstring(port), L"admin");
        Connect(*popup);
        return Wait([&] { return !popup->IsWindowVisible(); });
    }
};

TEST_P(AddNVRTest, OpensIdleWithThePortDefault)
{
    auto popup = Open();
    EXPECT_EQ(popup->PortEdit().GetWindowText(), L"9800");
    EXPECT_FALSE(popup->InputLocked());
    EXPECT_EQ(::GetFocus(), popup->AddressEdit().GetSafeHwnd());
    Shot(popup->GetSafeHwnd(), "187-idle");
}

TEST_P(AddNVRTest, PortsOutsideOneTo65535AreRefusedBeforeAnythingIsSent)
{
    const struct {
        const wchar_t* port;
        uint16_t value;
    } cases[] = {{L"0", 0},     {L"65536", 0}, {L"70000", 0}, {L"80a", 0}, {L"", 0},
                 {L"+80", 0},   {L" 80", 0},   {L"65535", 65535}, {L"1", 1}, {L"9800", 9800}};
    for (const auto& c : cases)
        EXPECT_EQ(CDlgAddNVR::ParsePort(c.port), c.value) << c.port;

    auto popup = Open();
    for (const wchar_t* port : {L"0", L"65536", L"70000", L"abc", L""}) {
        Fill(*popup, L"127.0.0.9", port, L"admin");
        Connect(*popup);
        EXPECT_EQ(LastBalloon(), GetLangText(IDS_PORT_INVALID)) << port;
        EXPECT_EQ(hub.GetUnicastNVR(), nullptr) << port;
    }
    for (const wchar_t* address : {L"127.0.0", L"300.1.1.1", L"nvr.local", L""}) {
        Fill(*popup, address, L"9800", L"admin");
        Connect(*popup);
        EXPECT_EQ(LastBalloon(), GetLangText(IDS_IP_INVALID)) << address;
    }
}

TEST_P(AddNVRTest, AddsTheNVROnceAlsoWhenAlreadyListed)
{
    const uint16_t port = StartNvr();
    state.system.name = "front gate";
    ASSERT_TRUE(AddSuccessfully(port));
    EXPECT_EQ(Listed(NvrAddress()), 1u);
    EXPECT_EQ(hub.GetUnicastNVR(), nullptr);
    CNVRCmdIntra* listed = hub.GetNVRList().front();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(listed->GetRecord()->Name)), "front gate");
    EXPECT_EQ(listed->GetType(), 1);

    // The same NVR again: the popup closes with OK, the hub keeps one.
    ASSERT_TRUE(AddSuccessfully(port));
    EXPECT_EQ(Listed(NvrAddress()), 1u);
    EXPECT_EQ(hub.GetUnicastNVR(), nullptr);
}

TEST_P(AddNVRTest, RefusedConnectionAndWrongPasswordLeaveItIdleForTheNextTry)
{
    auto popup = Open();
    // Nothing listens there.
    Fill(*popup, NvrAddressText(), L"9", L"admin");
    Connect(*popup);
    ASSERT_TRUE(Wait([&] { return Idle(*popup); }, 20000));
    EXPECT_EQ(popup->StatusLine().GetText(), GetLangText(IDS_CONNNVR_FAILED));
    Shot(popup->GetSafeHwnd(), "187-failed");

    const uint16_t port = StartNvr();
    Fill(*popup, NvrAddressText(), std::to_wstring(port), L"wrong");
    Connect(*popup);
    ASSERT_TRUE(Wait([&] { return Idle(*popup); }));
    EXPECT_EQ(popup->StatusLine().GetText(), FormatLangNum(IDS_NVRAUTHPWD_FALIED, 5));
    EXPECT_EQ(LastBalloon(), FormatLangNum(IDS_LOGIN_AUTHERR, 5));
    EXPECT_EQ(hub.GetUnicastNVR(), nullptr);

    Fill(*popup, NvrAddressText(), std::to_wstring(port), L"admin");
    Connect(*popup);
    EXPECT_TRUE(Wait([&] { return !popup->IsWindowVisible(); }));
    EXPECT_EQ(Listed(NvrAddress()), 1u);
}

// The system-information answer cut short, or the NVR dropping the connection while the login
// runs: the attempt fails, the popup takes input again and the next attempt works.
TEST_P(AddNVRTest, FailuresAfterTheConnectionEndTheAttempt)
{
    const uint16_t port = StartNvr();
    auto popup = Open();
    nvr.faults.truncateCode = 51;
    Fill(*popup, NvrAddressText(), std::to_wstring(port), L"admin");
    Connect(*popup);
    ASSERT_TRUE(Wait([&] { return Idle(*popup); }));
    EXPECT_EQ(popup->StatusLine().GetText(), GetLangText(IDS_RESPOND_FORMAT_ERROR));
    EXPECT_EQ(hub.GetUnicastNVR(), nullptr);
    nvr.faults = {};

    nvr.faults.noAnswer = true;
    Connect(*popup);
    ASSERT_TRUE(Wait([&] { return popup->StatusLine().GetText() == GetLangText(IDS_NVRAUTHPWD); }));
    server->DropLinks();
    ASSERT_TRUE(Wait([&] { return Idle(*popup); }, 40000));
    EXPECT_EQ(hub.GetUnicastNVR(), nullptr);
    nvr.faults = {};

    Connect(*popup);
    EXPECT_TRUE(Wait([&] { return !popup->IsWindowVisible(); }));
    EXPECT_EQ(Listed(NvrAddress()), 1u);
}

// Closed while the attempt runs (the NVR does not answer the login yet) and opened again: the
// popup shows the attempt's texts, locked, and follows it to its end.
TEST_P(AddNVRTest, ReopenedWhileConnectingFollowsTheAttempt)
{
    const uint16_t port = StartNvr();
    nvr.faults.noAnswer = true;
    auto first = Open();
    Fill(*first, NvrAddressText(), std::to_wstring(port), L"admin");
    Connect(*first);
    EXPECT_TRUE(first->InputLocked());
    EXPECT_EQ(first->StatusLine().GetText(), FormatLangText(IDS_NVRCONNING, NvrAddressText()));
    ASSERT_TRUE(Wait([&] { return first->StatusLine().GetText() == GetLangText(IDS_NVRAUTHPWD); }));
    first->DestroyWindow();
    first.reset();

    auto second = Open();
    EXPECT_EQ(second->AddressEdit().GetWindowText(), NvrAddressText());
    EXPECT_EQ(second->PortEdit().GetWindowText(), std::to_wstring(port));
    EXPECT_EQ(second->PasswordEdit().GetWindowText(), L"admin");
    EXPECT_EQ(second->StatusLine().GetText(), GetLangText(IDS_NVRAUTHPWD));
    EXPECT_TRUE(second->InputLocked());
    Shot(second->GetSafeHwnd(), "187-connecting");

    // The NVR drops the connection: the reopened popup sees the attempt fail, and the next
    // attempt works.
    nvr.faults = {};
    server->DropLinks();
    ASSERT_TRUE(Wait([&] { return Idle(*second); }, 40000));
    EXPECT_EQ(hub.GetUnicastNVR(), nullptr);
    Connect(*second);
    EXPECT_TRUE(Wait([&] { return !second->IsWindowVisible(); }));
    EXPECT_EQ(Listed(NvrAddress()), 1u);
}

// Tab through the edits reaches the connect button, which shows that it has the focus.
TEST_P(AddNVRTest, TabShowsTheFocusOnTheConnectButton)
{
    auto popup = Open();
    const auto stops = uidrive::FocusCueRound(8, [&](HWND) { Shot(popup->GetSafeHwnd(), "187-focus"); });
    ASSERT_EQ(stops.size(), 2u);  // connect, then round to the caption's close button
    EXPECT_EQ(stops[0].control, popup->ConnectButton().GetSafeHwnd());
    for (const uidrive::FocusStop& stop : stops)
        EXPECT_TRUE(stop.shows_focus) << ::GetDlgCtrlID(stop.control);
}

INSTANTIATE_TEST_SUITE_P(Languages, AddNVRTest, ::testing::Values(1033, 2052),
                         [](const auto& info) { return info.param == 2052 ? std::string("zh") : std::string("en"); });

}  // namespace
}  // namespace shelltest
