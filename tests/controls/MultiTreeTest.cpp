/*
 * Drives a CTsMultiTree with window messages, pointer helpers and Qt key events, then checks which
 * items are selected, where the caret is and what the parent was told. A test calls Make first,
 * since it creates the host window, the tree in it and the items the other helpers use. A mouse
 * press is special: the tree keeps the button-down message in a loop of its own, so whatever ends
 * that loop must already be queued when the press is sent. Press does this with a zero timer, and
 * Click builds on it by queuing the release. SelectedNames turns the resulting selection into
 * text, so that a failure shows item names and not handles.
 */
#include "CTsMultiTree.h"
#include "UserInput.h"

#include "platform/time/clock.h"
#include "ui/qt_windows.h"
#include "ui/ui_window.h"
#include "ui/window_widget.h"

#include <QColor>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace {

// The casts keep the low 16 bits, x in the low word and y in the high one, so a negative
// coordinate would travel as its 16-bit two's complement form.
LPARAM At(POINT p)
{
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// The tree's parent: it logs the code of each notification in order of arrival and can veto a
// selection change through refuse_selecting.
class Host : public CWnd {
public:
    LRESULT refuse_selecting = 0;
    std::vector<UINT> codes;

protected:
    BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        codes.push_back(header->code);
        if (header->code == TVN_SELCHANGINGW) {
            *result = refuse_selecting;
            // TRUE marks the notification as answered here, so the tree gets the value just put in
            // result: nonzero refuses the change, zero lets it go on.
            return TRUE;
        }
        return CWnd::OnNotify(wparam, lparam, result);
    }
};

class MultiTreeTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves just this helper, not the test that called it. The style argument
    // adds to the fixed styles, as the check box test does.
    void Make(DWORD style = 0)
    {
        ASSERT_TRUE(host_.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 20, 20, 300, 200, nullptr, nullptr));
        // The tree covers 200 x 100 of the host's 300 x 200, so a point such as (120, 150) is
        // below the tree.
        ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | style,
                                 CRect(0, 0, 200, 100), &host_, 9));
        for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"})
            items_.push_back(tree_.InsertItem(name));
        // G is the sixth root item and starts collapsed: g1 and g2 have no row until a test
        // expands it.
        group_ = tree_.InsertItem(L"G");
        g1_ = tree_.InsertItem(L"g1", group_);
        g2_ = tree_.InsertItem(L"g2", group_);
    }

    // Gives a point two pixels inside the text's left edge and halfway down its row. TRUE asks for
    // the rectangle of the text alone. The item needs a row on screen, so tests expand and scroll
    // before they click a child.
    POINT LabelOf(HTREEITEM item)
    {
        CRect r;
        EXPECT_TRUE(tree_.GetItemRect(item, &r, TRUE));
        return POINT{r.left + 2, r.top + r.Height() / 2};
    }

    // A press that the tree tracks in its own loop, released (or otherwise driven) by `during`.
    void Press(POINT at, UINT keys, const std::function<void()>& during)
    {
        // Queued before the press because SendMessage returns when the tree's loop ends, and that
        // loop is what runs the timer. Queued after it, the callback would come too late to end
        // the press.
        QTimer::singleShot(0, during);
        tree_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, At(at));
    }

    void Click(HTREEITEM item, UINT keys = 0)
    {
        // Worked out before the press and copied into the callback, so that press and release land
        // on the same pixel and the click does not become a drag.
        const POINT at = LabelOf(item);
        Press(at, keys, [this, at, keys] { tree_.SendMessage(WM_LBUTTONUP, keys, At(at)); });
    }

    std::vector<std::wstring> SelectedNames()
    {
        std::list<HTREEITEM> list;
        tree_.GetSelectedList(list);
        std::vector<std::wstring> names;
        for (HTREEITEM item : list)
            names.push_back(tree_.GetItemText(item));
        return names;
    }

    // The host is declared before the tree, so the tree object is destroyed first and its parent
    // is still there.
    Host host_;
    CTsMultiTree tree_;
    std::vector<HTREEITEM> items_;
    HTREEITEM group_ = nullptr, g1_ = nullptr, g2_ = nullptr;
};

using Names = std::vector<std::wstring>;

// Walks one selection through plain, Shift, Shift+Ctrl and Ctrl clicks; each step starts from the
// state the one before it left.
TEST_F(MultiTreeTest, ClicksWithShiftAndCtrlBuildRanges)
{
    Make();
    Click(items_[0]);
    EXPECT_EQ(SelectedNames(), Names{L"A"});
    Click(items_[2], MK_SHIFT);
    EXPECT_EQ(SelectedNames(), (Names{L"A", L"B", L"C"}));
    EXPECT_EQ(tree_.GetSelectedItem(), items_[2]);
    Click(items_[4], MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(SelectedNames(), (Names{L"A", L"B", L"C", L"D", L"E"}));
    Click(items_[1], MK_CONTROL);  // Ctrl on a selected item deselects it and takes the caret
    EXPECT_EQ(SelectedNames(), (Names{L"A", L"C", L"D", L"E"}));
    EXPECT_EQ(tree_.GetSelectedItem(), items_[1]);
    // Caret and selection are separate state bits: B keeps TVIS_FOCUSED after losing
    // TVIS_SELECTED.
    EXPECT_EQ(tree_.GetItemState(items_[1], TVIS_FOCUSED | TVIS_SELECTED), TVIS_FOCUSED);
    Click(items_[3]);
    EXPECT_EQ(SelectedNames(), Names{L"D"});
    EXPECT_EQ(tree_.GetSelectedCount(), 1);
    EXPECT_EQ(tree_.GetFirstSelectedItem(), items_[3]);
    EXPECT_EQ(tree_.GetNextSelectedItem(items_[3]), nullptr);
}

TEST_F(MultiTreeTest, ParentRefusingTheSelectionKeepsTheItemUnselected)
{
    Make();
    host_.refuse_selecting = 1;
    EXPECT_FALSE(tree_.SetItemState(items_[1], TVIS_SELECTED, TVIS_SELECTED));
    EXPECT_EQ(tree_.GetItemState(items_[1], TVIS_SELECTED), 0u);
    host_.refuse_selecting = 0;
    // Drops the codes of the refused attempt, so the comparison below covers the accepted one
    // alone: asked first, told afterwards.
    host_.codes.clear();
    EXPECT_TRUE(tree_.SetItemState(items_[1], TVIS_SELECTED, TVIS_SELECTED));
    EXPECT_EQ(host_.codes, (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
}

TEST_F(MultiTreeTest, CollapsingClearsHiddenSelectionAndCaretAndHiddenItemsAreNotCounted)
{
    Make();
    tree_.Expand(group_, TVE_EXPAND);
    // Six roots and two children may not fit in 100 pixels, so g2 is scrolled into view before its
    // label is clicked.
    tree_.EnsureVisible(g2_);
    Click(g1_);
    Click(g2_, MK_SHIFT);
    EXPECT_EQ(SelectedNames(), (Names{L"g1", L"g2"}));
    tree_.Expand(group_, TVE_COLLAPSE);
    // A plain tree control hands the caret to the parent when it collapses over it; here there is
    // no caret afterwards and G is not selected.
    EXPECT_EQ(tree_.GetSelectedItem(), nullptr);
    EXPECT_EQ(tree_.GetItemState(group_, TVIS_SELECTED), 0u);
    // Opening the group again shows that the children really lost their selection and were not
    // merely hidden.
    tree_.Expand(group_, TVE_EXPAND);
    EXPECT_TRUE(SelectedNames().empty());

    tree_.Expand(group_, TVE_COLLAPSE);
    // The qualified call skips the derived class, which leaves a collapsed child with its selected
    // bit set. The count and the list must both pass over it.
    tree_.CTreeCtrl::SetItemState(g1_, TVIS_SELECTED, TVIS_SELECTED);  // behind the control's back
    EXPECT_EQ(tree_.GetSelectedCount(), 0);
    EXPECT_TRUE(SelectedNames().empty());
}

TEST_F(MultiTreeTest, EscapeDuringABandDeselectsEverything)
{
    Make();
    Click(items_[0]);
    Click(items_[1], MK_CONTROL);
    ASSERT_EQ(tree_.GetSelectedCount(), 2);
    const POINT empty{150, 5};  // right of the first label
    // The move from (150, 5) to (120, 40) opens a band, and Escape ends the tree's loop with no
    // button release. A and B, selected before the press, must go as well.
    Press(empty, MK_CONTROL, [this] {
        tree_.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(POINT{120, 40}));
        tree_.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(tree_.GetSelectedCount(), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(MultiTreeTest, BandSelectsWhatItTouchesAndAPlainClickOnEmptySpaceClears)
{
    Make();
    // Dragging left to x 10 crosses the labels, and y 40 falls in the third row, hence A to C.
    Press(POINT{150, 5}, 0, [this] {
        tree_.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(POINT{10, 40}));
        tree_.SendMessage(WM_LBUTTONUP, 0, At(POINT{10, 40}));
    });
    EXPECT_EQ(SelectedNames(), (Names{L"A", L"B", L"C"}));
    // Press and release on the same empty pixel: no band forms, and without Ctrl or Shift the old
    // selection is dropped.
    Press(POINT{150, 5}, 0, [this] { tree_.SendMessage(WM_LBUTTONUP, 0, At(POINT{150, 5})); });
    EXPECT_TRUE(SelectedNames().empty());
}

// The band shows as a one-pixel frame that inverts what lies under it while the pointer drags
// it, and goes when the button comes up.
TEST_F(MultiTreeTest, TheBandIsSeenWhileItIsDragged)
{
    Make();
    const POINT anchor{150, 5};  // right of the first label
    const POINT pointer{60, 60};
    // The band runs from x 60 to 150 with its right edge exclusive, so the frame's last column is
    // 149; y 30 lies between its top at 5 and its bottom at 60.
    const POINT on_frame{anchor.x - 1, 30};  // the right edge, where no label reaches
    auto shade = [this](POINT p) {
        tree_.UpdateWindow();
        return QColor(platform::ui::GrabWindow(tree_.m_hWnd).pixel(p.x, p.y)).lightness();
    };
    // No lightness is negative, so -1 left here would show that the callback did not run.
    int during = -1;
    QTimer::singleShot(0, [&] {
        uidrive::Move(tree_.m_hWnd, POINT{100, 30});
        uidrive::Move(tree_.m_hWnd, pointer);
        during = shade(on_frame);
        uidrive::Release(tree_.m_hWnd, pointer);
    });
    EXPECT_EQ(uidrive::Press(tree_.m_hWnd, anchor), tree_.m_hWnd);
    EXPECT_EQ(during, 0);  // the white background, inverted
    EXPECT_EQ(shade(on_frame), 255);
}

TEST_F(MultiTreeTest, BandBelowTheTreeScrollsOneLinePerTick)
{
    // Made before the tree so that the band's scrolling runs on virtual time: Advance fires the
    // ticks without waiting.
    platform::VirtualClock clock;
    Make();
    for (int i = 0; i < 30; ++i)
        tree_.InsertItem((L"x" + std::to_wstring(i)).c_str());
    const int line = tree_.GetItemHeight();
    const POINT below{120, 150};
    Press(POINT{150, 5}, 0, [&] {
        POINT screen = below;
        tree_.ClientToScreen(&screen);
        // The cursor is put at the same spot as the move message, so code that asks for the cursor
        // position on a tick also finds it below the tree.
        SetCursorPos(screen.x, screen.y);
        tree_.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(below));  // one line
        for (int tick = 0; tick < 3; ++tick)
            clock.Advance(75);  // one line each
        tree_.SendMessage(WM_LBUTTONUP, 0, At(below));
    });
    // Counts the rows scrolled off the top: one for the move and one for each of three ticks makes
    // 4.
    HTREEITEM first = tree_.GetFirstVisibleItem();
    int top = 0;
    for (HTREEITEM item = tree_.GetRootItem(); item != first; item = tree_.GetNextVisibleItem(item))
        ++top;
    EXPECT_EQ(top, 4);
    // The band reaches from the first line (scrolled away) to the pointer, 150 pixels down.
    const int last_line = top + (below.y - 1) / line;
    // With rows of 16 pixels, for example, last_line is 4 + 149 / 16 = 13, so indexes 0 to 13 must
    // be selected and 14 onwards not. Rows below the tree's own bottom edge count too.
    int index = 0;
    for (HTREEITEM item = tree_.GetRootItem(); item != nullptr; item = tree_.GetNextVisibleItem(item), ++index)
        EXPECT_EQ(tree_.GetItemState(item, TVIS_SELECTED) != 0, index <= last_line) << index;
}

TEST_F(MultiTreeTest, CheckBoxPressTogglesWithoutChangingTheSelection)
{
    Make(TVS_CHECKBOXES);
    Click(items_[0]);
    CRect label;
    tree_.GetItemRect(items_[1], &label, TRUE);
    // Three pixels left of the text is the check box. The message is sent without Press, as no
    // tracking loop is expected to hold it.
    tree_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(POINT{label.left - 3, label.top + 3}));
    tree_.SendMessage(WM_LBUTTONUP, 0, At(POINT{label.left - 3, label.top + 3}));
    EXPECT_TRUE(tree_.GetCheck(items_[1]));
    EXPECT_EQ(SelectedNames(), Names{L"A"});
    EXPECT_EQ(tree_.GetSelectedItem(), items_[0]);
}

TEST_F(MultiTreeTest, ShiftClickWithTheAnchorHiddenSelectsToTheLastVisibleItem)
{
    Make();
    tree_.Expand(group_, TVE_EXPAND);
    tree_.EnsureVisible(g2_);
    Click(g2_);
    Click(g1_, MK_SHIFT);  // g2 becomes the anchor
    tree_.Expand(group_, TVE_COLLAPSE);
    // Brings A back to the top, so that C has a row to click after the scroll to g2.
    tree_.Select(items_[0], TVGN_FIRSTVISIBLE);
    Click(items_[2], MK_SHIFT);
    // The anchor g2 has no row any more, so the range runs from C to the last visible item, the
    // collapsed G.
    EXPECT_EQ(SelectedNames(), (Names{L"C", L"D", L"E", L"G"}));
}

TEST_F(MultiTreeTest, PlainDownKeyLeavesOnlyTheNewCaretSelected)
{
    Make();
    Click(items_[0]);
    Click(items_[2], MK_SHIFT);
    ASSERT_EQ(tree_.GetSelectedCount(), 3);
    tree_.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(SelectedNames(), Names{L"D"});
    EXPECT_EQ(tree_.GetSelectedItem(), items_[3]);
}

TEST_F(MultiTreeTest, ShiftAndCtrlWithDownExtendTheSelectionOrMoveTheCaretAlone)
{
    Make();
    Click(items_[0]);
    // A WM_KEYDOWN message carries no Shift or Ctrl state, so these keys go in as Qt events, which
    // do.
    platform::ui::WindowWidget* widget = platform::ui::FindUiWindow(tree_.m_hWnd)->widget;
    auto key = [widget](Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, modifiers);
        QCoreApplication::sendEvent(widget, &press);
    };
    key(Qt::ShiftModifier);
    EXPECT_EQ(SelectedNames(), (Names{L"A", L"B"}));
    key(Qt::ShiftModifier);
    EXPECT_EQ(SelectedNames(), (Names{L"A", L"B", L"C"}));
    key(Qt::ControlModifier);
    EXPECT_EQ(SelectedNames(), (Names{L"A", L"B", L"C"}));
    EXPECT_EQ(tree_.GetSelectedItem(), items_[3]);
    // The Ctrl step left the caret on D with A to C selected; a plain Down goes on from the caret,
    // so E is the result.
    key(Qt::NoModifier);
    EXPECT_EQ(SelectedNames(), Names{L"E"});
}

TEST_F(MultiTreeTest, DraggingAnItemSelectsItAndTellsTheParentWhereItStarted)
{
    Make();
    Click(items_[0]);
    host_.codes.clear();
    const POINT at = LabelOf(items_[3]);
    // No release is sent: the start of the drag itself has to end the tree's loop and give up the
    // capture.
    Press(at, 0, [this, at] { tree_.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(POINT{at.x + 20, at.y})); });
    EXPECT_EQ(SelectedNames(), Names{L"D"});
    EXPECT_EQ(tree_.GetSelectedItem(), items_[3]);
    EXPECT_NE(std::find(host_.codes.begin(), host_.codes.end(), TVN_BEGINDRAGW), host_.codes.end());
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(MultiTreeTest, SwitchingMultiSelectionOffKeepsOnlyTheCaret)
{
    Make();
    Click(items_[0]);
    Click(items_[2], MK_SHIFT);
    // The return value is the former state: TRUE here because the tree starts with multi-selection
    // on, FALSE below because this call turned it off.
    EXPECT_TRUE(tree_.EnableMultiSelect(FALSE));
    EXPECT_EQ(SelectedNames(), Names{L"C"});
    EXPECT_FALSE(tree_.EnableMultiSelect(TRUE));
}

}  // namespace
