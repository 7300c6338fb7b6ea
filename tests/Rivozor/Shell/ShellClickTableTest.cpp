// The shell's add-by-address popup worked by pointer presses at each control's place: what
// each press checks, sends and shows.
#include "CDlgAddNVR.h"
#include "ClickTable.h"
#include "LangText.h"
#include "ShellFixture.h"
#include "textkeys/LangKeys.h"

#include <chrono>

namespace shelltest {
namespace {

using pagetest::PressRow;

class ShellClickTable : public ShellTest {
protected:
    pagetest::PressWalk Walk()
    {
        pagetest::PressWatch watch;
        watch.nvr = &nvr;
        watch.balloons = [this] { return balloons.texts; };
        watch.messages = [this] { return messages.asked; };
        watch.settle = [] { uidrive::WaitUntil([] { return false; }, 200); };
        return pagetest::PressWalk(std::move(watch));
    }
};

TEST_F(ShellClickTable, AddByAddressPopup)
{
    const auto started = std::chrono::steady_clock::now();
    const uint16_t port = StartNvr();
    auto popup = std::make_unique<CDlgAddNVR>(nullptr);
    ASSERT_TRUE(popup->Create(CDlgAddNVR::IDD, nullptr));
    popup->ShowWindow(SW_SHOW);
    CDlgAddNVR& p = *popup;
    auto fill = [&p](std::wstring address, std::wstring port_text, std::wstring password) {
        return [&p, address, port_text, password] {
            pagetest::Retype(p.AddressEdit().GetSafeHwnd(), address);
            pagetest::Retype(p.PortEdit().GetSafeHwnd(), port_text);
            pagetest::Retype(p.PasswordEdit().GetSafeHwnd(), password);
        };
    };
    auto connect = [&p] { return p.ConnectButton().GetSafeHwnd(); };
    auto listed = [this] {
        for (CNVRCmdIntra* n : hub.GetNVRList())
            if (n->GetIP() == NvrAddress())
                return true;
        return false;
    };
    const std::vector<PressRow> table = {
        {.control = "connect, port 0", .window = connect, .before = fill(NvrAddressText(), L"0", L"admin"),
         .balloon = GetLangText(IDS_PORT_INVALID), .after = [&] { return !listed(); }},
        {.control = "connect, address out of range", .window = connect, .before = fill(L"300.1.1.1", L"9800", L"admin"),
         .balloon = GetLangText(IDS_IP_INVALID), .after = [&] { return !listed(); }},
        {.control = "connect", .window = connect, .before = fill(NvrAddressText(), std::to_wstring(port), L"admin"),
         .request = pagetest::kAnyRequests,
         .after = [&] { return Wait([&] { return !p.IsWindowVisible(); }) && listed(); }},
    };
    pagetest::PressWalk walk = Walk();
    walk.Run(table);

    // A second popup closed with its close button.
    auto second = std::make_unique<CDlgAddNVR>(nullptr);
    ASSERT_TRUE(second->Create(CDlgAddNVR::IDD, nullptr));
    second->ShowWindow(SW_SHOW);
    CDlgAddNVR& s = *second;
    constexpr int kClose = 1105;
    walk.Run({{.control = "close", .window = [&s] { return s.GetDlgItem(kClose)->GetSafeHwnd(); },
               .after = [&s] { return !s.IsWindowVisible(); }}});
    RecordProperty("rows", static_cast<int>(table.size() + 1));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

}  // namespace
}  // namespace shelltest
