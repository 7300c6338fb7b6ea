/*
 * Runs real popups and child pages against a small layout file and checks placement, painting,
 * transparent backgrounds and balloons. The fixture loads the layout and installs a recording
 * balloon host before it creates the popup, and undoes this after destroying it. The layout and
 * the host are process-wide, so a test that left them set would affect later ones. Small recording
 * controls keep what the dialog sends them, and the tests compare that with numbers from the
 * layout or from the windows themselves.
 */
#include "Balloon.h"
#include "CDialogChild.h"
#include "CDialogPopup.h"
#include "SkinnedControls.h"
#include "WindowShot.h"
#include "control_manager.h"

#include "gdi/bitmaps.h"
#include "gdi/dc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

constexpr UINT kDialogId = 9311;
constexpr int kLabel = 10;
constexpr int kHidden = 11;
constexpr int kFocus = 12;
constexpr int kView = 13;
constexpr int kSkinned = 14;

const DialogItem kItems[] = {
    {kLabel, WC_STATICW, SS_LEFT, {30, 60, 130, 80}, false, L"old text"},
    {kHidden, WC_STATICW, SS_LEFT, {30, 90, 130, 110}},
    {kFocus, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {30, 120, 130, 140}},
    {kView, WC_CUSTOMW, 0, {150, 60, 250, 100}},
    {kSkinned, WC_CUSTOMW, 0, {150, 120, 250, 140}},
};
// Makes the template known under its id, so that Create can find it without a resource file.
const DialogTemplateRegistration kRegistration{{kDialogId, WS_POPUP, 0, {300, 200}, L"Skin", kItems}};

// A skinned static that records the backgrounds handed to it.
class RecordingStatic : public CWnd, public vudo::ITsStaticBasic {
public:
    BOOL SetPicture(HBITMAP, int, int, BOOL) override { return TRUE; }
    // Keeps only the handle, which stays the dialog's; an entry may be null or already replaced.
    void SetParentBackground(HBITMAP picture, CWnd*) override { backgrounds.push_back(picture); }
    std::vector<HBITMAP> backgrounds;
};

// A panel that records the skin set-up message.
class SetupView : public CWnd {
public:
    WPARAM module = 0;
    LPARAM cells = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        // The module id travels in wparam and the cell counts, packed as two words, in lparam. The
        // message ends here and does not reach the base class.
        if (message == 0x2AAC) {
            module = wparam;
            cells = lparam;
            return 0;
        }
        return CWnd::WindowProc(message, wparam, lparam);
    }
};

struct RecordingBalloon : vudo::IBalloonHost {
    void ShowGlobalBalloon(const vudo::BalloonContent& content) override { shown.push_back(content); }
    void HideGlobalBalloon() override { ++hidden; }
    std::vector<vudo::BalloonContent> shown;
    int hidden = 0;
};

constexpr UINT kPageId = 9312;
const DialogItem kPageItems[] = {{kFocus, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {10, 10, 110, 30}}};
const DialogTemplateRegistration kPageRegistration{{kPageId, WS_CHILD, 0, {120, 40}, L"", kPageItems}};

class SkinPopup : public CDialogPopup {
public:
    SkinPopup() : CDialogPopup(kDialogId, nullptr) {}
    SetupView view;
    RecordingStatic skinned;

protected:
    // Binds the two members to the custom controls of the template, so that messages and
    // backgrounds meant for those controls reach the recorders.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kView, view);
        DDX_Control(dx, kSkinned, skinned);
    }
};

class DialogSkin : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs going on at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("vudo-dialog-skin-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "layout.xml") << R"(<module id="9311">
  <rect id="1001" x="10" y="5" width="190" height="25"/>
  <static id="10" x="40" y="70" width="0" height="0"/>
  <static id="11" x="5" y="5" width="50" height="10"/>
  <static id="13" x="160" y="50" width="90" height="50"/>
</module>)";
        // Must come before Create, so that the popup's entries are there when it is set up.
        ASSERT_TRUE(vudo::get_control_manager().load((folder / "layout.xml").wstring()));
        vudo::SetBalloonHost(&balloon);
        ASSERT_TRUE(popup.Create(kDialogId, nullptr));
        popup.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // Goes first, while the balloon host and the layout that the popup may use are still in
        // place.
        popup.DestroyWindow();
        vudo::SetBalloonHost(nullptr);
        vudo::get_control_manager().load(L"");
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    RecordingBalloon balloon;
    SkinPopup popup;
};

} // namespace

TEST_F(DialogSkin, SkinlessPopupShowsItsBandAndTitleBox)
{
    // The title entry gives the band; without a picture the popup paints the fallback.
    EXPECT_EQ(popup.GetCaptionRect().bottom, 30);
    const WindowShot shot(popup.GetSafeHwnd());
    // The title box covers x from 10 to 200 and y from 5 to 30. The points at x 5 and 250 are in
    // the band but beside the box, the one at x 100 is inside it, and the last is below the band.
    EXPECT_EQ(shot.At(5, 2), RGB(255, 0, 0));      // drag band
    EXPECT_EQ(shot.At(250, 20), RGB(255, 0, 0));
    EXPECT_EQ(shot.At(100, 20), RGB(0, 0, 0));     // title box
    EXPECT_EQ(shot.At(280, 180), RGB(255, 255, 255));
}

TEST_F(DialogSkin, GenericStepsPlaceTextAndHide)
{
    CWnd* label = popup.GetDlgItem(kLabel);
    popup.SkinStatic(label);
    const RECT placed = popup.GetChildRect(label);
    EXPECT_EQ(placed.left, 40);
    EXPECT_EQ(placed.top, 70);
    // The entry's width and height are 0, so the control moves and keeps its 100 from the
    // template.
    EXPECT_EQ(placed.right - placed.left, 100);
    // No text key: the empty key's text replaces the old one.
    EXPECT_EQ(label->GetWindowText(), L"");

    popup.SkinAndHideCtrl(kHidden);
    EXPECT_FALSE(popup.GetDlgItem(kHidden)->IsWindowVisible());
    // A hidden control is placed all the same: 5 + 50 = 55.
    EXPECT_EQ(popup.GetChildRect(popup.GetDlgItem(kHidden)).right, 55);

    popup.SkinView(&popup.view, 2, 3);
    EXPECT_EQ(popup.view.module, kDialogId);
    EXPECT_EQ(popup.view.cells, MAKELPARAM(2, 3));
    EXPECT_EQ(popup.GetChildRect(&popup.view).top, 50);
}

TEST_F(DialogSkin, TransparentChildrenFollowTheRenderedBackground)
{
    // Adding a control hands it the current background at once, and later changes are sent to it
    // as well.
    popup.AddTransparentCtrl(&popup.skinned);
    ASSERT_EQ(popup.skinned.backgrounds.size(), 1u);
    EXPECT_EQ(popup.skinned.backgrounds[0], nullptr);  // no skin picture yet

    HBITMAP picture = ::CreateCompatibleBitmap(nullptr, 60, 40);
    // The popup renders a bitmap of its own from the picture; the children get that one, and the
    // picture is still deleted by the test at the end.
    popup.SetBkBitmap(picture, false);
    ASSERT_EQ(popup.skinned.backgrounds.size(), 2u);
    EXPECT_NE(popup.skinned.backgrounds[1], nullptr);
    EXPECT_EQ(popup.skinned.backgrounds[1], popup.GetRenderedBackground());

    // Shrunk to nothing: the bitmap is dropped and the children told at once.
    popup.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(popup.GetRenderedBackground(), nullptr);
    EXPECT_EQ(popup.skinned.backgrounds.back(), nullptr);
    popup.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_NE(popup.skinned.backgrounds.back(), nullptr);

    popup.SetBkBitmap(nullptr, true);
    EXPECT_EQ(popup.GetRenderedBackground(), nullptr);
    EXPECT_EQ(popup.GetClientArea().right, 300);
    ::DeleteObject(picture);
}

TEST_F(DialogSkin, BalloonAtTheCentreOfAControlPointingAtItsEdge)
{
    CWnd* edit = popup.GetDlgItem(kFocus);
    CWnd* label = popup.GetDlgItem(kLabel);
    // Puts the focus elsewhere first, so that the later checks can tell whether the balloon call
    // moved it to the edit.
    label->SetFocus();
    popup.ShowCtrlBalloon(edit, L"Invalid address", false, 0);
    ASSERT_EQ(balloon.shown.size(), 1u);
    const RECT at = popup.GetWndScreenRect(edit);
    EXPECT_EQ(balloon.shown[0].anchor.x, (at.left + at.right) / 2);
    EXPECT_EQ(balloon.shown[0].anchor.y, (at.top + at.bottom) / 2);
    // The balloon window puts its tail's tip on the control's edge, so it needs the control.
    EXPECT_EQ(balloon.shown[0].target.left, at.left);
    EXPECT_EQ(balloon.shown[0].target.top, at.top);
    EXPECT_EQ(balloon.shown[0].target.right, at.right);
    EXPECT_EQ(balloon.shown[0].target.bottom, at.bottom);
    EXPECT_EQ(balloon.shown[0].timeout_ms, 2000u);
    EXPECT_NE(CWnd::GetFocus(), edit);

    // The flag moves the focus to the control, and a time other than 0 is passed on as given.
    popup.ShowCtrlBalloon(edit, L"Invalid address", true, 500);
    EXPECT_EQ(CWnd::GetFocus(), edit);
    EXPECT_EQ(balloon.shown[1].timeout_ms, 500u);
}

// A balloon tells of what its window shows: left on the screen after its window went, it points
// at whatever the next page shows there.
TEST_F(DialogSkin, ABalloonClosesWithItsWindowAndWhenAnotherPageOrPopupOpens)
{
    class Page : public CDialogChild {
    public:
        explicit Page(CWnd* parent) : CDialogChild(kPageId, parent) {}
    };
    struct Case {
        const char* what;
        bool innerShown;  // before the balloon
        std::function<void(SkinPopup& owner, Page& inner, Page& other)> act;
        bool closed;
    };
    // A balloon closes when its own popup goes or when a page of another popup opens. Pages inside
    // the same popup may come and go without closing it.
    const Case cases[] = {
        {"its popup hidden", false, [](SkinPopup& owner, Page&, Page&) { owner.ShowWindow(SW_HIDE); }, true},
        {"its popup destroyed", false, [](SkinPopup& owner, Page&, Page&) { owner.DestroyWindow(); }, true},
        {"another popup's page shown", false, [](SkinPopup&, Page&, Page& other) { other.ShowWindow(SW_SHOW); }, true},
        {"a page inside its popup shown", false, [](SkinPopup&, Page& inner, Page&) { inner.ShowWindow(SW_SHOW); }, false},
        {"a page inside its popup hidden", true, [](SkinPopup&, Page& inner, Page&) { inner.ShowWindow(SW_HIDE); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh owner, since some of the actions hide or destroy it. The other
        // page sits on the fixture's popup, which makes it foreign to the balloon.
        SkinPopup owner;
        ASSERT_TRUE(owner.Create(kDialogId, nullptr));
        owner.ShowWindow(SW_SHOW);
        Page inner(&owner);
        ASSERT_TRUE(inner.Create(kPageId, &owner));
        inner.ShowWindow(c.innerShown ? SW_SHOW : SW_HIDE);
        Page other(&popup);
        ASSERT_TRUE(other.Create(kPageId, &popup));
        // Taken after the windows are set up, because showing and hiding them may close balloons
        // too. Only what follows is counted.
        const int hidden = balloon.hidden;
        owner.ShowCtrlBalloon(owner.GetDlgItem(kFocus), L"Applied.", false, 0);
        c.act(owner, inner, other);
        EXPECT_EQ(balloon.hidden - hidden, c.closed ? 1 : 0);
        // One of the cases has already destroyed the owner.
        if (::IsWindow(owner.GetSafeHwnd()))
            owner.DestroyWindow();
    }
    // A balloon at a bare point belongs to no window.
    ShowBalloonAt(10, 10, L"point", 0);
    // Hiding a popup must not close a balloon that was shown without a control.
    const int hidden = balloon.hidden;
    popup.ShowWindow(SW_HIDE);
    EXPECT_EQ(balloon.hidden, hidden);
}
