/*
 * Checks how a requested face name turns into a font that can be drawn, from the choice of family
 * down to the glyphs laid out. The family choices are tried first against made-up lists of
 * installed families, passed in as a predicate, so those results don't depend on the machine.
 * Other tests ask the real font configuration and skip themselves where a needed family is absent.
 * The rest create fonts through CFont or the plain handle calls, then compare the LOGFONTW read
 * back with the QFont that QtFontOf gives for the same handle.
 */
#include "gdi/CFont.h"
#include "gdi/qt_fonts.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

// The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the last
// element stays zero and a long face name is cut but still terminated. Fields not set here remain
// 0.
LOGFONTW Description(const wchar_t* face, LONG height, LONG weight)
{
    LOGFONTW description{};
    description.lfHeight = height;
    description.lfWeight = weight;
    description.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    return description;
}

// Finds the families of the list as installed, and no other.
std::function<bool(const std::wstring&)> Among(const std::vector<std::wstring>& installed)
{
    // The list is captured by reference, so it must outlive the returned function. A temporary
    // such as the one in Among({}) lasts until the end of the full expression, which is enough
    // when the predicate is used within that same call.
    return [&installed](const std::wstring& family) {
        return std::find(installed.begin(), installed.end(), family) != installed.end();
    };
}

TEST(Fonts, FamilyExistsOnlyForInstalledFamilies)
{
    // Names match whatever their case, and the empty name counts as not installed instead of
    // standing for a default.
    EXPECT_TRUE(platform::FontFamilyExists(L"DejaVu Sans"));
    EXPECT_TRUE(platform::FontFamilyExists(L"dejavu sans"));
    EXPECT_FALSE(platform::FontFamilyExists(L"No Such Family Anywhere"));
    EXPECT_FALSE(platform::FontFamilyExists(L""));
}

TEST(Fonts, EveryFaceIsServedByAnInstalledFamily)
{
    // The list mixes Latin, Chinese and unknown faces. Whichever family the machine offers for
    // them, the answer must itself be installed, so the test fixes no particular name here.
    for (const wchar_t* face : {L"Times New Roman", L"Arial Unicode MS", L"Microsoft YaHei", L"\u5b8b\u4f53",
                                L"Courier New", L"No Such Family Anywhere", L"DejaVu Serif"}) {
        const std::wstring family = platform::FontFamilyFor(face);
        EXPECT_TRUE(platform::FontFamilyExists(family)) << std::wstring(face).size() << " -> " << family.size();
    }
    // A family installed under the requested name serves itself and is not replaced by another of
    // its kind.
    EXPECT_EQ(platform::FontFamilyFor(L"DejaVu Serif"), L"DejaVu Serif");
}

// A face the program names is served by the family made to its metrics where that is
// installed, else by today's family of its kind.
TEST(Fonts, MetricTwinsServeTheirFacesFirst)
{
    const std::vector<std::wstring> with_twins{L"Carlito", L"Liberation Sans", L"Liberation Serif",
                                               L"Liberation Mono", L"DejaVu Sans", L"DejaVu Serif",
                                               L"DejaVu Sans Mono", L"Noto Sans CJK SC"};
    const std::vector<std::wstring> without{L"DejaVu Sans", L"DejaVu Serif", L"DejaVu Sans Mono", L"Noto Sans CJK SC"};
    // Each row gives one face and the family expected under either list. Arial, for example, gives
    // Liberation Sans from the first list and DejaVu Sans from the second, while Arial Unicode MS
    // gives the CJK family from both.
    struct Case {
        const wchar_t* face;
        const wchar_t* with_twins;
        const wchar_t* without;
    };
    const Case cases[] = {
        {L"Calibri", L"Carlito", L"DejaVu Sans"},
        {L"calibri", L"Carlito", L"DejaVu Sans"},
        {L"Arial", L"Liberation Sans", L"DejaVu Sans"},
        {L"Times New Roman", L"Liberation Serif", L"DejaVu Serif"},
        {L"Courier New", L"Liberation Mono", L"DejaVu Sans Mono"},
        {L"Arial Unicode MS", L"Noto Sans CJK SC", L"Noto Sans CJK SC"},
        {L"DejaVu Serif", L"DejaVu Serif", L"DejaVu Serif"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::FontFamilyAmong(c.face, Among(with_twins)), c.with_twins);
        EXPECT_EQ(platform::FontFamilyAmong(c.face, Among(without)), c.without);
    }
    // With nothing installed there is no family to fall back on, and the result is an empty name.
    EXPECT_EQ(platform::FontFamilyAmong(L"Calibri", Among({})), L"");
}

// Where Carlito is installed the program's English face counts as installed, and its fonts
// take Calibri's room.
TEST(Fonts, CalibriIsThereWhereCarlitoIs)
{
    if (!platform::FontFamilyExists(L"Carlito"))
        GTEST_SKIP() << "Carlito is not installed (Debian's fonts-crosextra-carlito)";
    // The face exists here under a name that the choice of family maps to Carlito, so existence
    // and choice must agree about it.
    EXPECT_TRUE(platform::FontFamilyExists(L"Calibri"));
    EXPECT_EQ(platform::FontFamilyFor(L"Calibri"), L"Carlito");
    const LOGFONTW asked = Description(L"Calibri", -16, 700);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&asked));
    // The QFont carries the substitute's name, which shows that creating a font goes through the
    // same choice as FontFamilyFor.
    const QFont* qt = platform::QtFontOf(font);
    ASSERT_NE(qt, nullptr);
    EXPECT_EQ(qt->family(), QString("Carlito"));
}

// The Chinese beside a face's Latin is drawn in the CJK family of the face's kind: a Song face
// beside a serif one, a sans-serif one beside any other; a CJK family draws its own.
TEST(Fonts, ChineseTakesTheCjkFamilyOfItsFacesKind)
{
    const std::vector<std::wstring> both{L"Noto Serif CJK SC", L"Noto Sans CJK SC"};
    const std::vector<std::wstring> sans_only{L"Noto Sans CJK SC"};
    // The face and its chosen family are separate inputs because either can decide the kind:
    // Georgia is paired with DejaVu Serif, and Liberation Serif appears as its own face. An empty
    // expected name means that no second family is needed, as for SimSun, whose chosen family is
    // already a CJK one.
    struct Case {
        const wchar_t* face;
        const wchar_t* family;  // as FontFamilyAmong chose it
        const wchar_t* with_both;
        const wchar_t* with_sans_only;
    };
    const Case cases[] = {
        {L"Times New Roman", L"Liberation Serif", L"Noto Serif CJK SC", L"Noto Sans CJK SC"},
        {L"times new roman", L"DejaVu Serif", L"Noto Serif CJK SC", L"Noto Sans CJK SC"},
        {L"Georgia", L"DejaVu Serif", L"Noto Serif CJK SC", L"Noto Sans CJK SC"},
        // A family installed under its own name tells its kind by itself.
        {L"Liberation Serif", L"Liberation Serif", L"Noto Serif CJK SC", L"Noto Sans CJK SC"},
        {L"DejaVu Serif", L"DejaVu Serif", L"Noto Serif CJK SC", L"Noto Sans CJK SC"},
        {L"Calibri", L"Carlito", L"Noto Sans CJK SC", L"Noto Sans CJK SC"},
        {L"Arial", L"Liberation Sans", L"Noto Sans CJK SC", L"Noto Sans CJK SC"},
        {L"DejaVu Sans", L"DejaVu Sans", L"Noto Sans CJK SC", L"Noto Sans CJK SC"},
        {L"", L"DejaVu Sans", L"Noto Sans CJK SC", L"Noto Sans CJK SC"},
        {L"Courier New", L"Liberation Mono", L"Noto Sans CJK SC", L"Noto Sans CJK SC"},
        {L"SimSun", L"Noto Serif CJK SC", L"", L""},
        {L"Arial Unicode MS", L"Noto Sans CJK SC", L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::CjkFamilyAmong(c.face, c.family, Among(both)), c.with_both) << std::wstring(c.face).size();
        // With the serif CJK family gone, a serif face falls back to the sans-serif one: Times New
        // Roman moves from Noto Serif CJK SC to Noto Sans CJK SC. Rows that expect the sans-serif
        // family already keep their answer.
        EXPECT_EQ(platform::CjkFamilyAmong(c.face, c.family, Among(sans_only)), c.with_sans_only)
            << std::wstring(c.face).size();
    }
    // With no CJK family installed the result is empty even for a face that would want one.
    EXPECT_EQ(platform::CjkFamilyAmong(L"Times New Roman", L"Liberation Serif", Among({})), L"");
}

// The font configuration's first CJK family may draw Japanese forms, or a style unlike the
// Latin's: a Chinese text is drawn in the simplified Chinese family of its face's kind.
TEST(Fonts, ChineseIsDrawnInTheSimplifiedFamilyOfItsKind)
{
    // Both families are required because the rows below expect each of them; with one missing, the
    // fallback would change the answers.
    if (!platform::FontFamilyExists(L"Noto Sans CJK SC") || !platform::FontFamilyExists(L"Noto Serif CJK SC"))
        GTEST_SKIP() << "Noto Sans and Serif CJK SC are not installed (Debian's fonts-noto-cjk)";
    struct Case {
        const wchar_t* face;
        LONG weight;
        const char* drawn_in;
    };
    const Case cases[] = {
        {L"DejaVu Sans", 0, "Noto Sans CJK SC"},
        {L"Calibri", 700, "Noto Sans CJK SC"},
        {L"Arial Unicode MS", 0, "Noto Sans CJK SC"},
        {L"Times New Roman", 0, "Noto Serif CJK SC"},
        {L"Times New Roman", 700, "Noto Serif CJK SC"},
        {L"\u5b8b\u4f53", 0, "Noto Serif CJK SC"},
    };
    for (const Case& c : cases) {
        // The negative height asks for a character height of 14 pixels. The weight varies so that
        // bold text is shown to stay in the same family as normal text.
        const LOGFONTW asked = Description(c.face, -14, c.weight);
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&asked));
        const QFont* qt = platform::QtFontOf(font);
        ASSERT_NE(qt, nullptr);
        QTextLayout layout(QString::fromUtf8("\xe8\xae\xbe\xe7\xbd\xae"), *qt);  // "settings"
        // QTextLayout has glyph runs only after a line has been laid out between beginLayout and
        // endLayout, so these calls must come before glyphRuns.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        // A single run means that both characters came from one font; a fallback for just one of
        // them would split the text into two.
        ASSERT_EQ(runs.size(), 1);
        // The raw font of the run names the family that really supplied the glyphs, whereas the
        // QFont's family is the one requested from Qt. The latter is printed on failure to tell a
        // wrong choice from a wrong fallback.
        EXPECT_EQ(runs.front().rawFont().familyName(), QString(c.drawn_in)) << qt->family().toStdString();
    }
}

TEST(Fonts, PointFontsKeepWhatWasAsked)
{
    // For a point font the height is in tenths of a point, so 105 means 10.5 points.
    const LOGFONTW asked = Description(L"Microsoft YaHei", 105, 700);
    CFont font;
    ASSERT_TRUE(font.CreatePointFontIndirect(&asked));
    LOGFONTW made{};
    ASSERT_EQ(font.GetLogFont(&made), static_cast<int>(sizeof made));
    EXPECT_STREQ(made.lfFaceName, L"Microsoft YaHei");
    // At 96 dots per inch, 10.5 points are 10.5 * 96 / 72 = 14 pixels, stored as a negative number
    // because it is a character height. The face name above is the one asked for, even if another
    // family draws it.
    EXPECT_EQ(made.lfHeight, -14);
    EXPECT_EQ(made.lfWeight, 700);
    EXPECT_EQ(made.lfCharSet, DEFAULT_CHARSET);

    const QFont* qt = platform::QtFontOf(font);
    ASSERT_NE(qt, nullptr);
    // The QFont keeps the fractional point size instead of one derived from rounded pixels. The
    // value 10.5 is exact in binary, so plain equality works.
    EXPECT_EQ(qt->pointSizeF(), 10.5);
    EXPECT_EQ(qt->weight(), QFont::Bold);
    // The description keeps the requested face, but the QFont must name a family that is
    // installed.
    EXPECT_TRUE(platform::FontFamilyExists(qt->family().toStdWString()));
}

TEST(Fonts, WeightZeroIsNormal)
{
    // Weight 0 leaves the choice of weight to the system, which must give normal here and not the
    // thinnest weight. The height of -20 becomes a pixel size of 20.
    const LOGFONTW asked = Description(L"DejaVu Sans", -20, 0);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&asked));
    const QFont* qt = platform::QtFontOf(font);
    ASSERT_NE(qt, nullptr);
    EXPECT_EQ(qt->weight(), QFont::Normal);
    EXPECT_EQ(qt->pixelSize(), 20);
    EXPECT_EQ(qt->family(), QString("DejaVu Sans"));
}

TEST(Fonts, HandlesAreCheckedAndFacesEndWithinTheirField)
{
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
    LOGFONTW unterminated{};
    // All LF_FACESIZE characters are filled, leaving no terminator, so code that read the name as
    // a plain string would run past the field.
    std::fill(std::begin(unterminated.lfFaceName), std::end(unterminated.lfFaceName), L'A');
    HFONT font = CreateFontIndirectW(&unterminated);
    ASSERT_NE(font, nullptr);
    LOGFONTW made{};
    EXPECT_EQ(GetObjectW(font, sizeof made, &made), static_cast<int>(sizeof made));
    // One character gives way to the terminator, so the stored name is LF_FACESIZE - 1 letters
    // long.
    EXPECT_EQ(std::wstring(made.lfFaceName), std::wstring(LF_FACESIZE - 1, L'A'));
    // A null buffer asks for the size needed, and nothing is copied.
    EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof made));
    EXPECT_TRUE(DeleteObject(font));
    // Once deleted, the handle is refused by each call that gets it: a second delete fails,
    // GetObjectW returns 0 and QtFontOf returns null.
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(GetObjectW(font, sizeof made, &made), 0);
    EXPECT_EQ(platform::QtFontOf(font), nullptr);
}

} // namespace
