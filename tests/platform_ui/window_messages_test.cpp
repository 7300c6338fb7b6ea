/*
 * Sends messages to small CWnd subclasses and checks which handler sees them, in what order and
 * with what result. The first group shares a parent window and a log of strings, to which a
 * control and its parent each add their name, so the order of the log is the order of handling.
 * Later groups cover mouse leave and hover tracking, where events must be processed before a count
 * is read, and the choice of a control's background brush. Windows are also destroyed and created
 * again to show that the C++ object has a life of its own.
 */
#include "platform/windows/event_loop.h"
#include "ui/CWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kCustomMessage = 0x2AAC;

// A control that reflects BN_CLICKED and records the order in which it and its parent see
// notifications.
class Probe : public CWnd {
public:
    explicit Probe(std::vector<std::string>& log, BOOL let_parent_see = FALSE) : log_(log), let_parent_see_(let_parent_see) {}

    // A reference to the fixture's log, shared with the parent, so the entries of both fall into
    // one sequence.
    std::vector<std::string>& log_;
    BOOL let_parent_see_;
    UINT_PTR last_timer = 0;
    CSize last_size;

protected:
    afx_msg BOOL OnReflectedClick()
    {
        log_.push_back("child");
        // For a reflected handler TRUE means handled and stops the notification at the control,
        // while FALSE lets it go on to the parent.
        return !let_parent_see_;
    }
    afx_msg void OnTimer(UINT_PTR id) { last_timer = id; }
    afx_msg void OnSize(UINT, int width, int height) { last_size = CSize(width, height); }
    afx_msg LRESULT OnCustom(WPARAM wparam, LPARAM lparam) { return static_cast<LRESULT>(wparam + lparam); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Probe, CWnd)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &Probe::OnReflectedClick)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_MESSAGE(kCustomMessage, &Probe::OnCustom)
END_MESSAGE_MAP()

class Parent : public CWnd {
public:
    explicit Parent(std::vector<std::string>& log) : log_(log) {}
    std::vector<std::string>& log_;
    // Kept for comparing addresses. It points at a header on the test's stack, so it must not be
    // read after that test has ended.
    NMHDR* last_notify = nullptr;

protected:
    afx_msg void OnClicked() { log_.push_back("parent"); }
    afx_msg void OnNotifyClick(NMHDR* header, LRESULT* result)
    {
        last_notify = header;
        *result = 7;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
    ON_BN_CLICKED(100, &Parent::OnClicked)
    ON_NOTIFY(NM_CLICK, 100, &Parent::OnNotifyClick)
END_MESSAGE_MAP()

class WindowMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent_.CreateEx(0, nullptr, L"parent", WS_POPUP, 10, 10, 200, 100, nullptr, nullptr));
    }

    // Must stay declared before parent_, which takes a reference to it when it is constructed.
    std::vector<std::string> log_;
    Parent parent_{log_};
};

TEST_F(WindowMessagesTest, ReflectedCommandReachesTheControlFirstAndTheParentWhenLeft)
{
    struct Case {
        BOOL let_parent_see;
        std::vector<std::string> expected;
    };
    const Case cases[] = {{FALSE, {"child"}}, {TRUE, {"child", "parent"}}};
    for (const Case& c : cases) {
        log_.clear();
        // A new child for each case. Its destructor ends the window at the close of the loop body,
        // which frees id 100 for the next one.
        Probe child(log_, c.let_parent_see);
        ASSERT_TRUE(child.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 10, 10), &parent_, 100));
        // The command goes to the parent, as a real button sends it, with the control's handle in
        // lparam. That handle is what lets the parent reflect it to the child first.
        parent_.SendMessage(WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), reinterpret_cast<LPARAM>(child.m_hWnd));
        EXPECT_EQ(log_, c.expected);
    }
}

TEST_F(WindowMessagesTest, NotifyGoesToTheParentsMapWithItsResult)
{
    Probe child(log_);
    ASSERT_TRUE(child.Create(nullptr, L"", 0, CRect(0, 0, 10, 10), &parent_, 100));
    NMHDR header{child.m_hWnd, 100, NM_CLICK};
    // The 7 is what OnNotifyClick stored through its result pointer, so the value gets back to the
    // sender.
    EXPECT_EQ(parent_.SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&header)), 7);
    EXPECT_EQ(parent_.last_notify, &header);
}

TEST_F(WindowMessagesTest, CustomMessagesAndTimersReachTheMap)
{
    Probe child(log_);
    ASSERT_TRUE(child.Create(nullptr, L"", 0, CRect(0, 0, 10, 10), &parent_, 101));
    EXPECT_EQ(child.SendMessage(kCustomMessage, 3, 4), 7);
    // No timer is set. The message is sent directly, so this checks the map entry and the id
    // passed on, not the timing.
    child.SendMessage(WM_TIMER, 1001, 0);
    EXPECT_EQ(child.last_timer, 1001u);
    child.MoveWindow(0, 0, 30, 20);
    EXPECT_EQ(child.last_size, CSize(30, 20));
}

TEST_F(WindowMessagesTest, ObjectOutlivesItsWindowAndCreatesItAgain)
{
    Probe child(log_);
    ASSERT_TRUE(child.Create(nullptr, L"first", 0, CRect(0, 0, 10, 10), &parent_, 102));
    // The old handle is kept to show that it stops being a window and that the second creation
    // does not reuse it.
    HWND first = child.m_hWnd;
    EXPECT_TRUE(child.DestroyWindow());
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(first));
    // The object itself is alive, but without a window it does not count as valid.
    EXPECT_FALSE(IsValidWindow(&child));
    ASSERT_TRUE(child.Create(nullptr, L"second", 0, CRect(0, 0, 10, 10), &parent_, 102));
    EXPECT_NE(child.m_hWnd, first);
    EXPECT_EQ(child.GetWindowText(), L"second");
    // The lookup by id must lead from the new handle back to the same C++ object.
    EXPECT_EQ(CWnd::FromHandle(::GetDlgItem(parent_.m_hWnd, 102)), &child);
}

TEST_F(WindowMessagesTest, DestroyingTheParentEndsTheChildWindowButNotTheObject)
{
    Probe child(log_);
    ASSERT_TRUE(child.Create(nullptr, L"", 0, CRect(0, 0, 10, 10), &parent_, 103));
    parent_.DestroyWindow();
    // The child object is a local that nobody deletes here, so its handle has to be cleared or it
    // would name a dead window.
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_FALSE(IsValidWindow(&parent_));
}

TEST_F(WindowMessagesTest, FocusAndCaptureMoveWithTheirMessages)
{
    Probe a(log_), b(log_);
    ASSERT_TRUE(a.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 10, 10), &parent_, 1));
    ASSERT_TRUE(b.Create(nullptr, L"", WS_VISIBLE, CRect(10, 0, 20, 10), &parent_, 2));
    a.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &a);
    // SetFocus returns the window that had the focus before, here a.
    EXPECT_EQ(b.SetFocus(), &a);
    EXPECT_EQ(::GetFocus(), b.m_hWnd);
    a.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &a);
    ReleaseCapture();
    EXPECT_EQ(::GetCapture(), nullptr);
    b.DestroyWindow();
    // Destroying the focused window leaves no focus behind instead of a stale handle.
    EXPECT_EQ(::GetFocus(), nullptr);
}

}  // namespace

namespace {

class Tracker : public CWnd {
public:
    int leaves = 0;

protected:
    afx_msg void OnMouseLeave() { ++leaves; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Tracker, CWnd)
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

TEST(MouseTrackingTest, LeaveComesOnceWhenThePointerGoesAndAtOnceWhenItIsAlreadyOut)
{
    Tracker window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50, nullptr, nullptr));
    SetCursorPos(120, 120);
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window.m_hWnd, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&track));
    platform::ProcessEvents();
    // The pointer rests inside the window, so the request stays armed and nothing is reported yet.
    EXPECT_EQ(window.leaves, 0);
    SetCursorPos(10, 10);
    platform::ProcessEvents();
    EXPECT_EQ(window.leaves, 1);
    // The pointer enters and leaves again without a new request. A request lasts for one leave
    // message, so the count stays at 1.
    SetCursorPos(120, 120);
    SetCursorPos(10, 10);
    platform::ProcessEvents();
    EXPECT_EQ(window.leaves, 1) << "tracking ends with the message";
    // The pointer is already outside at (10, 10), so the leave is due at once, without any further
    // movement.
    ASSERT_TRUE(TrackMouseEvent(&track));
    platform::ProcessEvents();
    EXPECT_EQ(window.leaves, 2);
}

// A parent that colours its statics, and a static that colours itself first.
class ColourParent : public CWnd {
protected:
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind)
    {
        // The base class asks the control first through reflection. An answer other than the
        // default button-face brush came from the control and is passed on, and the parent's own
        // colour is used and counted only otherwise.
        HBRUSH own = CWnd::OnCtlColor(dc, window, kind);
        if (own != reinterpret_cast<HBRUSH>(GetSysColorBrush(COLOR_BTNFACE)))
            return own;
        ++asked;
        return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    }
    DECLARE_MESSAGE_MAP()

public:
    int asked = 0;
};

BEGIN_MESSAGE_MAP(ColourParent, CWnd)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class SelfColoured : public CWnd {
protected:
    afx_msg HBRUSH CtlColor(CDC*, UINT kind)
    {
        last_kind = kind;
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
    DECLARE_MESSAGE_MAP()

public:
    // Starts at a value that is no CTLCOLOR_ kind, so a handler that was never called cannot pass
    // the check.
    UINT last_kind = 99;
};

BEGIN_MESSAGE_MAP(SelfColoured, CWnd)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEST(CtlColorTest, ControlAnswersFirstThenTheParent)
{
    ColourParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    SelfColoured own;
    CWnd plain;
    ASSERT_TRUE(own.Create(L"Static", L"", 0, CRect(0, 0, 10, 10), &parent, 1));
    ASSERT_TRUE(plain.Create(L"Static", L"", 0, CRect(0, 0, 10, 10), &parent, 2));
    HDC dc = GetDC(nullptr);
    // The control answers for itself with white, so the parent's counter stays at 0. The plain
    // static below has no handler, so the parent's black is used and the counter goes to 1.
    EXPECT_EQ(parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(own.m_hWnd)),
              reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(own.last_kind, static_cast<UINT>(CTLCOLOR_STATIC));
    EXPECT_EQ(parent.asked, 0);
    EXPECT_EQ(parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(plain.m_hWnd)),
              reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(parent.asked, 1);
    ReleaseDC(nullptr, dc);
}

}  // namespace

namespace {

class Hoverer : public CWnd {
public:
    int hovers = 0;
    CPoint where;

protected:
    afx_msg void OnMouseHover(UINT, CPoint point)
    {
        ++hovers;
        where = point;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Hoverer, CWnd)
    ON_WM_MOUSEHOVER()
END_MESSAGE_MAP()

TEST(MouseTrackingTest, HoverComesOnceAfterThePointerRests)
{
    Hoverer window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 200, 200, 50, 50, nullptr, nullptr));
    SetCursorPos(210, 215);
    // The last field is the hover time, 20 ms of rest before the message is due.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER, window.m_hWnd, 20};
    ASSERT_TRUE(TrackMouseEvent(&track));
    // Returns as soon as the hover is seen. The 2000 ms are a limit for a slow machine, not a
    // wait.
    EXPECT_TRUE(platform::ProcessEventsUntil([&] { return window.hovers > 0; }, 2000));
    // The handler gets client coordinates: (210, 215) on screen less the window's corner at (200,
    // 200).
    EXPECT_EQ(window.where, CPoint(10, 15));
    // A second hover would be due 20 ms after the first. The wait ends at a timer of its own
    // 60 ms on, and the loop runs due timers in the order of their times, however late it gets
    // to them: a hover timer left running has fired by then.
    platform::ProcessEvents(60);
    EXPECT_EQ(window.hovers, 1);
}

}  // namespace
