/*
 * Checks the tips of a tree control: which parts of a line count as a tool, what text a tip
 * request gets, and that a resting pointer brings up the thread's tooltip. The fixture builds a
 * visible host with a tree of one group and one child, the group still collapsed. Requests are
 * mostly made by hand, by placing the cursor and sending the notification a tooltip would send;
 * the last test goes the whole way, from a Qt mouse event through a virtual clock to the visible
 * window.
 */
#include "CToolTipTreeCtrl.h"

#include "assert_error.h"

#include "platform/time/clock.h"
#include "ui/thread_tooltip.h"
#include "ui/ui_window.h"
#include "ui/window_widget.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class ToolTipTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 50, 60, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES,
                                 CRect(0, 0, 250, 150), &host_, 3));
        group_ = tree_.InsertItem(L"Group & more");
        camera_ = tree_.InsertItem(L"camera", group_);
    }

    CRect Label(HTREEITEM item) const
    {
        // TRUE limits the rectangle to the item's text; the button, the check box and the rest of
        // the line lie outside it.
        CRect r;
        tree_.GetItemRect(item, &r, TRUE);
        return r;
    }

    // Asks the tree for a tip as the tooltip does, with the pointer at a client point.
    std::wstring WideTipAt(POINT client)
    {
        POINT screen = client;
        tree_.ClientToScreen(&screen);
        // The request carries no point, so the tree has to find the item from the cursor. It must
        // be placed, in screen coordinates, before the message is sent.
        SetCursorPos(screen.x, screen.y);
        NMTTDISPINFOW info{};
        info.hdr = NMHDR{nullptr, reinterpret_cast<UINT_PTR>(group_), TTN_NEEDTEXTW};
        // As in a real request, the text pointer starts at the structure's own buffer. A tree that
        // answers points it elsewhere, so an unchanged pointer means the request was declined.
        info.lpszText = info.szText;
        tree_.SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
        if (info.lpszText == info.szText)
            return L"(declined)";
        return info.lpszText;
    }

    CWnd host_;
    CToolTipTreeCtrl tree_;
    HTREEITEM group_ = nullptr;
    HTREEITEM camera_ = nullptr;
};

TEST_F(ToolTipTreeTest, OnlyTheIconCheckBoxAndLabelAreTools)
{
    const CRect label = Label(group_);
    const int y = label.top + 3;
    struct Case {
        int x;
        bool tool;
    };
    const Case cases[] = {
        {static_cast<int>(tree_.GetIndent()) / 2, false},  // expand button
        {label.left - 3, true},                             // check box
        {label.left + 3, true},                             // label
        {label.right + 5, false},                           // right of the label
    };
    for (const Case& c : cases) {
        TOOLINFOW info{};
        // A result of -1 means that there is no tool at this point.
        const INT_PTR id = tree_.OnToolHitTest(CPoint(c.x, y), &info);
        EXPECT_EQ(id != -1, c.tool) << c.x;
        if (c.tool) {
            // The item's handle serves as the tool id, so moving to another item is a change of
            // tool.
            EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(group_));
            // The callback value makes the tooltip ask for the text when it needs it, which is how
            // a renamed item can show its present label.
            EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACKW);
            // With this flag the tooltip passes mouse messages on to the window beneath it.
            EXPECT_EQ(info.uFlags, TTF_TRANSPARENT);
            EXPECT_EQ(info.rect.left, 0);  // the whole line
        }
    }
}

TEST_F(ToolTipTreeTest, TipIsTheItemsOwnOrItsPresentLabel)
{
    const CRect label = Label(group_);
    const POINT on_label{label.left + 3, label.top + 3};
    EXPECT_EQ(WideTipAt(on_label), L"Group & more");
    tree_.SetItemText(group_, L"Renamed");
    // Without a tip of its own the item's label is read at each request, so the new name shows at
    // once.
    EXPECT_EQ(WideTipAt(on_label), L"Renamed");
    tree_.SetItemTip(group_, L"first line\nR&D");
    EXPECT_EQ(WideTipAt(on_label), L"first line\nR&D");
    tree_.SetItemTip(group_, L"replaced");
    EXPECT_EQ(WideTipAt(on_label), L"replaced");
    EXPECT_EQ(WideTipAt(POINT{5, 140}), L"(declined)");  // no item under the pointer

    EXPECT_EQ(WideTipAt(on_label), L"replaced");  // the pointer back on the label
    // The narrow form of the request sets no cursor position; it relies on the call above having
    // left the pointer on the label.
    NMTTDISPINFOA narrow{};
    narrow.hdr = NMHDR{nullptr, 1, TTN_NEEDTEXTA};
    tree_.SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&narrow));
    EXPECT_STREQ(narrow.lpszText, "replaced");

    // A request about the tree window itself as a tool is not the tree's.
    NMTTDISPINFOW own{};
    own.hdr = NMHDR{nullptr, reinterpret_cast<UINT_PTR>(tree_.m_hWnd), TTN_NEEDTEXTW};
    // The flag says that the id is a window handle, not an item, so the tree must leave the text
    // pointer as it was.
    own.uFlags = TTF_IDISHWND;
    own.lpszText = own.szText;
    tree_.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&own));
    EXPECT_EQ(own.lpszText, own.szText);
}

TEST_F(ToolTipTreeTest, NullItemFailsTheCheck)
{
    try {
        tree_.SetItemTip(nullptr, L"x");
        FAIL() << "no assertion";
    } catch (const assert_error& error) {
        const std::string report = error.what();
        // The report has to name the failed argument and the control, so that the failure can be
        // traced from its text alone.
        EXPECT_NE(report.find("hItem"), std::string::npos);
        EXPECT_NE(report.find("ToolTipTreeCtrl"), std::string::npos);
        EXPECT_NE(report.find("148"), std::string::npos);
    }
}

TEST_F(ToolTipTreeTest, RestingPointerShowsTheThreadsTooltip)
{
    // Stands in for real time from before the pointer moves, so the hover delay passes by Advance
    // and the test does not sleep.
    platform::VirtualClock clock;
    const CRect label = Label(camera_);  // hidden under a collapsed group: no tool there
    tree_.Expand(group_, TVE_EXPAND);
    const CRect shown = Label(camera_);
    EXPECT_NE(label, shown);
    platform::ui::WindowWidget* widget = platform::ui::FindUiWindow(tree_.m_hWnd)->widget;
    const QPointF at(shown.left + 3, shown.top + 3);
    // Sent to the widget behind the tree's window, so the move takes the same way in as one from
    // Qt.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    HWND tooltip = platform::ui::ThreadToolTip();
    ASSERT_NE(tooltip, nullptr);
    // The tooltip exists right after the move but must wait for the delay before it shows.
    EXPECT_FALSE(IsWindowVisible(tooltip));
    clock.Advance(600);
    EXPECT_TRUE(IsWindowVisible(tooltip));
    // The message returns the width that was set before, so sending 800 and getting 800 back shows
    // that the tree had already set it.
    EXPECT_EQ(::SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 800), 800);  // widened by the tree
    // The tooltip belongs to the thread, not to this fixture, so it is hidden before the test
    // ends.
    SendMessageW(tooltip, TTM_POP, 0, 0);
}

}  // namespace
