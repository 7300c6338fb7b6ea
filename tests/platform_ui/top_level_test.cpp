// What a top-level window shows the window system and what the window system does to it.
#include "gdi/dc.h"
#include "gdi/icons.h"
#include "platform/windows/event_loop.h"
#include "ui/CWnd.h"
#include "ui/top_level.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"
#include "ui/window_widget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// A frameless top-level window whose upper 20 pixels are its title band.
class Frame : public CWnd {
public:
    // Holds the type of each WM_SIZE in order of arrival. The minimise test reads the last two
    // entries, so sizes recorded earlier do not disturb it.
    std::vector<UINT> sizes;
    std::vector<CPoint> moves;
    int closes = 0;

protected:
    afx_msg LRESULT OnNcHitTest(CPoint point)
    {
        // The point of WM_NCHITTEST is in screen coordinates, so it is mapped before the
        // comparison. Client y 19 still answers HTCAPTION and y 20 answers HTCLIENT.
        CPoint client = point;
        ScreenToClient(&client);
        return client.y < 20 ? HTCAPTION : HTCLIENT;
    }
    afx_msg void OnSize(UINT type, int, int) { sizes.push_back(type); }
    afx_msg void OnMove(int x, int y) { moves.emplace_back(x, y); }
    // Counts the request without passing it to CWnd, so the window stays open and the close test
    // can check its handle afterwards.
    afx_msg void OnClose() { ++closes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Frame, CWnd)
    ON_WM_NCHITTEST()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

class TopLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // WS_VISIBLE shows the frame at once, and the events this leaves pending are processed
        // before a test body starts.
        ASSERT_TRUE(frame_.CreateEx(0, L"Static", L"First", WS_POPUP | WS_VISIBLE, 100, 100, 200, 120, nullptr, nullptr));
        platform::ProcessEvents();
    }
    void TearDown() override
    {
        // The window goes while frame_ is still a live object. The folder call then replaces the
        // path set by the icon test, even when a failed assertion left that test early.
        frame_.DestroyWindow();
        platform::SetIconFolder(L"");
    }
    // Looks the widget up from the handle on each call and has no null check, so it may be used
    // only while the frame has its window.
    QWidget* Widget() { return platform::ui::FindUiWindow(frame_.m_hWnd)->widget; }

    void Mouse(QEvent::Type type, QPoint global, Qt::MouseButtons buttons)
    {
        // The local position is worked out from where the widget is now, so it stays right after a
        // drag. With the frame at (100, 100), global (150, 110) becomes local (50, 10).
        const QPoint local = Widget()->mapFromGlobal(global);
        QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        // sendEvent delivers synchronously, so the handlers have run when Mouse returns. The
        // buttons argument is the state after the event, which is why a release passes NoButton.
        QApplication::sendEvent(Widget(), &event);
    }

    Frame frame_;
};

TEST_F(TopLevelTest, TitleReachesTheWindowSystem)
{
    EXPECT_EQ(Widget()->windowTitle(), QString("First"));
    frame_.SetWindowText(L"Rivozor-配置");
    EXPECT_EQ(Widget()->windowTitle(), QString::fromStdWString(L"Rivozor-配置"));
}

TEST_F(TopLevelTest, IconFromItsFileWithMagentaTransparent)
{
    // The process id in the name keeps test runs in progress at the same time out of each other's
    // folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("icons-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // 2 x 1 pixels, bottom-up 24-bit rows: magenta, then pure blue.
    const unsigned char bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,
                                 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 255, 0, 255, 255, 0, 0, 0, 0};
    // The loader finds an icon by its number: resource 128 is read from icon128.bmp, while 129 has
    // no file here and loads as null.
    std::FILE* file = std::fopen((folder / "icon128.bmp").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bmp, 1, sizeof bmp, file);
    std::fclose(file);

    EXPECT_EQ(LoadIconW(nullptr, MakeIconResource(128)), nullptr) << "no icon folder yet";
    platform::SetIconFolder(folder.wstring());
    EXPECT_EQ(LoadIconW(nullptr, MakeIconResource(129)), nullptr);
    HICON icon = LoadIconW(nullptr, MakeIconResource(128));
    ASSERT_NE(icon, nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(platform::IconSize(icon, width, height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);

    // SetIcon hands back the icon it replaces, and the frame had no big icon before.
    EXPECT_EQ(frame_.SetIcon(icon, TRUE), nullptr);
    frame_.SetIcon(icon, FALSE);
    EXPECT_EQ(frame_.GetIcon(TRUE), icon);
    EXPECT_FALSE(Widget()->windowIcon().isNull());

    // Drawn over white: the magenta pixel lets the white through.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    // The previous bitmap is kept so it can be selected back below, because a bitmap still
    // selected into a device context cannot be deleted.
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 4, 4};
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    FillRect(dc, &all, white);
    // The 2 x 1 icon drawn at (1, 1) covers pixels (1, 1) and (2, 1). A COLORREF holds blue in its
    // high byte, so pure blue reads as 0xFF0000.
    EXPECT_TRUE(DrawIcon(dc, 1, 1, icon));
    EXPECT_EQ(GetPixel(dc, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 2, 1), 0xFF0000u) << "blue as a COLORREF";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteObject(white);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);

    // The frame gives up both icons before the handle is destroyed, so it is not left holding a
    // dead one.
    frame_.SetIcon(nullptr, TRUE);
    frame_.SetIcon(nullptr, FALSE);
    EXPECT_TRUE(DestroyIcon(icon));
    // The handle is stale by now, so destroying it again has to report failure.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(nullptr, 0, 0, icon));
    std::filesystem::remove_all(folder);
}

TEST_F(TopLevelTest, MinimiseAndRestoreAreTold)
{
    EXPECT_FALSE(frame_.IsIconic());
    frame_.ShowWindow(SW_MINIMIZE);
    // The window system's answer to a state change arrives as events, so each ShowWindow is
    // followed by processing them before the state is checked.
    platform::ProcessEvents();
    EXPECT_TRUE(frame_.IsIconic());
    frame_.ShowWindow(SW_SHOWNORMAL);
    platform::ProcessEvents();
    EXPECT_FALSE(frame_.IsIconic());
    EXPECT_TRUE(frame_.IsWindowVisible());
    // Guards the index below: size() - 2 would wrap round with fewer than two entries.
    ASSERT_GE(frame_.sizes.size(), 2u);
    EXPECT_EQ(frame_.sizes[frame_.sizes.size() - 2], SIZE_MINIMIZED);
    EXPECT_EQ(frame_.sizes.back(), SIZE_RESTORED);
}

TEST_F(TopLevelTest, TitleBandDragsTheWindow)
{
    CRect before;
    frame_.GetWindowRect(&before);
    // Ten pixels below the top lies inside the 20-pixel band, so the hit test answers HTCAPTION.
    // The 30 by 40 pointer move takes the corner from (100, 100) to (130, 140).
    const QPoint press(before.left + 50, before.top + 10);
    Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    Mouse(QEvent::MouseMove, press + QPoint(30, 40), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, press + QPoint(30, 40), Qt::NoButton);
    CRect after;
    frame_.GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft(), CPoint(before.left + 30, before.top + 40));
    ASSERT_FALSE(frame_.moves.empty());

    // Below the band the press is the window's own: nothing moves.
    const QPoint body(after.left + 50, after.top + 60);
    Mouse(QEvent::MouseButtonPress, body, Qt::LeftButton);
    Mouse(QEvent::MouseMove, body + QPoint(30, 40), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, body + QPoint(30, 40), Qt::NoButton);
    CRect still;
    frame_.GetWindowRect(&still);
    EXPECT_EQ(still, after);
}

TEST_F(TopLevelTest, ATapOrAWobbleOnTheTitleBandMovesNothing)
{
    CRect before;
    frame_.GetWindowRect(&before);
    const QPoint press(before.left + 50, before.top + 10);
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    // The wobble below is distance - 1 pixels, which would be no movement at all if the distance
    // were 1.
    ASSERT_GT(distance, 1);
    // A tap, then a press that wobbles within the drag distance, then a move with no button.
    Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, press, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    Mouse(QEvent::MouseMove, press + QPoint(distance - 1, 0), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, press + QPoint(distance - 1, 0), Qt::NoButton);
    // The pointer goes well past the drag distance here, so a press remembered after its release
    // would show as a moved window.
    Mouse(QEvent::MouseMove, press + QPoint(60, 40), Qt::NoButton);
    CRect after;
    frame_.GetWindowRect(&after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(frame_.moves.empty());
}

TEST_F(TopLevelTest, CloseRequestArrivesAsWmClose)
{
    // Goes through QWidget::close, the toolkit's own way of asking, to check that it is turned
    // into WM_CLOSE.
    Widget()->close();
    EXPECT_EQ(frame_.closes, 1);
    EXPECT_TRUE(::IsWindow(frame_.m_hWnd)) << "the window decides what a close means";
}

}  // namespace
