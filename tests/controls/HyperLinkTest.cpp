/*
 * Drives two link controls on a dialog by sent messages, pointer moves and key presses, and checks
 * their text, underline, colours, visited state and the command that opens the address. The
 * fixture hooks process starts and beeps, so a click is recorded in `starts` or `beeps` instead of
 * reaching the system. `opener_starts` decides whether an open succeeds.
 */
#include "CTsHyperLink.h"
#include "UserInput.h"

#include "platform/files/spawn.h"
#include "platform/time/clock.h"
#include "ui/CDialog.h"
#include "ui/cursors.h"
#include "ui/shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kDialogId = 9210;
constexpr int kWithText = 10;
constexpr int kWithoutText = 11;

// Each link lacks one half: the first has a text and is given no address, the second has no text
// and gets its address from SetUp.
const DialogItem kItems[] = {
    {kWithText, WC_STATICW, SS_LEFT | WS_TABSTOP, {10, 10, 300, 30}, false, L"Web management"},
    {kWithoutText, WC_STATICW, SS_LEFT | WS_TABSTOP, {10, 40, 300, 60}},
};
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {320, 80}, L"Links", kItems}};

class LinkDialog : public CDialog {
public:
    LinkDialog() : CDialog(kDialogId, nullptr) {}
    CTsHyperLink named;
    CTsHyperLink bare;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kWithText, named);
        DDX_Control(dx, kWithoutText, bare);
    }
};

LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// Reads the font the window has at this moment, so it sees the underline only if the link changes
// its font. It is also false when no font can be read.
bool Underlined(CWnd& window)
{
    LOGFONTW font{};
    return ::GetObjectW(window.GetFont(), sizeof(font), &font) != 0 && font.lfUnderline != 0;
}

class HyperLink : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before the window exists: the link has to keep the address and show it as its text
        // once it is attached.
        dialog.bare.SetURL(L"https://127.0.0.1:2004");
        ASSERT_TRUE(dialog.Create(kDialogId, nullptr));
        dialog.ShowWindow(SW_SHOW);
        // The hook reads `opener_starts` at each call, so a test can switch from failure to
        // success between two clicks.
        platform::SetSpawnHook([this](const std::vector<std::string>& argv) {
            starts.push_back(argv);
            return opener_starts;
        });
        platform::ui::SetBeepHook([this](UINT type) { beeps.push_back(type); });
    }
    void TearDown() override
    {
        // Both hooks hold `this`, so they must be gone before the fixture is destroyed.
        platform::SetSpawnHook(nullptr);
        platform::ui::SetBeepHook(nullptr);
        dialog.DestroyWindow();
    }
    static void Click(CWnd& link)
    {
        link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(2, 2));
        link.SendMessage(WM_LBUTTONUP, 0, At(2, 2));
    }

    LinkDialog dialog;
    bool opener_starts = true;
    std::vector<std::vector<std::string>> starts;
    std::vector<UINT> beeps;
};

} // namespace

TEST_F(HyperLink, TextAndAddressStandInForEachOther)
{
    EXPECT_EQ(dialog.bare.GetWindowText(), L"https://127.0.0.1:2004");
    EXPECT_EQ(dialog.named.GetURL(), L"Web management");
    EXPECT_EQ(dialog.named.GetWindowText(), L"Web management");
    // Fitted to its text: narrower than the 290 pixels of the template.
    RECT r{0, 0, 0, 0};
    dialog.named.GetWindowRect(&r);
    EXPECT_LT(r.right - r.left, 290);
    EXPECT_GT(r.right - r.left, 20);
}

TEST_F(HyperLink, UnderlinedFromTheFirstMoveUntilThePointerLeaves)
{
    platform::VirtualClock clock;
    CTsHyperLink& link = dialog.named;
    EXPECT_FALSE(Underlined(link));
    POINT inside{3, 3};
    link.ClientToScreen(&inside);
    ::SetCursorPos(inside.x, inside.y);
    // The real pointer was moved as well as the message sent, because the link must stay
    // underlined while the clock runs on with the pointer over it.
    link.SendMessage(WM_MOUSEMOVE, 0, At(3, 3));
    EXPECT_TRUE(link.IsOverControl());
    EXPECT_TRUE(Underlined(link));
    // Colours are 0xBBGGRR: this is pure red, and 0xEE0000 below is blue.
    EXPECT_EQ(link.CurrentTextColor(), 0x0000FFu);
    clock.Advance(300);  // still over it
    EXPECT_TRUE(Underlined(link));

    POINT outside{3, 70};
    dialog.ClientToScreen(&outside);
    ::SetCursorPos(outside.x, outside.y);
    // No message is sent to the link here: moving the pointer and letting 100 ms pass must be
    // enough for it to notice that the pointer has left.
    clock.Advance(100);
    EXPECT_FALSE(link.IsOverControl());
    EXPECT_FALSE(Underlined(link));
    EXPECT_EQ(link.CurrentTextColor(), 0xEE0000u);
}

TEST_F(HyperLink, ASuccessfulOpenTurnsVisitedAFailedOneBeeps)
{
    opener_starts = false;
    Click(dialog.bare);
    EXPECT_FALSE(dialog.bare.IsVisited());
    EXPECT_EQ(dialog.bare.CurrentTextColor(), 0xEE0000u);
    EXPECT_EQ(beeps, std::vector<UINT>{MB_ICONEXCLAMATION});

    opener_starts = true;
    Click(dialog.bare);
    EXPECT_TRUE(dialog.bare.IsVisited());
    EXPECT_EQ(dialog.bare.CurrentTextColor(), 0x8B1A55u);
    EXPECT_EQ(beeps.size(), 1u);
    // The failed attempt was recorded too, so the successful one is at index 1.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1], (std::vector<std::string>{"xdg-open", "https://127.0.0.1:2004"}));
}

TEST_F(HyperLink, AnAddressWithSpacesIsOneArgument)
{
    dialog.bare.SetURL(L"http://127.0.0.1/web page?a=1 b");
    Click(dialog.bare);
    ASSERT_EQ(starts.size(), 1u);
    // The address is one element of the argument list, so its spaces need no quoting.
    EXPECT_EQ(starts[0], (std::vector<std::string>{"xdg-open", "http://127.0.0.1/web page?a=1 b"}));
}

TEST_F(HyperLink, AnEmptyAddressOpensNothingAndCountsAsVisited)
{
    // By the ShellExecute convention a result above 32 means success, which agrees with the link
    // turning visited below although nothing was started.
    EXPECT_EQ(CTsHyperLink::OpenURL(L"", SW_SHOW, FALSE), 36);
    dialog.bare.SetURL(L"");
    Click(dialog.bare);
    EXPECT_TRUE(dialog.bare.IsVisited());
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(beeps.empty());
}

TEST_F(HyperLink, TheHandShowsOverTheLink)
{
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    // TRUE tells the system that the cursor has been dealt with, so no default cursor replaces the
    // hand. The arrow set beforehand ensures that the hand is not left over.
    EXPECT_EQ(dialog.named.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog.named.GetSafeHwnd()),
                                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
}


// With the focus, Enter and Space follow the link as a click does; Enter is not the dialog's.
TEST_F(HyperLink, EnterAndSpaceOnTheFocusedLinkOpenIt)
{
    // This corner lies outside both links, which end at x = 300 and y = 60, so the click lands on
    // the dialog itself.
    ASSERT_EQ(uidrive::Click(dialog.GetSafeHwnd(), POINT{315, 75}), dialog.GetSafeHwnd());
    // Tabs until the link has the focus, at most three times, so the test does not depend on where
    // the focus starts.
    for (int press = 0; press < 3 && ::GetFocus() != dialog.bare.GetSafeHwnd(); ++press)
        uidrive::PressKey(uidrive::Key::tab);
    ASSERT_EQ(::GetFocus(), dialog.bare.GetSafeHwnd());
    uidrive::PressKey(uidrive::Key::enter);
    uidrive::PressKey(uidrive::Key::space);
    // Exactly two: each key opens the address once, not on both press and release.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], (std::vector<std::string>{"xdg-open", "https://127.0.0.1:2004"}));
    EXPECT_EQ(starts[1], starts[0]);
    EXPECT_TRUE(dialog.bare.IsVisited());
}
