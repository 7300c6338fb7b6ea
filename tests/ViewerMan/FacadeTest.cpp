// The library facade: frame input with format changes, the settings it keeps, notification
// forwarding and button clicks to the sinks.

#include "TestWindows.h"
#include "platform/gdi/bitmaps.h"
#include "vudovideo/VideoNotify.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using viewerman_test::GraphSessionOf;

// Input for the frame calls; the tests look at what the session accepts and reports, not at a
// decoded picture.
const uint8_t kBytes[4] = {0, 0, 1, 9};

struct Sent {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

class RecordingParent : public CWnd {
public:
    std::vector<Sent> sent;
    // A notification lives in its sender's frame only while it is sent: it is kept by value.
    std::vector<vudovideo::VideoNotify> notified;
    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        // Only notifications, keyboard and mouse messages are kept, so that painting or sizing
        // does not upset the counts.
        if (message == WM_NOTIFY || (message >= WM_KEYDOWN && message <= WM_SYSCOMMAND) ||
            (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL))
            sent.push_back({message, wparam, lparam});
        if (message == WM_NOTIFY)
            notified.push_back(*reinterpret_cast<const vudovideo::VideoNotify*>(lparam));
        return CWnd::WindowProc(message, wparam, lparam);
    }
};

// The parent is declared first and the manager is destroyed in the destructor's body, so the
// sessions go while their parent window still exists.
struct Library {
    RecordingParent parent;
    ViewerMan::IVideoManage* manage = ViewerMan::CreateVideoManage();
    ViewerMan::IVideoSession* session = nullptr;
    Library()
    {
        parent.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr);
        // The offset of 20 and 10 inside the parent returns in the coordinate test below.
        session = manage->CreateSession(parent.m_hWnd, 20, 10, 220, 110);
    }
    ~Library() { ViewerMan::DestroyVideoManage(manage); }
};

TEST(Facade, InputFrameStartsOnASizedFirstFragmentAndRefusesWhatDoesNotFollow)
{
    Library lib;
    ASSERT_NE(lib.session, nullptr);
    EXPECT_FALSE(lib.session->InputFrame(kBytes, 4, 1, 0, 0, 0, 4));  // no size: not started
    EXPECT_FALSE(lib.session->InputFrame(kBytes, 4, 1, 0, 640, 480, 11));
    // The refused calls must not have created a window.
    EXPECT_EQ(lib.session->GetVideoWindow(), nullptr);
    EXPECT_FALSE(lib.session->InputFrame(kBytes, 4, 1, 0, 640, 480, 0));
    ASSERT_TRUE(lib.session->InputFrame(kBytes, 4, 1, 0, 640, 480, 4));
    EXPECT_NE(lib.session->GetVideoWindow(), nullptr);
    EXPECT_FALSE(lib.session->InputFrame(kBytes, 4, 1, 2, 0, 0, 4));
    // The refused fragment 2 has not spoiled the frame: fragment 1 still follows 0.
    EXPECT_TRUE(lib.session->InputFrame(kBytes, 4, 1, 1, 0, 0, 4));
    // A new frame cannot begin in the middle; it needs its fragment 0 first.
    EXPECT_FALSE(lib.session->InputFrame(kBytes, 4, 2, 2, 0, 0, 4));
    EXPECT_TRUE(lib.session->InputFrame(kBytes, 4, 2, 0, 0, 0, 4));  // no size: taken, no restart
}

TEST(Facade, ASizeChangeAndARendererChangeRestartThePicture)
{
    Library lib;
    ASSERT_TRUE(lib.session->InputFrame(kBytes, 4, 1, 0, 640, 480, 4));
    auto* inner = GraphSessionOf(lib.session);
    // The graph's address serves as the sign of a restart: the same pointer means the picture went
    // on, another one that it was rebuilt.
    const auto* first_graph = inner->GetGraph();
    ASSERT_TRUE(lib.session->InputFrame(kBytes, 4, 2, 0, 640, 480, 4));
    EXPECT_EQ(inner->GetGraph(), first_graph) << "same format: no restart";
    ASSERT_TRUE(lib.session->InputFrame(kBytes, 4, 3, 0, 800, 600, 4));
    const auto* second_graph = inner->GetGraph();
    EXPECT_NE(second_graph, first_graph);
    // Preference 4 is out of range and refused, while 2 is taken.
    EXPECT_FALSE(lib.session->SetRendererPreference(4));
    ASSERT_TRUE(lib.session->SetRendererPreference(2));
    EXPECT_EQ(inner->GetRendererInUse(), 1) << "takes effect at the next sized fragment 0";
    // The size is the same as in frame 3, so only the new preference can bring about this restart.
    ASSERT_TRUE(lib.session->InputFrame(kBytes, 4, 4, 0, 800, 600, 4));
    EXPECT_EQ(inner->GetRendererInUse(), 2);
}

TEST(Facade, SettingsAreKeptAndClamped)
{
    Library lib;
    struct Case {
        int in;
        int stored;
    };
    // Values are limited to the range of a signed byte, -128 to 127.
    for (const Case c : {Case{300, 127}, Case{-300, -128}, Case{5, 5}}) {
        lib.session->SetPictureAdjust(c.in, c.in, c.in, c.in);
        EXPECT_EQ(lib.session->GetPictureAdjustA(), c.stored);
        EXPECT_EQ(lib.session->GetPictureAdjustD(), c.stored);
    }
    // The right edge at 4000 lies left of the left edge at 5000, so the call is refused and the
    // stored viewport keeps its 10000.
    EXPECT_FALSE(lib.session->SetViewport(5000, 0, 4000, 10000));
    RECT viewport{};
    lib.session->GetViewport(&viewport);
    EXPECT_EQ(viewport.right, 10000);
    EXPECT_TRUE(lib.session->SetViewport(0, 0, 10000, 10000));  // unchanged: true at once
    lib.session->SetDecoderOption1(7);
    EXPECT_EQ(lib.session->GetDecoderOption1(), 7);
    EXPECT_FALSE(lib.session->SetSessionRect(10, 10, 5, 20));
    EXPECT_FALSE(lib.session->Snapshot(nullptr));
}

TEST(Facade, NotificationsReachTheParentAsItsOwnMessages)
{
    Library lib;
    ASSERT_TRUE(lib.session->InputFrame(kBytes, 4, 1, 0, 640, 480, 4));
    void* inner = GraphSessionOf(lib.session);
    auto* as_interface = static_cast<vudovideo::IVideoSession*>(GraphSessionOf(lib.session));
    HWND video = lib.session->GetVideoWindow();
    BOOL handled = TRUE;

    // Input on the video window travels as WM_NOTIFY to the parent.
    lib.parent.sent.clear();
    // The low word is x and the high word y, so this is a press at (5, 7).
    SendMessageW(video, WM_LBUTTONDOWN, 0, (7 << 16) | 5);
    ASSERT_EQ(lib.parent.sent.size(), 1u);
    ASSERT_EQ(lib.parent.sent[0].message, static_cast<UINT>(WM_NOTIFY));
    ASSERT_EQ(lib.parent.notified.size(), 1u);
    const vudovideo::VideoNotify notify = lib.parent.notified[0];
    EXPECT_EQ(notify.code, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(notify.value1, 5);
    EXPECT_EQ(notify.value2, 7);

    // Emptied so that only the forwarded message is counted.
    lib.parent.sent.clear();
    ASSERT_TRUE(lib.manage->ForwardNotify(as_interface, &notify, &handled));
    EXPECT_TRUE(handled);
    ASSERT_EQ(lib.parent.sent.size(), 1u);
    EXPECT_EQ(lib.parent.sent[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    // The session starts at (20, 10) in the parent, so x is 5 + 20 = 25 and y is 7 + 10 = 17.
    EXPECT_EQ(lib.parent.sent[0].lparam, (17 << 16) | 25) << "in the parent's coordinates";

    // A notification with code 0x8000 counts as handled, yet the parent gets no message for it.
    vudovideo::VideoNotify custom{video, as_interface, 0x8000, 1, 2};
    lib.parent.sent.clear();
    // Set to the opposite of the expected result, so the call has to write it.
    handled = FALSE;
    EXPECT_TRUE(lib.manage->ForwardNotify(as_interface, &custom, &handled));
    EXPECT_TRUE(handled);
    EXPECT_TRUE(lib.parent.sent.empty());

    // It names the parent's window instead of the session's video window, so it is refused and
    // handled goes back to FALSE.
    vudovideo::VideoNotify stranger{lib.parent.m_hWnd, as_interface, WM_KEYDOWN, 1, 0};
    EXPECT_FALSE(lib.manage->ForwardNotify(as_interface, &stranger, &handled));
    EXPECT_FALSE(handled);
    // The first argument is just an address that belongs to no session.
    EXPECT_FALSE(lib.manage->ForwardNotify(&handled, &custom, &handled));
    (void)inner;
}

// Notes the buttons clicked. With unregister_from set, the sink also detaches itself while the
// session is still calling it; the pointer serves only as a switch, and the session passed to
// Click does the work.
struct ClickSink : ViewerMan::IVideoSessionSink {
    std::vector<HANDLE> clicks;
    ViewerMan::IVideoSession* unregister_from = nullptr;
    void Click(ViewerMan::IVideoSession* session, HANDLE button) override
    {
        clicks.push_back(button);
        if (unregister_from != nullptr)
            session->UnregisterSink(this);
    }
};

TEST(Facade, ButtonClicksReachTheAttachedSinks)
{
    Library lib;
    ASSERT_TRUE(lib.session->InputFrame(kBytes, 4, 1, 0, 640, 480, 4));
    ClickSink stays;
    ClickSink leaves;
    leaves.unregister_from = lib.session;
    lib.session->RegisterSink(&stays);
    lib.session->RegisterSink(&leaves);
    EXPECT_FALSE(lib.session->UnregisterSink(nullptr));

    HBITMAP strip = CreateBitmap(100, 20, 1, 32, nullptr);
    ViewerMan::IVideoButtonHelper* buttons = lib.session->GetButtonHelper();
    // A strip of zero cells is refused with a null handle.
    EXPECT_EQ(buttons->AddButton(0, 0, strip, 0, 1), nullptr);
    HANDLE button = buttons->AddButton(10, 10, strip, 4, 1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(buttons->GetButtonCellCount(button), 4);
    // Cells count from 0, so the last of the four is 3.
    EXPECT_FALSE(buttons->SetButtonCell(button, 4));
    EXPECT_TRUE(buttons->SetButtonCell(button, 3));
    EXPECT_EQ(buttons->GetButtonCell(button), 3);

    auto* inner = static_cast<vudovideo::IVideoSession*>(GraphSessionOf(lib.session));
    // The handle from the facade's helper also finds the button in the inner session's helper.
    HWND window = inner->GetButtonHelper()->GetButtonWindow(button);
    ASSERT_NE(window, nullptr);
    // The first press reaches both sinks and the second only the one that stayed, so detaching
    // during a call must not disturb the other sink.
    SendMessageW(window, WM_LBUTTONDOWN, 0, 0);
    SendMessageW(window, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(stays.clicks.size(), 2u);
    EXPECT_EQ(leaves.clicks.size(), 1u) << "detached itself during its first call";
    EXPECT_EQ(stays.clicks[0], button);
    EXPECT_TRUE(buttons->RemoveButton(button));
    // The handle is no longer known after the first removal.
    EXPECT_FALSE(buttons->RemoveButton(button));
    DeleteObject(strip);
}

TEST(Facade, TheManagerDestroysOnlyItsOwnSessions)
{
    Library lib;
    Library other;
    // A session of another manager is refused and stays with its owner.
    EXPECT_FALSE(lib.manage->DestroySession(other.session));
    EXPECT_FALSE(lib.manage->DestroySession(nullptr));
    EXPECT_EQ(lib.manage->CreateSession(nullptr, 0, 0, 1, 1), nullptr);
    // The session is gone before the manager, whose destruction in lib's destructor must cope with
    // that.
    EXPECT_TRUE(lib.manage->DestroySession(lib.session));
    EXPECT_FALSE(ViewerMan::DestroyVideoManage(nullptr));
}

}  // namespace
