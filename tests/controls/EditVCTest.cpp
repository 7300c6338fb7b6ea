/*
 * Checks that the edit control centres its single text line by moving its client area, and that
 * the strips this leaves above and below are painted. Each test creates a dialog from the
 * registered template, gives the edit a font of known text height and then sends WM_GETDLGCODE,
 * the message on which the layout is expected. The font has to be set before that message, since
 * the insets follow from its height.
 */
#include "CTsEditVC.h"
#include "WindowShot.h"

#include "gdi/CFont.h"
#include "gdi/dc.h"
#include "gdi/text.h"
#include "ui/CDialog.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr UINT kDialogId = 9212;
constexpr int kEdit = 10;

// 30 pixels high with a 2-pixel edge.
const DialogItem kItems[] = {
    {kEdit, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {20, 20, 220, 50}, false, L"Ky", WS_EX_CLIENTEDGE},
};
// Create finds the template by its id, so this object stands at namespace scope, where it is
// constructed before a test runs.
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {240, 80}, L"Edit", kItems}};

class EditDialog : public CDialog {
public:
    EditDialog() : CDialog(kDialogId, nullptr) {}
    CTsEditVC edit;

protected:
    // Binds the template's edit window to the member while the dialog is being created; `edit` is
    // usable once Create has returned.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kEdit, edit); }
};

// DT_CALCRECT only measures: it sets the rectangle to the text's size and draws nothing.
int KyHeight(HFONT font)
{
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    ::DrawTextW(dc, L"Ky", -1, &r, DT_CALCRECT);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return r.bottom - r.top;
}

// A font whose "Ky" measures `wanted` pixels; null when no size gives it.
std::unique_ptr<CFont> FontOfTextHeight(int wanted)
{
    for (int size = 6; size < 40; ++size) {
        LOGFONTW description{};
        // A negative height asks for the character height without the internal leading, so the
        // measured line is usually taller than `size`; hence the search by measuring.
        description.lfHeight = -size;
        std::wcsncpy(description.lfFaceName, L"DejaVu Sans", LF_FACESIZE - 1);
        auto font = std::make_unique<CFont>();
        if (font->CreateFontIndirect(&description) && KyHeight(*font) == wanted)
            return font;
    }
    return nullptr;
}

} // namespace

TEST(EditVC, TheTextLineSitsInTheMiddleOfTheBox)
{
    struct Case {
        int text_height;
        // Counted from the outer border, not from inside the 2-pixel edge: an inset of 5 leaves a
        // client area of 30 - 10 = 20 pixels, and 0 leaves all 30.
        int inset;  // of the client area from the window's top and bottom
    };
    const Case cases[] = {
        {16, 5},  // (26 - 16) / 2
        {18, 4},
        {40, 0},  // taller than the client area: the text starts at the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text_height);
        // Declared before the dialog so that it is destroyed after it: the edit goes on using the
        // font's handle.
        std::unique_ptr<CFont> font = FontOfTextHeight(c.text_height);
        if (font == nullptr) {
            ADD_FAILURE() << "no font measures " << c.text_height;
            continue;
        }
        EditDialog dialog;
        ASSERT_TRUE(dialog.Create(kDialogId, nullptr));
        dialog.edit.SetFont(font.get(), FALSE);
        RECT before{};
        dialog.edit.GetClientRect(&before);
        // Setting the font alone moves nothing: the client area is still 30 less the two 2-pixel
        // edges.
        EXPECT_EQ(before.bottom, 26);
        dialog.edit.SendMessage(WM_GETDLGCODE);
        RECT window{}, client{};
        dialog.edit.GetWindowRect(&window);
        dialog.edit.GetClientRect(&client);
        POINT origin{0, 0};
        dialog.edit.ClientToScreen(&origin);
        EXPECT_EQ(origin.y - window.top, c.inset);
        EXPECT_EQ(window.bottom - (origin.y + client.bottom), c.inset);
        EXPECT_EQ(origin.x - window.left, 4);  // half the side frame, and 2 more
        EXPECT_EQ(client.right, 200 - 8);
        const RECT top = dialog.edit.GetTopStrip();
        EXPECT_EQ(top.left, 2);
        EXPECT_EQ(top.top, 2);
        // Asked again, the layout stays.
        dialog.edit.SendMessage(WM_GETDLGCODE);
        dialog.edit.GetClientRect(&client);
        EXPECT_EQ(client.bottom, 30 - 2 * c.inset);
        dialog.DestroyWindow();
    }
}

TEST(EditVC, StripsArePaintedInTheWindowColour)
{
    std::unique_ptr<CFont> font = FontOfTextHeight(16);
    ASSERT_NE(font, nullptr);
    EditDialog dialog;
    ASSERT_TRUE(dialog.Create(kDialogId, nullptr));
    dialog.ShowWindow(SW_SHOW);
    dialog.edit.SetFont(font.get(), FALSE);
    dialog.edit.SendMessage(WM_GETDLGCODE);
    dialog.edit.SetBorderColor(0xB3A8A4);
    EXPECT_EQ(dialog.edit.GetBorderColor(), 0xB3A8A4u);
    const WindowShot shot(dialog.GetSafeHwnd());
    // Inside the 2-pixel edge, above and below the text line: the window colour.
    EXPECT_EQ(shot.At(20 + 50, 20 + 3), ::GetSysColor(COLOR_WINDOW));
    // With an inset of 5 the client area covers rows 5 to 24 of the control, so row 3 lies in the
    // top strip (2 to 4) and row 26 in the bottom one (25 to 27).
    EXPECT_EQ(shot.At(20 + 50, 20 + 26), ::GetSysColor(COLOR_WINDOW));
    dialog.DestroyWindow();
}
