/*
 * Checks four small services behind Win32 calls: registered message numbers, opening an address,
 * the beep and the cursors. The ShellExecute tests put a recorder in place of the real process
 * start; it keeps each argument list and gives a fixed answer, so both success and failure can be
 * played through. The beep test listens through a hook in the same way. Each hook is taken out
 * again before its test ends, by the recorder's destructor or by hand.
 */
#include "platform/files/spawn.h"
#include "platform/windows/registered_messages.h"
#include "ui/CWnd.h"
#include "ui/cursors.h"
#include "ui/shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the programs the desktop would start.
class RecordedStarts {
public:
    explicit RecordedStarts(bool answer)
    {
        platform::SetSpawnHook([this, answer](const std::vector<std::string>& argv) {
            starts.push_back(argv);
            return answer;
        });
    }
    ~RecordedStarts() { platform::SetSpawnHook(nullptr); }
    std::vector<std::vector<std::string>> starts;
};

// ShellExecuteW returns a number dressed as a handle: above 32 means success, and lower values are
// error codes.
INT_PTR Code(HINSTANCE result) { return reinterpret_cast<INT_PTR>(result); }

} // namespace

TEST(RegisterWindowMessage, OneNumberPerNameInTheRegisteredRange)
{
    const UINT first = RegisterWindowMessageW(L"WM_TEST_ONE");
    const UINT second = RegisterWindowMessageW(L"WM_TEST_TWO");
    EXPECT_GE(first, 0xC000u);
    EXPECT_LE(first, 0xFFFFu);
    EXPECT_NE(first, second);
    EXPECT_EQ(RegisterWindowMessageW(L"WM_TEST_ONE"), first);
    // Zero is the failure value, given here for an empty name and for a null one.
    EXPECT_EQ(RegisterWindowMessageW(L""), 0u);
    EXPECT_EQ(RegisterWindowMessageW(nullptr), 0u);
}

TEST(ShellExecute, HandsTheAddressToTheOpenerAsOneArgument)
{
    RecordedStarts recorder(true);
    // The space, semicolon and $(x) would mean something to a shell. They must arrive unchanged
    // within a single argument.
    const wchar_t* url = L"http://127.0.0.1/a page; touch $(x)";
    EXPECT_GT(Code(ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOW)), 32);
    EXPECT_GT(Code(ShellExecuteW(nullptr, L"new", url, nullptr, nullptr, SW_SHOW)), 32);
    ASSERT_EQ(recorder.starts.size(), 2u);
    const std::vector<std::string> expected{"xdg-open", "http://127.0.0.1/a page; touch $(x)"};
    EXPECT_EQ(recorder.starts[0], expected);
    EXPECT_EQ(recorder.starts[1], expected);
}

TEST(ShellExecute, RefusalsStartNothing)
{
    RecordedStarts recorder(false);
    EXPECT_EQ(Code(ShellExecuteW(nullptr, L"open", L"http://127.0.0.1/", nullptr, nullptr, SW_SHOW)), SE_ERR_FNF);
    // The failed start was still attempted, hence one record. The three refusals below must leave
    // the count at 1.
    EXPECT_EQ(recorder.starts.size(), 1u);
    EXPECT_EQ(Code(ShellExecuteW(nullptr, L"print", L"http://127.0.0.1/", nullptr, nullptr, SW_SHOW)), SE_ERR_NOASSOC);
    EXPECT_EQ(Code(ShellExecuteW(nullptr, L"open", L"x", L"--flag", nullptr, SW_SHOW)), SE_ERR_NOASSOC);
    EXPECT_EQ(Code(ShellExecuteW(nullptr, L"open", L"", nullptr, nullptr, SW_SHOW)), SE_ERR_NOASSOC);
    EXPECT_EQ(recorder.starts.size(), 1u);
}

TEST(MessageBeep, TheHookHearsTheSound)
{
    std::vector<UINT> heard;
    platform::ui::SetBeepHook([&heard](UINT type) { heard.push_back(type); });
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    platform::ui::SetBeepHook(nullptr);
    EXPECT_EQ(heard, std::vector<UINT>{MB_ICONEXCLAMATION});
}

TEST(Cursors, SystemCursorsAndTheDefaultArrow)
{
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NE(hand, arrow);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), hand);
    // With no module given, only system cursor names are known, and 106 is not one of them.
    EXPECT_EQ(LoadCursorW(nullptr, MakeCursorName(106)), nullptr);
    EXPECT_TRUE(DestroyCursor(hand));
    // System cursors are shared, so destroying one reports success yet leaves the same handle in
    // use.
    EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), hand);

    // Sets a shape other than the arrow first, so that the change made by WM_SETCURSOR can be
    // seen.
    SetCursor(hand);
    EXPECT_EQ(GetCursor(), hand);
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    // A window that does not choose a shape shows the arrow.
    EXPECT_EQ(window.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(window.GetSafeHwnd()),
                                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              FALSE);
    EXPECT_EQ(GetCursor(), arrow);
    window.DestroyWindow();
}
