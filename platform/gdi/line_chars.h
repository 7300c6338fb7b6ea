#pragma once
// What a line's characters tell of how far its glyphs may reach about the baseline: a face's
// furthest glyphs of a kind of text, measured once, stand for any line of that kind.

#include <QString>

namespace platform {

// The kinds of text a face's samples stand for, narrowest first.
enum class LineSample {
    kLatin,    // Latin letters of western and central Europe, digits, punctuation, the euro sign
    kChinese,  // those and Chinese and Japanese characters, CJK punctuation, full-width forms
    kNone,     // any other character: its glyphs are measured with the line
};

struct LineChars {
    LineSample sample = LineSample::kLatin;
    // The most combining marks it stacks on one letter. The toolkit's box of a line leaves out
    // how far a mark is moved onto its letter: stacked accents reach well above and below it.
    int marks = 0;
};

LineChars CharactersOf(const QString& line);

}  // namespace platform
