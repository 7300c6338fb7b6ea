/*
 * Checks a button whose face is one of three pictures cut from a single strip, with magenta pixels
 * left out of its shape, and the bitmap classes that work with such strips. The fixture paints a
 * strip in memory, creates a dialog and gives the strip to its button; tests then send messages to
 * the button and read colours back from a shot of the dialog. The button's shape comes from
 * painting, so tests that send pointer messages take a shot first. The last tests use the bitmap
 * classes directly, partly on the shipped picture files.
 */
#include "CMyBitmap.h"
#include "CSkinButton.h"
#include "WindowShot.h"

#include "gdi/CDC.h"
#include "gdi/dc.h"
#include "gdi/regions.h"
#include "ui/CDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr UINT kDialogId = 9211;
constexpr int kButton = 10;
constexpr int kCorner = 3;  // magenta square at each corner of each picture

// The template asks for 100 x 40, unlike the 75 x 27 of one picture, so a test can tell that the
// button took the picture's size.
const DialogItem kItems[] = {
    {kButton, WC_BUTTONW, BS_PUSHBUTTON, {30, 20, 130, 60}, false, L"Init"},
};
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {200, 100}, L"Buttons", kItems}};

// A COLORREF is 0x00BBGGRR: 0x400080 is blue 0x40, green 0, red 0x80. The three differ, so one
// pixel tells which picture is shown.
const COLORREF kFaces[] = {0x804000, 0x008040, 0x400080};  // pictures 0, 1, 2

// A 225 x 27 strip of three solid pictures with magenta corners.
HBITMAP Strip()
{
    // The caller owns the bitmap returned and deletes it, as TearDown does.
    HBITMAP strip = ::CreateCompatibleBitmap(nullptr, 225, 27);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, strip);
    for (int picture = 0; picture < 3; ++picture) {
        CDC::FromHandle(dc)->FillSolidRect(picture * 75, 0, 75, 27, kFaces[picture]);
        // For picture 1 the squares start at x 75 and 75 + 72 = 147, and at y 0 and 24, so they
        // end on its last column, 149, and last row, 26.
        for (const POINT corner : {POINT{0, 0}, POINT{75 - kCorner, 0}, POINT{0, 27 - kCorner},
                                   POINT{75 - kCorner, 27 - kCorner}})
            CDC::FromHandle(dc)->FillSolidRect(picture * 75 + corner.x, corner.y, kCorner, kCorner,
                                               CSkinButton::kMagenta);
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return strip;
}

class ButtonDialog : public CDialog {
public:
    ButtonDialog() : CDialog(kDialogId, nullptr) {}
    CSkinButton button;

protected:
    // Ties the member to the template's button while the dialog is being created, so the button
    // has no window before Create.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kButton, button); }
};

LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class PictureButton : public testing::Test {
protected:
    void SetUp() override
    {
        strip = Strip();
        ASSERT_TRUE(dialog.Create(kDialogId, nullptr));
        dialog.ShowWindow(SW_SHOW);
        ASSERT_TRUE(dialog.button.SetBitmap(strip));
    }
    // The window goes before the strip, so no paint can come after the bitmap is deleted.
    void TearDown() override
    {
        dialog.DestroyWindow();
        ::DeleteObject(strip);
    }
    // The face colour in the middle of the button, as the dialog shows it.
    COLORREF Face()
    {
        const WindowShot shot(dialog.GetSafeHwnd());
        // The button's place in the dialog plus (10, 5), which is past the three-pixel corners and
        // on the plain face.
        return shot.At(30 + 10, 20 + 5);
    }

    HBITMAP strip = nullptr;
    ButtonDialog dialog;
};

} // namespace

TEST_F(PictureButton, TakesOnePictureOfTheStripAtTheSamePlace)
{
    // Read in screen coordinates and turned into the dialog's: the top left stays at (30, 20)
    // while the size shrinks from 100 x 40 to 75 x 27.
    RECT placed{};
    dialog.button.GetWindowRect(&placed);
    dialog.ScreenToClient(&placed);
    EXPECT_EQ(placed.left, 30);
    EXPECT_EQ(placed.top, 20);
    EXPECT_EQ(placed.right - placed.left, 75);
    EXPECT_EQ(placed.bottom - placed.top, 27);
    EXPECT_EQ(Face(), kFaces[0]);
    // A null bitmap is reported as a failure, yet it still takes the former face away.
    EXPECT_FALSE(dialog.button.SetBitmap(nullptr));
    EXPECT_FALSE(dialog.button.HasFace());
}

TEST_F(PictureButton, MagentaCornersAreOutsideItsShape)
{
    Face();  // painted once: the shape exists
    const WindowShot shot(dialog.GetSafeHwnd());
    EXPECT_NE(shot.At(30, 20), CSkinButton::kMagenta);  // the dialog shows through
    // (74, 26) is the last pixel of a 75 x 27 picture, so this is the corner opposite the one
    // above.
    EXPECT_NE(shot.At(30 + 74, 20 + 26), CSkinButton::kMagenta);
    // (1, 1) is inside the button's rectangle but in a magenta square, so it must not count as
    // hovering.
    dialog.button.SendMessage(WM_MOUSEMOVE, 0, At(1, 1));
    EXPECT_FALSE(dialog.button.IsHovering());
    dialog.button.SendMessage(WM_MOUSEMOVE, 0, At(30, 10));
    EXPECT_TRUE(dialog.button.IsHovering());
    EXPECT_EQ(Face(), kFaces[1]);
    // Moving from the face to a corner ends the hover although the pointer has not left the
    // rectangle.
    dialog.button.SendMessage(WM_MOUSEMOVE, 0, At(74, 26));  // a corner again
    EXPECT_FALSE(dialog.button.IsHovering());
    EXPECT_EQ(Face(), kFaces[0]);
}

TEST_F(PictureButton, PressedShowsPictureTwoUntilReleased)
{
    Face();
    dialog.button.SendMessage(WM_MOUSEMOVE, 0, At(30, 10));
    dialog.button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(30, 10));
    EXPECT_TRUE(dialog.button.IsPressed());
    EXPECT_EQ(Face(), kFaces[2]);
    dialog.button.SendMessage(WM_LBUTTONUP, 0, At(30, 10));
    EXPECT_FALSE(dialog.button.IsPressed());
    EXPECT_EQ(Face(), kFaces[0]);  // until the pointer moves again

    // The space bar presses the button without a pointer: picture 2 while it is down, picture 0
    // once it is up.
    dialog.button.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(Face(), kFaces[2]);
    dialog.button.SendMessage(WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(Face(), kFaces[0]);
}

TEST_F(PictureButton, DisabledShowsPictureTwoWithAGreyCaption)
{
    dialog.button.EnableButton(FALSE);
    EXPECT_TRUE(dialog.button.GetStyle() & WS_DISABLED);
    // Taken after the button is disabled and used for both the face colour and the caption scan,
    // so they describe the same painting.
    const WindowShot shot(dialog.GetSafeHwnd());
    EXPECT_EQ(dialog.button.GetShownPicture(), 2);
    EXPECT_EQ(shot.At(30 + 10, 20 + 5), kFaces[2]);
    // The caption's pixels are grey (100, 100, 100) blended into the face, which has no green.
    int green = 0;
    // Scans x 33 to 101 and y 23 to 43. Staying clear of the corners keeps out the dialog's
    // background, whose green would spoil the maximum.
    for (int y = 20 + kCorner; y < 47 - kCorner; ++y)
        for (int x = 30 + kCorner; x < 105 - kCorner; ++x)
            green = std::max(green, static_cast<int>(GetGValue(shot.At(x, y))));
    // A pixel fully covered by the caption has green 100 and a partly covered one less. A black
    // caption would leave 0 and a white one would reach 255.
    EXPECT_GE(green, 80);
    EXPECT_LE(green, 100);
    dialog.button.EnableButton(TRUE);
    EXPECT_EQ(Face(), kFaces[0]);
}

TEST(MyBitmap, RegionRunsAndTransparentDrawing)
{
    CMyBitmap plain;
    ASSERT_TRUE(plain.Attach(::CreateCompatibleBitmap(nullptr, 6, 4)));  // black, no magenta
    const std::vector<RECT> runs = plain.OpaqueRuns(CSkinButton::kMagenta);
    // With no key colour in the bitmap each row is one unbroken run, so 4 rows give 4 rectangles,
    // each from 0 to the exclusive right edge 6.
    ASSERT_EQ(runs.size(), 4u);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(runs[static_cast<std::size_t>(row)].left, 0);
        EXPECT_EQ(runs[static_cast<std::size_t>(row)].right, 6);
        EXPECT_EQ(runs[static_cast<std::size_t>(row)].top, row);
    }
    HRGN whole = plain.CreateRegion(CSkinButton::kMagenta);
    RECT box{};
    ASSERT_NE(::GetRgnBox(whole, &box), ERROR);
    EXPECT_EQ(box.right, 6);
    EXPECT_EQ(box.bottom, 4);
    ::DeleteObject(whole);

    CMyBitmap mono;
    ASSERT_TRUE(mono.Attach(::CreateBitmap(4, 4, 1, 1, nullptr)));
    EXPECT_EQ(mono.CreateRegion(0), nullptr);  // one bit per pixel: no region

    // Key-coloured pixels leave the destination as it was.
    CMyBitmap sprite;
    ASSERT_TRUE(sprite.Attach(::CreateCompatibleBitmap(nullptr, 4, 2)));
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = dc.SelectObject(sprite.GetSafeHandle());
        dc.FillSolidRect(0, 0, 2, 2, CSkinButton::kMagenta);
        dc.FillSolidRect(2, 0, 2, 2, 0x123456);
        // A bitmap can be selected into one device context at a time, so it is released here
        // before the sprite is drawn.
        dc.SelectObject(old);
    }
    HBITMAP target = ::CreateCompatibleBitmap(nullptr, 8, 4);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(target);
    dc.FillSolidRect(0, 0, 8, 4, 0x00AA00);
    // Drawn at (2, 1), the 4 x 2 sprite covers x 2 to 5 and y 1 to 2. Its magenta half falls on x
    // 2 and 3, which stay green, its coloured half on 4 and 5, and x 6 is just outside.
    EXPECT_TRUE(sprite.DrawTransparent(&dc, 2, 1, CSkinButton::kMagenta));
    EXPECT_EQ(dc.GetPixel(2, 1), 0x00AA00u);
    EXPECT_EQ(dc.GetPixel(3, 2), 0x00AA00u);
    EXPECT_EQ(dc.GetPixel(4, 1), 0x123456u);
    EXPECT_EQ(dc.GetPixel(5, 2), 0x123456u);
    EXPECT_EQ(dc.GetPixel(6, 1), 0x00AA00u);
    // The target has to leave the device context first, as GDI does not delete a bitmap that is
    // still selected.
    dc.SelectObject(old);
    ::DeleteObject(target);
}

TEST(EnBitmap, LoadsOnceFromAPictureFile)
{
    CEnBitmap bitmap;
    // Neither failed load, by resource number or by a missing path, may use up the object: the
    // load after them must succeed.
    EXPECT_FALSE(bitmap.LoadImage(101, L"GIF", nullptr, 0));
    EXPECT_FALSE(bitmap.LoadImage(L"/nonexistent/picture.bmp", 0));
    ASSERT_TRUE(bitmap.LoadImage(std::wstring(RIVOZOR_SHIPPED_SKIN L"/picture_button.bmp").c_str(), 0));
    BITMAP info{};
    bitmap.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 225);
    EXPECT_EQ(info.bmHeight, 27);
    const HBITMAP held = bitmap.GetSafeHandle();
    // An object that already holds a picture refuses another and keeps its handle, even when the
    // second file is a different one.
    EXPECT_FALSE(bitmap.LoadImage(std::wstring(RIVOZOR_SHIPPED_SKIN L"/close.bmp").c_str(), 0));
    EXPECT_EQ(bitmap.GetSafeHandle(), held);
}

TEST(SkinButtonFile, TheShippedStripHasMagentaCorners)
{
    CMyBitmap strip;
    ASSERT_TRUE(strip.LoadImage(std::wstring(RIVOZOR_SHIPPED_SKIN L"/picture_button.bmp").c_str(), 0));
    HRGN shape = strip.CreateRegion(CSkinButton::kMagenta);
    // Picture 1, for example, is tested at (75, 0) and (149, 26), which must be outside the shape,
    // and at (112, 13), its middle, which must be inside.
    for (int picture = 0; picture < 3; ++picture) {
        EXPECT_FALSE(::PtInRegion(shape, picture * 75, 0)) << picture;
        EXPECT_FALSE(::PtInRegion(shape, picture * 75 + 74, 26)) << picture;
        EXPECT_TRUE(::PtInRegion(shape, picture * 75 + 37, 13)) << picture;
    }
    ::DeleteObject(shape);
}
