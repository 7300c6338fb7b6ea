// How the window manager sees each kind of top-level window the program makes, on a real X
// server with a real window manager (on-desktop.sh starts Xvfb and openbox): its type, the
// window it is transient for, and whether it manages it at all. Under a Wayland compositor
// (on-desktop.sh --wayland, a headless weston) nothing outside the program can read that: there
// the same table holds for what the toolkit hands the compositor (a dialog with its parent, an
// xdg popup), and each window must be shown.
#include "CBalloonTipW.h"
#include "CDialogPopup.h"
#include "CDlgMessageBox.h"
#include "ControlHosts.h"
#include "UserInput.h"

#include "platform/time/clock.h"
#include "ui/CWnd.h"
#include "ui/menus.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"
#include "ui/window_widget.h"

#include <QApplication>
#include <QClipboard>
#include <QWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kWait = 10000;

std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            text += buffer;
        pclose(pipe);
    }
    return text;
}

std::string Hex(unsigned long long id)
{
    std::ostringstream text;
    text << "0x" << std::hex << id;
    return text.str();
}

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith("wayland");
}

// What the window manager makes of one window.
struct Seen {
    std::string type;           // _NET_WM_WINDOW_TYPE's last word: NORMAL, DIALOG; "" for none
    std::string transient_for;  // the window named by WM_TRANSIENT_FOR, "" for none
    bool managed = false;       // listed in the root's _NET_CLIENT_LIST
    bool override_redirect = false;
};

// A top-level window as the window system names it: its X window, "0x..." as xprop prints it;
// on Wayland, where no one outside reads it, the toolkit's window.
std::string Id(const QWindow* window)
{
    if (window == nullptr)
        return {};
    return OnWayland() ? Hex(reinterpret_cast<quintptr>(window)) : Hex(window->winId());
}

bool Listed(const std::string& xid)
{
    std::istringstream words(Output("xprop -root _NET_CLIENT_LIST"));
    for (std::string word; words >> word;) {
        if (word.rfind(xid, 0) == 0 && (word.size() == xid.size() || word[xid.size()] == ','))
            return true;
    }
    return false;
}

bool Viewable(const std::string& xid)
{
    return Output("xwininfo -id " + xid).find("IsViewable") != std::string::npos;
}

// Waits until the window is on the screen (and, unless it is override-redirect, managed), then
// reads it.
Seen SeenOnX(const std::string& xid)
{
    Seen seen;
    seen.override_redirect = uidrive::WaitUntil([&] { return Viewable(xid); }, kWait) &&
                             Output("xwininfo -id " + xid).find("Override Redirect State: yes") != std::string::npos;
    seen.managed = !seen.override_redirect && uidrive::WaitUntil([&] { return Listed(xid); }, kWait);
    // The window manager reads neither of an override-redirect window.
    if (seen.override_redirect)
        return seen;
    std::istringstream types(Output("xprop -id " + xid + " _NET_WM_WINDOW_TYPE"));
    const std::string prefix = "_NET_WM_WINDOW_TYPE_";
    for (std::string word; types >> word && seen.type.empty();) {
        if (word.rfind(prefix, 0) == 0)
            seen.type = word.substr(prefix.size(), word.find(',') - prefix.size());
    }
    const std::string transient = Output("xprop -id " + xid + " WM_TRANSIENT_FOR");
    if (const auto at = transient.find("# 0x"); at != std::string::npos)
        seen.transient_for = transient.substr(at + 2, transient.find_first_of(",\n", at) - at - 2);
    return seen;
}

// On Wayland: a toplevel (a dialog with its parent) or a popup, once the compositor shows it.
Seen SeenOnWayland(QWindow* window)
{
    Seen seen;
    EXPECT_TRUE(uidrive::WaitUntil([&] { return window->isExposed(); }, kWait)) << "not shown";
    const Qt::WindowType type = window->type();
    seen.override_redirect = type == Qt::Popup || type == Qt::ToolTip;
    seen.managed = !seen.override_redirect;
    seen.type = type == Qt::Dialog ? "DIALOG" : type == Qt::Window ? "NORMAL" : "";
    if (seen.managed)
        seen.transient_for = Id(window->transientParent());
    return seen;
}

class Window : public CWnd {};

// The windows of a program: one without an owner (a start or main window) with its popups.
class WindowKinds : public testing::Test {
protected:
    void SetUp() override { InstallControlHosts(); }
    void TearDown() override
    {
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
            (*it)->DestroyWindow();
        RemoveControlHosts();
    }

    HWND Make(DWORD ex_style, const wchar_t* kind, DWORD style, RECT place, HWND owner)
    {
        windows_.push_back(std::make_unique<Window>());
        CWnd& window = *windows_.back();
        EXPECT_TRUE(window.CreateEx(ex_style, kind, L"Rivozor", style, place.left, place.top, place.right - place.left,
                                    place.bottom - place.top, owner, nullptr));
        return window.GetSafeHwnd();
    }
    HWND Popup(HWND owner, DWORD ex_style = 0)
    {
        return Make(ex_style, L"#32770", WS_POPUP | WS_VISIBLE, {200, 200, 500, 400}, owner);
    }

    std::vector<std::unique_ptr<Window>> windows_;
};

// Runs `step` from inside the modal loop about to start.
void WhileModal(std::function<void()> step)
{
    platform::ScheduleTimerAfter(0, std::move(step));
}

// Each kind, what the window manager must make of it. The owner is named by its kind.
struct Expected {
    const char* kind;
    const char* type;
    const char* transient_for;
    bool managed;
    bool override_redirect;
};
constexpr Expected kExpected[] = {
    {"start or main window", "NORMAL", "", true, false},
    {"popup", "DIALOG", "start or main window", true, false},
    {"popup of a popup", "DIALOG", "popup", true, false},
    {"tool-window popup", "DIALOG", "start or main window", true, false},
    {"popup owned after it was made", "DIALOG", "start or main window", true, false},
    {"message box", "DIALOG", "start or main window", true, false},
    {"dropped combo list", "", "", false, true},
    {"tooltip", "", "", false, true},
    {"balloon", "", "", false, true},
    {"menu", "", "", false, true},
};

TEST_F(WindowKinds, EachKindAsTheWindowManagerSeesIt)
{
    std::map<std::string, std::string> xids;
    std::map<std::string, Seen> seen;
    const auto look = [&](const std::string& kind, QWindow* window) {
        ASSERT_NE(window, nullptr) << kind;
        xids[kind] = Id(window);
        seen[kind] = OnWayland() ? SeenOnWayland(window) : SeenOnX(Id(window));
    };
    const auto native = [](HWND window) {
        const platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
        return state != nullptr && state->widget != nullptr ? state->widget->windowHandle() : nullptr;
    };
    const HWND main = Make(0, L"#32770", WS_POPUP | WS_VISIBLE, {100, 100, 700, 500}, nullptr);
    look("start or main window", native(main));
    const HWND popup = Popup(main);
    look("popup", native(popup));
    look("popup of a popup", native(Popup(popup)));
    look("tool-window popup", native(Popup(main, WS_EX_TOOLWINDOW)));
    // Made without an owner and given one before it shows, as the main window's pages are.
    const HWND adopted = Make(0, L"#32770", WS_POPUP, {200, 200, 500, 400}, nullptr);
    ::SetParent(adopted, main);
    ::ShowWindow(adopted, SW_SHOW);
    look("popup owned after it was made", native(adopted));

    const HWND combo = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 120,
                                       popup, nullptr, nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"English"));
    ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "no dropped list";
    look("dropped combo list", QApplication::activePopupWidget()->windowHandle());
    ::SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);

    const HWND tip = Make(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"tooltips_class32", WS_POPUP, {300, 300, 400, 320}, main);
    ::SetWindowPos(tip, HWND_TOPMOST, 300, 300, 100, 20, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    look("tooltip", native(tip));
    CBalloonTipW balloon;
    balloon.ShowBalloon(POINT{400, 300}, 200, 60, L"Saved.", nullptr, nullptr, 60000);
    look("balloon", native(balloon.GetSafeHwnd()));
    balloon.HideBalloon();

    // Those with a modal loop of their own.
    WhileModal([&] {
        CDialogPopup* box = CDialogPopup::GetModalAt(static_cast<std::uint32_t>(CDialogPopup::GetModalCount() - 1));
        look("message box", native(box->GetSafeHwnd()));
        box->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    ShowTextMessage(main, L"Saved.", 0);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"Copy");
    WhileModal([&] {
        QWidget* shown = QApplication::activePopupWidget();
        if (shown == nullptr)
            return;
        look("menu", shown->windowHandle());
        shown->close();
    });
    TrackPopupMenu(menu, TPM_LEFTALIGN, 150, 150, 0, main, nullptr);
    DestroyMenu(menu);

    for (const Expected& expected : kExpected) {
        SCOPED_TRACE(expected.kind);
        ASSERT_EQ(seen.count(expected.kind), 1u) << "not opened";
        const Seen& got = seen[expected.kind];
        EXPECT_EQ(got.type, expected.type);
        EXPECT_EQ(got.transient_for, *expected.transient_for != 0 ? xids[expected.transient_for] : std::string());
        EXPECT_EQ(got.managed, expected.managed);
        EXPECT_EQ(got.override_redirect, expected.override_redirect);
    }
}

// An editable combo box's open list is a pop-up that holds the keyboard on the desktop too: what is
// typed, an input method's word and the edit's keys (all cut and pasted back through the desktop's
// clipboard) still reach the box's field, with the list left open until Enter.
TEST_F(WindowKinds, TypingReachesTheFieldUnderAnOpenList)
{
    if (OnWayland())
        GTEST_SKIP() << "the headless compositor activates no window: no keys reach one";
    const HWND main = Make(0, L"#32770", WS_POPUP | WS_VISIBLE, {100, 100, 400, 300}, nullptr);
    const HWND combo = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 150, 120,
                                       main, nullptr, nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    for (const wchar_t* item : {L"alpha", L"beta"})
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    const auto text = [combo] {
        wchar_t buffer[32]{};
        ::GetWindowTextW(combo, buffer, 32);
        return std::wstring(buffer);
    };
    const auto open = [combo] { return ::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE; };
    const platform::ui::UiWindow* state = platform::ui::FindUiWindow(main);
    ASSERT_TRUE(state != nullptr && state->widget != nullptr);
    QWidget* shown = state->widget;
    ASSERT_TRUE(uidrive::WaitUntil([shown] { return QApplication::activeWindow() == shown; }, kWait)) << "never active";
    RECT client{};
    ::GetClientRect(combo, &client);
    ASSERT_EQ(uidrive::Click(combo, POINT{8, client.bottom / 2}), combo);
    uidrive::PressKey(uidrive::Key::f4);
    ASSERT_TRUE(uidrive::WaitUntil(
        [] {
            const QWidget* list = QApplication::activePopupWidget();
            return list != nullptr && list->windowHandle() != nullptr && list->windowHandle()->isExposed();
        },
        kWait))
        << "no dropped list";

    uidrive::TypeKeys(L"ab");
    uidrive::PressKey(uidrive::Key::backspace);
    EXPECT_TRUE(uidrive::CommitText(L"\u4E2D")) << "nothing takes the input method's text";
    EXPECT_EQ(text(), L"a\u4E2D");
    EXPECT_TRUE(open());
    uidrive::PressLetter('a', uidrive::kControl);
    uidrive::PressLetter('x', uidrive::kControl);
    EXPECT_EQ(text(), L"");
    EXPECT_EQ(QApplication::clipboard()->text().toStdWString(), L"a\u4E2D");
    uidrive::PressLetter('v', uidrive::kControl);
    EXPECT_EQ(text(), L"a\u4E2D");
    EXPECT_TRUE(open());
    uidrive::PressKey(uidrive::Key::enter);
    EXPECT_FALSE(open());
    EXPECT_EQ(text(), L"a\u4E2D");
}

}  // namespace
