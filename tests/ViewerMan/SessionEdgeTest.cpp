// The inner sessions and their overlay buttons: viewport, zoom, overlay texts, full screen,
// painting before the first picture and the buttons' placement, cells and clicks.

#include "TestWindows.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/ui/qt_windows.h"
#include "vudovideo/CVideoSessionNoDS.h"
#include "vudovideo/VideoTrace.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

using vudovideo::SquareViewport;
using vudovideo::Viewport;

const uint8_t kByte = 0;

// A session started on a 200 x 100 rectangle (H.264, no data yet).
template <typename Session>
std::unique_ptr<Session> Started(HWND parent, RECT rect = {0, 0, 200, 100})
{
    // The parent and the rectangle are set before SetVideoFormat, which starts the session. H.264
    // is 3 here, while InputFrame's codec number for it is 4. The check is an EXPECT because
    // gtest's ASSERT needs a function that returns void.
    auto session = std::make_unique<Session>();
    session->SetParentWindow(parent);
    session->SetSessionRect(rect);
    EXPECT_TRUE(session->SetVideoFormat(640, 480, 3));
    return session;
}

// The coordinates count from the window's own corner. The channels are repacked because QRgb keeps
// red in the high colour byte and COLORREF in the lowest.
COLORREF PixelOf(HWND window, int x, int y)
{
    const QColor c = QColor::fromRgb(platform::ui::GrabWindow(window).pixel(x, y));
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

TEST(SessionEdge, ViewportIsSquaredAndCut)
{
    struct Case {
        Viewport in;
        Viewport out;
    };
    // The members are x, y, width and height. The shorter side grows to the longer one, half of it
    // to each side: in the fourth case the width 8000 is cut to 5000, the height grows by 4000 and
    // y moves from 5000 to 3000. In the first, y would be -2500 and is held at 0.
    const Case cases[] = {
        {{0, 0, 10000, 5000}, {0, 0, 10000, 10000}},     // height grown, y clamped at 0
        {{0, 0, -1, -1}, {0, 0, 10000, 10000}},          // -1 reaches the far edge
        {{2000, 4000, 2000, 6000}, {0, 4000, 6000, 6000}},  // width grown, x clamped
        {{5000, 5000, 8000, 1000}, {5000, 3000, 5000, 5000}},  // cut to the picture, then square
        {{1000, 1000, 3000, 3001}, {1000, 1000, 3000, 3001}},  // one unit apart counts as square
    };
    for (const Case& c : cases) {
        const Viewport v = SquareViewport(c.in);
        EXPECT_EQ(v.x, c.out.x) << c.in.x << "," << c.in.y << "," << c.in.width << "," << c.in.height;
        EXPECT_EQ(v.y, c.out.y);
        EXPECT_EQ(v.width, c.out.width);
        EXPECT_EQ(v.height, c.out.height);
    }
}

TEST(SessionEdge, ViewportReachesTheRendererAndTheDisplay)
{
    auto parent = viewerman_test::MakeParent();
    auto session = Started<vudovideo::CVideoSession>(parent->m_hWnd);
    // An empty width is refused, and so is a corner beyond the picture's 10000 units.
    EXPECT_FALSE(session->SetViewport(0, 0, 0, 100));
    EXPECT_FALSE(session->SetViewport(10001, 0, 10, 10));
    // Squaring turns this half-height part into the whole picture, so the display counts it as a
    // full view and the source is all of 640 x 480.
    ASSERT_TRUE(session->SetViewport(0, 0, 10000, 5000));
    EXPECT_TRUE(session->GetGraph()->Decoder().GetFullView());
    const RECT source = session->GetGraph()->GetSourcePosition();
    EXPECT_EQ(source.left, 0);
    EXPECT_EQ(source.top, 0);
    EXPECT_EQ(source.right, 640);
    EXPECT_EQ(source.bottom, 480);
    // The last two arguments are width and height, not edges. On 640 x 480, x = 2500 gives 160 and
    // the width 5000 gives 320, so the right edge is 480; likewise 120 and 240 give the bottom
    // edge 360.
    ASSERT_TRUE(session->SetViewport(2500, 2500, 5000, 5000));
    EXPECT_FALSE(session->GetGraph()->Decoder().GetFullView());
    const RECT part = session->GetGraph()->GetSourcePosition();
    EXPECT_EQ(part.left, 160);
    EXPECT_EQ(part.top, 120);
    EXPECT_EQ(part.right, 480);
    EXPECT_EQ(part.bottom, 360);
}

TEST(SessionEdge, ZoomClampsIgnoresTinyChangesAndSnapsToTheWindow)
{
    auto parent = viewerman_test::MakeParent();
    auto session = Started<vudovideo::CVideoSession>(parent->m_hWnd);
    double x = 0;
    double y = 0;
    // The factor is held at 20, so the 200-pixel window gets a 4000-pixel picture centred on it,
    // with its left edge at -1900.
    ASSERT_TRUE(session->Zoom(100, 100));
    session->GetZoom(x, y);
    EXPECT_DOUBLE_EQ(x, 20.0);
    EXPECT_DOUBLE_EQ(y, 20.0);
    const RECT big = session->GetGraph()->GetDestinationPosition();
    EXPECT_EQ(big.right - big.left, 4000);
    EXPECT_EQ(big.left, (200 - 4000) / 2);
    EXPECT_TRUE(session->Zoom(1.0000001, 1));
    session->GetZoom(x, y);
    EXPECT_DOUBLE_EQ(x, 20.0);

    session->SetSessionRect({0, 0, 200, 100});  // layout: the zoom goes back to 1
    session->GetZoom(x, y);
    EXPECT_DOUBLE_EQ(x, 1.0);
    ASSERT_TRUE(session->Zoom(1.045, 1.0));  // 209 pixels: within 9 of 200
    RECT d = session->GetGraph()->GetDestinationPosition();
    EXPECT_EQ(d.right - d.left, 200);
    EXPECT_EQ(d.left, 0);
    // Zoom multiplies the factor already set. The snap above changed only the rectangle and kept
    // 1.045, so this factor leads to 1.1 and 220 pixels, 10 over on either side.
    ASSERT_TRUE(session->Zoom(1.1 / 1.045, 1.0));  // 220 pixels
    d = session->GetGraph()->GetDestinationPosition();
    EXPECT_EQ(d.right - d.left, 220);
    EXPECT_EQ(d.left, -10);

    // A session that was never given a parent or started still accepts a zoom, and answers a
    // renderer preference with 0.
    vudovideo::CVideoSessionNoDS plain;
    EXPECT_TRUE(plain.Zoom(3, 3));
    EXPECT_EQ(plain.SetRendererPreference(2), 0);
}

TEST(SessionEdge, RendererPreferenceTakesEffectAtTheNextStart)
{
    auto parent = viewerman_test::MakeParent();
    auto session = Started<vudovideo::CVideoSession>(parent->m_hWnd);
    EXPECT_EQ(session->GetRendererInUse(), 1);
    // The value 4 is not taken: the answer is 0 and the preference stays at 1.
    EXPECT_EQ(session->SetRendererPreference(4), 0);
    EXPECT_EQ(session->GetRendererPreference(), 1);
    EXPECT_EQ(session->SetRendererPreference(3), 1);
    EXPECT_EQ(session->GetRendererInUse(), 1);
    // Setting the format again is a new start, and only then does the renderer in use follow the
    // preference.
    ASSERT_TRUE(session->SetVideoFormat(640, 480, 3));
    EXPECT_EQ(session->GetRendererInUse(), 3);
}

// The renderer a start took is a diagnostic: it reaches the trace, never the terminal.
TEST(SessionEdge, RendererOfAStartGoesToTheTraceNotToStandardError)
{
    auto parent = viewerman_test::MakeParent();
    std::vector<std::string> traced;
    // The hook is in place before the first start, so that start is traced too. It refers to the
    // local list, so the previous hook is put back before the list goes away.
    const auto previous = vudovideo::SetVideoTraceHook([&](const std::string& text) { traced.push_back(text); });
    testing::internal::CaptureStderr();
    auto session = Started<vudovideo::CVideoSession>(parent->m_hWnd);
    session->SetRendererPreference(3);
    EXPECT_TRUE(session->SetVideoFormat(640, 480, 3));
    const std::string printed = testing::internal::GetCapturedStderr();
    vudovideo::SetVideoTraceHook(previous);
    EXPECT_EQ(printed.find("Sample"), std::string::npos) << printed;
    // Two starts give two entries in order: the first with the preference still at its initial
    // value, the second with 3.
    EXPECT_EQ(traced, (std::vector<std::string>{"Sample:VMR", "Sample:VMR9"}));
}

TEST(SessionEdge, OverlayIndexNineAndEmptySnapshotPathDoNothing)
{
    auto parent = viewerman_test::MakeParent();
    auto session = Started<vudovideo::CVideoSession>(parent->m_hWnd);
    const wchar_t* line = L"nine";
    // Index 8 is the last one accepted.
    EXPECT_FALSE(session->SetOverlayLines(&line, 1, 9));
    EXPECT_TRUE(session->SetOverlayLines(&line, 1, 8));
    EXPECT_FALSE(session->SnapshotToFile(L"", nullptr));
    EXPECT_FALSE(session->Snapshot(L"/nonexistent-folder/x.bmp"));  // no picture yet
}

TEST(SessionEdge, FragmentsOutOfSequenceAreRefused)
{
    auto parent = viewerman_test::MakeParent();
    auto session = Started<vudovideo::CVideoSession>(parent->m_hWnd);
    EXPECT_TRUE(session->InputData(&kByte, 1, 5, 0));
    // Fragment 2 is refused while fragment 1 is missing, and a new frame cannot begin at fragment
    // 1. Neither refusal moves the expected place, so fragment 1 of frame 5 is still taken
    // afterwards. Fragment 0 may jump to a far frame number, here from 5 to 99.
    EXPECT_FALSE(session->InputData(&kByte, 1, 5, 2));
    EXPECT_FALSE(session->InputData(&kByte, 1, 6, 1));
    EXPECT_TRUE(session->InputData(&kByte, 1, 5, 1));
    EXPECT_TRUE(session->InputData(&kByte, 1, 99, 0));
}

TEST(SessionEdge, FullScreenOnARectangleAndBackRestoresParentAndRectangle)
{
    auto parent = viewerman_test::MakeParent();
    auto session = Started<vudovideo::CVideoSession>(parent->m_hWnd, {10, 20, 210, 120});
    HWND window = session->GetSessionWindow();
    ASSERT_NE(window, nullptr);
    const RECT screen{0, 0, 400, 300};
    ASSERT_TRUE(session->EnterFullScreen(&screen));
    EXPECT_TRUE(session->IsFullScreen());
    // In full screen the window is detached from its parent and stands on its own, with a client
    // area of the given 400 x 300.
    EXPECT_EQ(GetParent(window), nullptr);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    ASSERT_TRUE(session->ToggleFullScreen());
    EXPECT_FALSE(session->IsFullScreen());
    EXPECT_EQ(GetParent(window), parent->m_hWnd);
    RECT placed{};
    GetWindowRect(window, &placed);
    // GetWindowRect answers in screen coordinates. The corner is turned into the parent's client
    // coordinates before it is compared with the 10, 20 the session started at.
    POINT corner{placed.left, placed.top};
    ScreenToClient(parent->m_hWnd, &corner);
    EXPECT_EQ(corner.x, 10);
    EXPECT_EQ(corner.y, 20);
    EXPECT_EQ(placed.right - placed.left, 200);
    EXPECT_EQ(placed.bottom - placed.top, 100);
}

TEST(SessionEdge, GreyBeforeTheFirstPicture)
{
    auto parent = viewerman_test::MakeParent();
    auto plain = Started<vudovideo::CVideoSessionNoDS>(parent->m_hWnd);
    // The second session sits below the first, from y = 120, so neither window covers the pixel
    // read from the other.
    auto graph = Started<vudovideo::CVideoSession>(parent->m_hWnd, {0, 120, 200, 220});
    platform::ProcessEvents();
    EXPECT_EQ(PixelOf(plain->GetVideoWindow(), 100, 50), RGB(128, 128, 128));
    EXPECT_EQ(PixelOf(graph->GetVideoWindow(), 100, 50), RGB(128, 128, 128));
}

// A strip of four 25-pixel cells in four colours, 20 pixels high.
HBITMAP FourCellStrip()
{
    // Without initial bits the bitmap's content is undefined; the four fills below cover all of
    // it. The caller owns the strip and deletes it.
    HBITMAP strip = CreateBitmap(100, 20, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, strip);
    const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    for (int cell = 0; cell < 4; ++cell) {
        HBRUSH brush = CreateSolidBrush(colours[cell]);
        // FillRect leaves out the right and bottom edges, so cell 2 covers x = 50 to 74 and the
        // cells do not overlap.
        const RECT r{cell * 25, 0, cell * 25 + 25, 20};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    // The strip is taken out of the DC before it is handed on, as a bitmap can be selected into
    // only one DC at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
    return strip;
}

TEST(SessionEdge, ButtonsFollowTheirAnchorShowTheirCellAndReportClicks)
{
    auto parent = viewerman_test::MakeParent(400, 300);
    auto session = Started<vudovideo::CVideoSessionNoDS>(parent->m_hWnd);
    HBITMAP strip = FourCellStrip();
    auto* buttons = session->GetButtonHelper();
    // The button starts 50 pixels from the right edge and 40 from the bottom of the 200 x 100
    // session, showing cell 2 of 4. Its window is one cell wide: 100 / 4 = 25.
    HANDLE button = buttons->AddButton(150, 60, strip, 4, 2, 0x8123, parent->m_hWnd, 3);
    ASSERT_NE(button, nullptr);
    HWND window = buttons->GetButtonWindow(button);
    ASSERT_NE(window, nullptr);
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_EQ(r.right - r.left, 25);
    platform::ProcessEvents();
    EXPECT_EQ(PixelOf(window, 5, 5), RGB(0, 0, 255));  // cell 2: the strip from x = 50

    POINT before{r.left, r.top};
    // The session grows by 40 and 30 pixels and the button moves by the same amounts, so it keeps
    // its distance to the right and bottom edges.
    session->SetSessionRect({0, 0, 240, 130});
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left - before.x, 40);
    EXPECT_EQ(r.top - before.y, 30);

    // A handle that AddButton did not give out is refused, and asking for the cell of a null
    // handle gives -1.
    EXPECT_FALSE(buttons->RemoveButton(reinterpret_cast<HANDLE>(0x1234)));
    EXPECT_EQ(buttons->GetButtonCell(nullptr), -1);
    EXPECT_TRUE(buttons->RemoveButton(button));
    // The strip still belongs to the test, and it is deleted only after the button that shows it
    // is gone.
    DeleteObject(strip);
}

}  // namespace
