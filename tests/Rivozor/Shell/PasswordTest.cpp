// The password popup of a listed NVR, against nvrsim on 127.x.
#include "CDlgNVRPassword.h"
#include "CfgErrorText.h"
#include "FocusRound.h"
#include "LangText.h"
#include "OutsideNames.h"
#include "ShellFixture.h"
#include "platform/text/codepage.h"
#include "platform/time/clock.h"
#include "textkeys/LangKeys.h"

namespace shelltest {
namespace {

// Drives a real password popup by typing and clicking as a user would, and checks what it shows
// while a simulated NVR accepts, refuses or stays silent. Each test runs once per language, lists
// an NVR, opens a popup on it with Open and usually submits with LogIn. Settings on the simulator
// steer its answers. Results arrive later, so tests poll with Wait, or use Rest before checking
// that nothing has changed. Balloon counts are taken before the event under test, so an earlier
// balloon cannot pass for the expected one.
class PasswordTest : public ShellTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { StartShell(GetParam()); }
    std::unique_ptr<CDlgNVRPassword> Open(CNVRCmdIntra* intra, bool deviceCode)
    {
        auto popup = std::make_unique<CDlgNVRPassword>(intra, deviceCode, nullptr);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function that
        // returns the popup cannot do.
        EXPECT_TRUE(popup->Create(CDlgNVRPassword::IDD, nullptr));
        popup->ShowWindow(SW_SHOW);
        return popup;
    }
    void LogIn(CDlgNVRPassword& popup, const std::wstring& password)
    {
        // Emptied first because a refused password stays in the edit: typing "admin" after "wrong"
        // would otherwise add to the old text.
        popup.PasswordEdit().SetWindowText(L"");
        uidrive::Type(popup.PasswordEdit().GetSafeHwnd(), password);
        uidrive::Click(popup.OkButton().GetSafeHwnd());
    }
    CRect OkPlace(CDlgNVRPassword& popup)
    {
        CRect place;
        popup.OkButton().GetWindowRect(&place);
        return place;
    }
    // Every control shown lies inside the popup, and none covers another.
    static void ExpectAllInside(CDlgNVRPassword& popup)
    {
        constexpr int kControls[] = {1105, 1203, 1204, 1202, 1201, 1206, 1205, 1319, IDOK, IDCANCEL};
        CRect whole;
        popup.GetWindowRect(&whole);
        std::vector<std::pair<int, CRect>> shown;
        for (int id : kControls) {
            CWnd* control = popup.GetDlgItem(id);
            // A hidden control must still exist. A missing one ends this helper, but not the test
            // that called it.
            ASSERT_NE(control, nullptr) << id;
            if (!control->IsWindowVisible())
                continue;
            CRect place;
            control->GetWindowRect(&place);
            RECT common{};
            // Both rectangles are in screen coordinates. The common part equals the control's own
            // only if the control lies wholly inside: one spanning 250 to 320 in a popup that ends
            // at 300 gives 250 to 300, and fails.
            EXPECT_TRUE(::IntersectRect(&common, &place, &whole) && place == common) << "control " << id << " cut off";
            // Comparing with the controls already seen covers each pair once. Controls that merely
            // touch pass, as their intersection is empty.
            for (const auto& [other, otherPlace] : shown)
                EXPECT_FALSE(::IntersectRect(&common, &place, &otherPlace)) << "controls " << other << " and " << id << " overlap";
            shown.emplace_back(id, place);
        }
    }
};

TEST_P(PasswordTest, WrongPasswordKeepsTheDialogTheRightOneClosesIt)
{
    CNVRCmdIntra* intra = ListedNvr();
    ASSERT_NE(intra, nullptr);
    auto popup = Open(intra, false);
    const size_t before = balloons.texts.size();
    LogIn(*popup, L"wrong");
    ASSERT_TRUE(Wait([&] { return balloons.texts.size() > before; }));
    EXPECT_EQ(balloons.texts.back(), FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(1004)));
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(popup->PasswordEdit().GetWindowText(), L"wrong");

    LogIn(*popup, L"admin");
    EXPECT_TRUE(Wait([&] { return !popup->IsWindowVisible(); }));
}

TEST_P(PasswordTest, VerificationCodeShownAndButtonsMovedOnce)
{
    CNVRCmdIntra* intra = ListedNvr();
    ASSERT_NE(intra, nullptr);
    auto popup = Open(intra, false);
    EXPECT_FALSE(popup->CodeEdit().IsWindowVisible());
    ExpectAllInside(*popup);
    Shot(popup->GetSafeHwnd(), "155-open");
    // The base for both position checks below: a second move by 20 would put the button at 40
    // below it.
    const CRect before = OkPlace(*popup);
    const HWND forgot = popup->GetDlgItem(1319)->GetSafeHwnd();
    uidrive::Click(forgot);
    ASSERT_TRUE(Wait([&] { return popup->CodeEdit().IsWindowVisible(); }));
    EXPECT_EQ(popup->CodeEdit().GetWindowText(), L"VC000001");
    EXPECT_EQ(OkPlace(*popup).top, before.top + 20);
    ExpectAllInside(*popup);
    Shot(popup->GetSafeHwnd(), "155-code");

    uidrive::Click(forgot);
    // The edit is already visible by now, so only the new code shows that the second answer has
    // arrived.
    ASSERT_TRUE(Wait([&] { return popup->CodeEdit().GetWindowText() == L"VC000002"; }));
    EXPECT_EQ(OkPlace(*popup).top, before.top + 20) << "moved once only";
    EXPECT_LE(popup->CodeEdit().GetWindowText().size(), 8u);
}

// The code is the NVR's text, shown only to be read out: drawn by the rule for outside names,
// codes that would pass for others apart. The table's names that fit the code's eight bytes.
TEST_P(PasswordTest, AVerificationCodeIsDrawnByTheRule)
{
    CNVRCmdIntra* intra = ListedNvr();
    ASSERT_NE(intra, nullptr);
    auto popup = Open(intra, false);
    const HWND forgot = popup->GetDlgItem(1319)->GetSafeHwnd();
    size_t shown = 0;
    for (const pagetest::OutsideName& row : pagetest::kOutsideNames) {
        if (row.name.size() > 8)
            continue;
        SCOPED_TRACE(row.name);
        state.verificationCode = row.name;
        uidrive::Click(forgot);
        EXPECT_TRUE(Wait([&] { return popup->CodeEdit().GetWindowText() == row.drawn; }))
            << platform::EncodeCodePage(CP_UTF8, popup->CodeEdit().GetWindowText());
        ++shown;
    }
    // Keeps the test from passing on nothing, should the table come to hold mostly names too long
    // for the code.
    EXPECT_GE(shown, 8u);
}

TEST_P(PasswordTest, DeviceCodeStepClosesOnlyAfterTheSystemInformation)
{
    CNVRCmdIntra* intra = ListedNvr();
    ASSERT_NE(intra, nullptr);
    // Emptied so that a code found later can only have come from this popup's work.
    intra->SetDeviceCode("");
    auto popup = Open(intra, true);
    // Logged in, but the system information cannot be read: the popup stays.
    nvr.faults.truncateCode = 51;
    LogIn(*popup, L"admin");
    ASSERT_TRUE(Wait([&] { return intra->IsLoggedIn(); }));
    Rest();
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_TRUE(intra->GetDeviceCode().empty());
    nvr.faults = {};
    LogIn(*popup, L"admin");
    ASSERT_TRUE(Wait([&] { return !popup->IsWindowVisible(); }));
    // The length is given because the code keeps its zero padding: 8 characters and 7 zero bytes
    // make 15. Built from the literal alone, the string would stop at the first zero and hold 8.
    EXPECT_EQ(intra->GetDeviceCode(), std::string("DC123456\0\0\0\0\0\0\0", 15));
}

// The connection closes while the login waits for its answer: the popup shows the failure.
TEST_P(PasswordTest, ConnectionClosedDuringTheLoginIsAFailure)
{
    CNVRCmdIntra* intra = ListedNvr();
    ASSERT_NE(intra, nullptr);
    auto popup = Open(intra, false);
    nvr.faults.noAnswer = true;
    LogIn(*popup, L"admin");
    Rest();
    // Counted after the Rest, so only a balloon that follows the dropped connection ends the wait.
    const size_t before = balloons.texts.size();
    server->DropLinks();
    ASSERT_TRUE(Wait([&] { return balloons.texts.size() > before; }));
    // The same text as for a wrong password; the balloon does not tell the two failures apart.
    EXPECT_EQ(balloons.texts.back(), FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(1004)));
}

// The NVR never answers a step of the login: when the endpoint gives the step up, the popup says
// so at its OK button and stays, and OK tries again.
TEST_P(PasswordTest, UnansweredLoginIsToldWhenGivenUpAndCanBeTriedAgain)
{
    platform::VirtualClock clock{1000};
    CNVRCmdIntra* intra = ListedNvr();
    ASSERT_NE(intra, nullptr);
    const struct {
        const char* name;
        uint16_t silentRequest;
    } cases[] = {{"no challenge", 1}, {"no login result", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = Open(intra, false);
        nvr.knobs[c.silentRequest].unanswered = true;
        const size_t before = balloons.texts.size();
        LogIn(*popup, L"admin");
        // The clock may move only once the silent step itself is pending. In the second case
        // request 1 is still answered, so an open transaction alone would be too early a sign.
        ASSERT_TRUE(Wait([&] { return intra->GetLoginTransaction() != 0 && nvr.requests.back() == c.silentRequest; }));
        // One unit short of 180000 nothing may be told; the last unit, added below, must bring the
        // balloon. Together they pin the limit exactly.
        clock.Advance(179999);
        Rest();
        EXPECT_EQ(balloons.texts.size(), before);
        clock.Advance(1);
        ASSERT_TRUE(Wait([&] { return balloons.texts.size() > before; }));
        EXPECT_EQ(balloons.texts.back(), GetLangText(IDS_NO_RESPOND));
        EXPECT_TRUE(popup->IsWindowVisible());
        EXPECT_EQ(intra->GetLoginTransaction(), 0);

        // Lets the retry be answered, and leaves the next case with only its own request silenced.
        nvr.knobs.erase(c.silentRequest);
        LogIn(*popup, L"admin");
        EXPECT_TRUE(Wait([&] { return !popup->IsWindowVisible(); }));
    }
}

TEST_P(PasswordTest, RemovedNvrMakesTheNextActionCancel)
{
    CNVRCmdIntra* intra = ListedNvr();
    ASSERT_NE(intra, nullptr);
    auto popup = Open(intra, false);
    popup->OnIntraRemove(intra);
    LogIn(*popup, L"admin");
    // Checked without Wait: the popup must be gone when the click returns, with no answer from the
    // NVR needed.
    EXPECT_FALSE(popup->IsWindowVisible());
}

// Tab from the password edit: every button shows that it has the focus.
TEST_P(PasswordTest, TabShowsTheFocusOnEveryButton)
{
    CNVRCmdIntra* intra = ListedNvr();
    ASSERT_NE(intra, nullptr);
    auto popup = Open(intra, false);
    // The round starts from the password edit, which is why the four stops counted below are
    // buttons only.
    ASSERT_EQ(::GetFocus(), popup->PasswordEdit().GetSafeHwnd());
    int shot = 0;
    const auto stops = uidrive::FocusCueRound(8, [&](HWND) { Shot(popup->GetSafeHwnd(), "155-focus" + std::to_string(++shot)); });
    ASSERT_EQ(stops.size(), 4u);  // "Forgot the password?", OK, Cancel, the caption's close button
    for (const uidrive::FocusStop& stop : stops)
        EXPECT_TRUE(stop.shows_focus) << ::GetDlgCtrlID(stop.control);
}

// The parameter is the language id that SetUp passes to StartShell; the suffix "en" or "zh" tells
// the two runs apart in the test names.
INSTANTIATE_TEST_SUITE_P(Languages, PasswordTest, ::testing::Values(1033, 2052),
                         [](const auto& info) { return info.param == 2052 ? std::string("zh") : std::string("en"); });

}  // namespace
}  // namespace shelltest
