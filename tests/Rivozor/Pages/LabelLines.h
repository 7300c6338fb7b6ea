#pragma once
// Whether a page reads in lines, as the screen shows it.

#include "PageFixture.h"

#include <utility>
#include <vector>

class CWnd;

namespace pagetest {

// Each label (the first id of a pair) reads on the line of the text in the box beside it (the
// second): the baselines of their first words are one, `slack` pixels apart at most. The foot of
// a Chinese word lies a pixel higher or lower with its glyphs: two Chinese words on one line may
// measure a pixel apart.
void ExpectEachLabelOnItsBoxsLine(const CWnd& page, const std::vector<std::pair<int, int>>& pairs, int slack = 0);

// The slack of ExpectEachLabelOnItsBoxsLine for the language's words.
int BaselineSlack(Language language);

}  // namespace pagetest
