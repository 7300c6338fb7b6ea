#pragma once
// Where a column tree's header and rows draw their text, as the screen shows it.

class CColumnTreeCtrl;

namespace pagetest {

// The first column's header holds its text centred on its height, a pixel apart at most, with
// two rows free above and below; the tree's first row not selected holds its label's text off its top row and
// off its bottom row, the separator from the row below.
void ExpectColumnTreeHoldsItsText(CColumnTreeCtrl& tree);

}  // namespace pagetest
