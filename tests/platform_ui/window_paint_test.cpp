/*
 * Creates small windows, grabs them as images and compares single pixels with the colours their
 * handlers filled in. Painted supplies those handlers: painting fills the client area or just its
 * left half, while erasing counts the call and draws nothing. The tests then tell child from
 * parent, border from client area and masked corner from window by colour or alpha.
 */
#include "gdi/regions.h"
#include "platform/windows/event_loop.h"
#include "ui/CPaintDC.h"
#include "ui/CWnd.h"
#include "ui/qt_windows.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

COLORREF PixelAt(const QImage& image, int x, int y)
{
    const QColor c = QColor::fromRgba(image.pixel(x, y));
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

class Painted : public CWnd {
public:
    explicit Painted(COLORREF colour, bool fill_all = true) : colour_(colour), fill_all_(fill_all) {}
    int erased = 0;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        // The 40-pixel-wide child fills 0 to 19 in its own coordinates, which is 20 to 39 in the
        // parent. The test therefore samples x = 25 for blue and x = 55 for the parent's red.
        if (!fill_all_)
            r.right = r.Width() / 2;
        dc.FillSolidRect(&r, colour_);
    }
    // TRUE reports the background as erased although nothing was drawn, so what OnPaint leaves out
    // keeps whatever lies beneath.
    afx_msg BOOL OnEraseBkgnd(CDC*)
    {
        ++erased;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()

private:
    COLORREF colour_;
    bool fill_all_;
};

BEGIN_MESSAGE_MAP(Painted, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST(WindowPaintTest, ChildPaintsOverItsParentAndLeavesItsUnpaintedPartTransparent)
{
    Painted parent(RGB(255, 0, 0));
    Painted child(RGB(0, 0, 255), false);
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, nullptr, nullptr));
    ASSERT_TRUE(child.Create(nullptr, L"", WS_VISIBLE, CRect(20, 10, 60, 50), &parent, 1));
    const QImage image = platform::ui::GrabWindow(parent.m_hWnd);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(PixelAt(image, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(image, 25, 20), RGB(0, 0, 255));   // the child's painted half
    EXPECT_EQ(PixelAt(image, 55, 20), RGB(255, 0, 0));   // its other half shows the parent
    EXPECT_GE(child.erased, 1);
}

TEST(WindowPaintTest, InvalidatingARegionRepaintsWithErasing)
{
    Painted window(RGB(0, 255, 0));
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr));
    platform::ProcessEvents();
    // Creation may already have erased the window, so the test compares against this count instead
    // of zero.
    const int erased = window.erased;
    const POINT triangle[3] = {{5, 5}, {30, 5}, {5, 25}};
    HRGN region = CreatePolygonRgn(triangle, 3, ALTERNATE);
    ASSERT_TRUE(InvalidateRgn(window.m_hWnd, region, TRUE));
    ASSERT_TRUE(UpdateWindow(window.m_hWnd));
    EXPECT_GT(window.erased, erased);
    EXPECT_TRUE(DeleteObject(region)) << "the region stays the caller's";
    EXPECT_FALSE(InvalidateRgn(reinterpret_cast<HWND>(0x7777), nullptr, TRUE));
}

TEST(WindowPaintTest, BorderIsDrawnOutsideTheClientArea)
{
    Painted window(RGB(0, 255, 0));
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr));
    const QImage image = platform::ui::GrabWindow(window.m_hWnd);
    EXPECT_NE(PixelAt(image, 0, 0), RGB(0, 255, 0));
    // Green at (1, 1) but not at (0, 0) pins the border to one pixel.
    EXPECT_EQ(PixelAt(image, 1, 1), RGB(0, 255, 0));
}

TEST(WindowPaintTest, WindowRegionMasksTheCorners)
{
    Painted window(RGB(0, 255, 0));
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr, nullptr));
    // The region's right and bottom edges are exclusive, so 61 covers all 60 pixels. The window
    // takes over the region, hence no DeleteObject here.
    window.SetWindowRgn(CreateRoundRectRgn(0, 0, 61, 61, 20, 20), TRUE);
    const QImage image = platform::ui::GrabWindow(window.m_hWnd);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(PixelAt(image, 30, 30), RGB(0, 255, 0));
}

}  // namespace
