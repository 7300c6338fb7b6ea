#include "gdi/line_chars.h"

#include <QChar>

#include <algorithm>

namespace platform {

namespace {

// What each face's Latin sample bounds, as drawn by the faces the program names (the tight
// boxes of its accented capitals, deepest descenders and brackets): the general punctuation
// past U+203E holds glyphs the faces lack, taller ones from other families.
bool InLatinSample(char32_t c)
{
    return c < 0x180 || (c >= 0x2010 && c <= 0x203e) || c == 0x20ac;
}

// What the Chinese sample bounds, as drawn by the Chinese faces: the vertical repeat marks
// (U+3031, U+3032) are two lines high, and the rest of that block is marks and rarities.
bool InChineseSample(char32_t c)
{
    return (c >= 0x3000 && c <= 0x3029) || (c >= 0x3040 && c <= 0x30ff) || (c >= 0x3400 && c <= 0x4dbf) ||
           (c >= 0x4e00 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff00 && c <= 0xffef);
}

}  // namespace

LineChars CharactersOf(const QString& line)
{
    LineChars chars;
    int stacked = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        char32_t c = line[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(line[i], line[i + 1]);
            ++i;
        }
        if (InLatinSample(c)) {
            stacked = 0;
            continue;
        }
        const bool mark = QChar::isMark(c);
        stacked = mark ? stacked + 1 : 0;
        chars.marks = std::max(chars.marks, stacked);
        chars.sample = std::max(chars.sample, !mark && InChineseSample(c) ? LineSample::kChinese : LineSample::kNone);
    }
    return chars;
}

}  // namespace platform
