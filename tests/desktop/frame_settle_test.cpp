// Each kind of window the program shows, hidden or closed on a headless weston (on-desktop.sh
// --wayland) just as the toolkit's frame thread ends the window's wait for the compositor's
// answer to its last drawing: the program goes on. Where the toolkit's Wayland platform ends that
// wait a second time on the hide without a lock (before 6.5), the second end aborts the program;
// the work-around (ui/frame_settle.h) holds the hide until the frame thread is done.
//
// The frame thread's end of the wait lasts a few instructions, so a hide that meets it is rare:
// here the test's own wl_proxy_destroy, which the toolkit's calls reach before libwayland's, holds
// the frame thread's end of a callback until the round's hide has begun (and a little after), and
// says when it starts; each round draws its window and hides it as soon as the end of the answer
// has begun. Only a round's answers are held: one held past the work-around's own bound (the
// toolkit's wait for an answer) with no hide of the round's to meet it, as the window under a
// closed dialog draws anew and the test ends, would make the test's hold the fault it finds. FRAME_SETTLE_ROUNDS rounds of each kind (default 20; tests/desktop/
// frame-settle-soak.sh runs a thousand), each wait bounded by its own time, a line each hundred
// rounds.
#include "ControlHosts.h"
#include "UserInput.h"

#include "platform/time/clock.h"
#include "ui/CWnd.h"
#include "ui/file_dialogs.h"
#include "ui/menus.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"
#include "ui/window_widget.h"

#include <QApplication>
#include <QTest>
#include <QElapsedTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

struct wl_proxy;

namespace {

// How long the frame thread holds the end of an answer once the test's hide has begun, and at
// most before it: a hide that follows a drawing meets its answer's end however busy the machine.
constexpr int kHeldMs = 10;
constexpr int kAwaitedHideMs = 500;
constexpr unsigned kWait = 10000;

std::atomic<int> answers_ending{0};
std::atomic<bool> answer_held{false};
std::atomic<bool> round_armed{false};
std::atomic<bool> hiding{false};

}  // namespace

// Every wl_proxy_destroy of the process comes here first (the binary exports it). The frame
// thread ends a callback on its answer; the UI thread's own ends (a hide's, a round trip's) pass.
extern "C" void wl_proxy_destroy(wl_proxy* proxy)
{
    using Destroy = void (*)(wl_proxy*);
    using ClassOf = const char* (*)(wl_proxy*);
    static const auto destroy = reinterpret_cast<Destroy>(dlsym(RTLD_NEXT, "wl_proxy_destroy"));
    static const auto class_of = reinterpret_cast<ClassOf>(dlsym(RTLD_NEXT, "wl_proxy_get_class"));
    if (round_armed && gettid() != getpid() && std::strcmp(class_of(proxy), "wl_callback") == 0) {
        answer_held = true;
        ++answers_ending;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAwaitedHideMs);
        while (!hiding && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(kHeldMs));
        answer_held = false;
    }
    destroy(proxy);
}

namespace {

int Rounds()
{
    bool set = false;
    const int rounds = qEnvironmentVariableIntValue("FRAME_SETTLE_ROUNDS", &set);
    return set && rounds > 0 ? rounds : 20;
}

std::string Load()
{
    std::ifstream file("/proc/loadavg");
    std::string one;
    file >> one;
    return one;
}

// Runs the event loop until done() holds, bounded by kWait; tighter than uidrive's wait.
bool Await(const std::function<bool()>& done)
{
    QElapsedTimer since;
    since.start();
    while (!done()) {
        if (since.elapsed() > kWait)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// What the rounds of one kind saw.
struct Tally {
    int rounds = 0;
    int met = 0;  // hides begun while the frame thread held the end of an answer
};

// Once the window is on the screen: draws it anew, waits until the frame thread starts ending
// an answer's wait (this window's: it alone draws), and hides it at once. Hides it whatever
// happened, so that a modal loop ends.
void HideAsAnswerEnds(QWidget* widget, const std::function<void()>& hide, Tally& tally)
{
    QWindow* window = widget != nullptr ? widget->windowHandle() : nullptr;
    EXPECT_NE(window, nullptr) << "no window";
    if (window != nullptr && Await([&] { return window->isExposed(); })) {
        const int before = answers_ending;
        round_armed = true;
        widget->repaint();
        EXPECT_TRUE(Await([&] { return answers_ending != before; })) << "no answer to the drawing";
    } else {
        ADD_FAILURE() << "not shown";
    }
    hiding = true;
    if (answer_held)
        ++tally.met;
    hide();
    round_armed = false;
    hiding = false;
}

void Told(const char* kind, const Tally& tally, int rounds)
{
    if (tally.rounds % 100 == 0 || tally.rounds == rounds)
        std::printf("frame-settle: %s: %d/%d rounds, %d hides met an answer's end; load %s\n", kind, tally.rounds,
                    rounds, tally.met, Load().c_str());
    std::fflush(stdout);
}

// Escape pressed on the window's keyboard, as the window system sends it: a menu closes, a
// dialog is cancelled.
void PressEscape(QWidget* shown)
{
    if (shown != nullptr && shown->windowHandle() != nullptr)
        QTest::keyClick(shown->windowHandle(), Qt::Key_Escape);
}

QWidget* WidgetOf(HWND window)
{
    const platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
    return state != nullptr ? state->widget.data() : nullptr;
}

class Window : public CWnd {};

class FrameSettle : public testing::Test {
protected:
    void SetUp() override
    {
        InstallControlHosts();
        main_.CreateEx(0, L"#32770", L"Rivozor", WS_POPUP | WS_VISIBLE, 100, 100, 600, 400, nullptr, nullptr);
        ASSERT_TRUE(Await([&] { return WidgetOf(main_.GetSafeHwnd())->windowHandle()->isExposed(); }));
    }
    void TearDown() override
    {
        main_.DestroyWindow();
        RemoveControlHosts();
    }

    // Runs a round of the kind until each has run; a round that failed ends them.
    template <typename Round>
    void Rounds(const char* kind, Round round)
    {
        const int rounds = ::Rounds();
        Tally tally;
        while (tally.rounds < rounds && !HasFatalFailure()) {
            round(tally);
            ++tally.rounds;
            Told(kind, tally, rounds);
        }
        // Nearly every hide must have met the end of an answer, or the test shows nothing.
        EXPECT_GE(tally.met * 2, tally.rounds) << kind;
    }

    Window main_;
};

// Runs step from inside the modal loop about to start.
void WhileModal(std::function<void()> step)
{
    platform::ScheduleTimerAfter(0, std::move(step));
}

TEST_F(FrameSettle, Window)
{
    Rounds("window", [&](Tally& tally) {
        Window popup;
        ASSERT_TRUE(popup.CreateEx(0, L"#32770", L"Rivozor", WS_POPUP | WS_VISIBLE, 200, 200, 300, 200,
                                   main_.GetSafeHwnd(), nullptr));
        // Hidden in one round, destroyed while shown in the next.
        if (tally.rounds % 2 == 0)
            HideAsAnswerEnds(WidgetOf(popup.GetSafeHwnd()), [&] { ::ShowWindow(popup.GetSafeHwnd(), SW_HIDE); }, tally);
        else
            HideAsAnswerEnds(WidgetOf(popup.GetSafeHwnd()), [&] { popup.DestroyWindow(); }, tally);
        popup.DestroyWindow();
    });
}

TEST_F(FrameSettle, Menu)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"Copy");
    Rounds("menu", [&](Tally& tally) {
        WhileModal([&] {
            QWidget* shown = QApplication::activePopupWidget();
            HideAsAnswerEnds(shown, [&] { PressEscape(shown); }, tally);
        });
        TrackPopupMenu(menu, TPM_LEFTALIGN, 150, 150, 0, main_.GetSafeHwnd(), nullptr);
    });
    DestroyMenu(menu);
}

TEST_F(FrameSettle, EditContextMenu)
{
    const HWND edit = CreateWindowExW(0, L"Edit", L"Rivozor", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24,
                                      main_.GetSafeHwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    Rounds("context menu", [&](Tally& tally) {
        uidrive::Click(edit, POINT{20, 10}, uidrive::kNoModifier, uidrive::Button::right);
        ASSERT_TRUE(Await([] { return QApplication::activePopupWidget() != nullptr; })) << "no context menu";
        QWidget* shown = QApplication::activePopupWidget();
        HideAsAnswerEnds(shown, [&] { PressEscape(shown); }, tally);
        ASSERT_TRUE(Await([] { return QApplication::activePopupWidget() == nullptr; }));
    });
}

TEST_F(FrameSettle, ComboList)
{
    const HWND combo = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150,
                                       120, main_.GetSafeHwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"English"));
    Rounds("combo list", [&](Tally& tally) {
        ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
        HideAsAnswerEnds(QApplication::activePopupWidget(), [&] { ::SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0); },
                         tally);
    });
}

TEST_F(FrameSettle, Tooltip)
{
    Rounds("tooltip", [&](Tally& tally) {
        Window tip;
        ASSERT_TRUE(tip.CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"tooltips_class32", L"", WS_POPUP, 300, 300, 100,
                                 20, main_.GetSafeHwnd(), nullptr));
        ::SetWindowPos(tip.GetSafeHwnd(), HWND_TOPMOST, 300, 300, 100, 20, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        HideAsAnswerEnds(WidgetOf(tip.GetSafeHwnd()), [&] { ::ShowWindow(tip.GetSafeHwnd(), SW_HIDE); }, tally);
        tip.DestroyWindow();
    });
}

// The toolkit's own tip, as its file dialog shows one over a button.
TEST_F(FrameSettle, ToolkitTooltip)
{
    QWidget* owner = WidgetOf(main_.GetSafeHwnd());
    Rounds("toolkit tooltip", [&](Tally& tally) {
        QToolTip::showText(owner->mapToGlobal(QPoint(50, 50)), QStringLiteral("Rivozor"), owner);
        ASSERT_TRUE(Await([] { return QToolTip::isVisible(); })) << "no tip";
        QWidget* shown = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowType() == Qt::ToolTip)
                shown = widget;
        }
        // A click ends the tip at once (hideText ends it later).
        HideAsAnswerEnds(shown, [&] { uidrive::Click(main_.GetSafeHwnd(), POINT{400, 300}); }, tally);
        ASSERT_TRUE(Await([] { return !QToolTip::isVisible(); }));
    });
}

TEST_F(FrameSettle, FileDialog)
{
    Rounds("file dialog", [&](Tally& tally) {
        WhileModal([&] {
            QWidget* shown = QApplication::activeModalWidget();
            HideAsAnswerEnds(shown, [&] { PressEscape(shown); }, tally);
        });
        CFileDialog dialog(TRUE, nullptr, nullptr, 0, L"All|*.*||", nullptr);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    });
}

}  // namespace
