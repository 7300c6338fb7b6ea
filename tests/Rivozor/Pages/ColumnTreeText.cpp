/*
 * Finds the pixel rows that drawn text covers in a column tree's first header item and in one
 * unselected row, and fails the running test when that ink sits off centre or touches an edge.
 */
#include "ColumnTreeText.h"

#include "CColumnTreeCtrl.h"
#include "TextLine.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pagetest {

void ExpectColumnTreeHoldsItsText(CColumnTreeCtrl& tree)
{
    CHeaderCtrl& header = tree.GetHeaderCtrl();
    RECT title{};
    ASSERT_TRUE(header.GetItemRect(0, &title));
    // The item's frame is its first and last columns and rows.
    const auto [first, last] = uidrive::InkRows(header.GetSafeHwnd(),
                                                RECT{title.left + 1, title.top + 1, title.right - 1, title.bottom - 1});
    ASSERT_GE(first, 0) << "the header shows no text";
    const int above = first - static_cast<int>(title.top);
    // The bottom edge is exclusive: for a title from 0 to 20 with ink in rows 5 to 14, above is 5
    // and below is 20 - 1 - 14 = 5.
    const int below = static_cast<int>(title.bottom) - 1 - last;
    EXPECT_GE(above, 2) << "above " << above << ", below " << below;
    EXPECT_GE(below, 2) << "above " << above << ", below " << below;
    EXPECT_LE(std::abs(above - below), 1) << "above " << above << ", below " << below;

    // A row not selected: its text is dark on the window's colour.
    CTreeCtrl& rows = tree.GetTreeCtrl();
    HTREEITEM item = rows.GetFirstVisibleItem();
    while (item != nullptr && (rows.GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0)
        item = rows.GetNextVisibleItem(item);
    ASSERT_NE(item, nullptr) << "the tree shows no row but a selected one";
    RECT line{}, label{};
    ASSERT_TRUE(rows.GetItemRect(item, &line, FALSE));
    ASSERT_TRUE(rows.GetItemRect(item, &label, TRUE));
    // The label's columns but the row's full height, so that ink on the row's outermost pixel rows
    // is measured too.
    const auto [top, bottom] = uidrive::InkRows(rows.GetSafeHwnd(), RECT{label.left, line.top, label.right, line.bottom});
    ASSERT_GE(top, 0) << "the row shows no text";
    // For a row from 20 to 40 the ink must lie within 21 to 38.
    EXPECT_GT(top, static_cast<int>(line.top)) << "row " << line.top << " to " << line.bottom;
    EXPECT_LT(bottom, static_cast<int>(line.bottom) - 1) << "row " << line.top << " to " << line.bottom;
}

}  // namespace pagetest
