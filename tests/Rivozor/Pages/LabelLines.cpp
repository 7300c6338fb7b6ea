/*
 * Compares the measured text baselines of label and box pairs, looked up by control id, within a
 * slack chosen by language.
 */
#include "LabelLines.h"

#include "TextLine.h"
#include "ui/CWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pagetest {

void ExpectEachLabelOnItsBoxsLine(const CWnd& page, const std::vector<std::pair<int, int>>& pairs, int slack)
{
    for (const auto& [label, box] : pairs) {
        const int line = uidrive::FirstWordBaseline(::GetDlgItem(page.GetSafeHwnd(), label));
        // A label without a baseline ends the whole walk; a misaligned pair lets it go on.
        ASSERT_GT(line, 0) << label;
        const int boxLine = uidrive::FirstWordBaseline(::GetDlgItem(page.GetSafeHwnd(), box));
        EXPECT_LE(std::abs(boxLine - line), slack) << label << " at " << line << ", " << box << " at " << boxLine;
    }
}

int BaselineSlack(Language language)
{
    return language == Language::Chinese ? 1 : 0;
}

}  // namespace pagetest
