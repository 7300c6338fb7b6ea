// The analysis drawing: record rules, mouse drawing in a 100 x 100 window, clearing and
// undoing, and the record's wire form for every record type.

#include "Analysis/AnalyzeDrawEditor.h"
#include "Analysis/AnalyzePaint.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "Analysis/AnalyzeWireForm.h"
#include "nvrlink/CodecTestUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using namespace analyze;

// Plays the window for the editor. The capture is a plain flag, so a test can read whether the
// editor has given the mouse back, and whole counts the requests for a full repaint.
struct RecordingHost : IAnalyzeDrawHost {
    // With 100 pixels across the 10000 units of a record, one pixel is 100 units, which is how
    // pixel 10 becomes 1000 in the expected values below.
    RECT client{0, 0, 100, 100};
    bool capture = false;
    int whole = 0;
    int outlines = 0;
    RECT DrawClientRect() override { return client; }
    void InvalidateOutline(const std::array<POINT, 6>&) override { ++outlines; }
    void InvalidateWhole(bool) override { ++whole; }
    bool HoldsCapture() override { return capture; }
    void TakeCapture() override { capture = true; }
    void GiveUpCapture() override { capture = false; }
};

// Apart from the kind in word 0 everything is zero, so a nonzero word found later was written by
// the editor or by the test.
AnalyzeDrawRecord Kind(uint32_t kind)
{
    AnalyzeDrawRecord record{};
    record.Words[0] = kind;
    return record;
}

void Clicks(AnalyzeDrawEditor& editor, std::initializer_list<POINT> points)
{
    for (const POINT p : points) {
        // Each press follows a move to the same point, the order in which a real mouse reports
        // them.
        editor.MouseMove(p);
        editor.LeftButtonDown(p);
    }
}

TEST(AnalyzeDrawing, QuadrilateralByFourClicksStoresCornersInDrawingOrder)
{
    for (const uint32_t kind : {kAnalyzePeople, kAnalyzeHotLine, kAnalyzeLostLine}) {
        RecordingHost host;
        AnalyzeDrawEditor editor(host);
        ASSERT_TRUE(editor.SetDrawRecord(Kind(kind), true));
        editor.SetShowFlags(kQuadrilateral, kQuadrilateral);
        Clicks(editor, {{10, 10}, {90, 10}, {90, 90}, {10, 90}});
        EXPECT_FALSE(host.capture);
        const AnalyzeDrawRecord r = editor.GetDrawRecord();
        const int w = QuadrilateralWord(kind);
        // The clicks go round the rectangle, but the record holds upper left, upper right, lower
        // left, lower right. The third click (90, 90) therefore ends up last, and the fourth (10,
        // 90) takes the third place.
        const uint32_t expected[8] = {1000, 1000, 9000, 1000, 1000, 9000, 9000, 9000};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(r.Words[w + i], expected[i]) << kind << " word " << w + i;
    }
}

TEST(AnalyzeDrawing, RegionsAndLinesSetTheirEnableBits)
{
    RecordingHost host;
    AnalyzeDrawEditor editor(host);
    editor.SetDrawRecord(Kind(kAnalyzeInvade), true);
    // The first argument says which elements are shown, the second which one of them the mouse
    // draws.
    editor.SetShowFlags(kAllRegions | kAllLines, RegionMode(3));
    Clicks(editor, {{10, 10}, {90, 10}, {90, 90}, {10, 90}});
    EXPECT_TRUE(RegionEnabled(editor.GetDrawRecord(), 3));
    // Offset 6 is the x of the last stored corner. It is 9000 and not the 1000 of the last click,
    // so regions are reordered as the quadrilateral is.
    EXPECT_EQ(editor.GetDrawRecord().Words[RegionWord(3) + 6], 9000u);
    editor.SetShowFlags(kAllRegions | kAllLines, LineMode(9));
    Clicks(editor, {{0, 50}, {99, 50}});
    EXPECT_EQ(editor.GetDrawRecord().Words[136], 1u << 9);
    EXPECT_EQ(editor.GetDrawRecord().Words[LineWord(kAnalyzeInvade, 9) + 2], 9900u);

    // A people record keeps its six lines in the enable byte.
    editor.SetDrawRecord(Kind(kAnalyzePeopleIn), true);
    editor.SetShowFlags(kAllLines, LineMode(5));
    Clicks(editor, {{20, 20}, {40, 40}});
    EXPECT_EQ(editor.GetDrawRecord().LineMask, 1u << 5);
    // Line 6 does not exist on a people record: nothing happens.
    editor.SetShowFlags(kAllLines, LineMode(6));
    const AnalyzeDrawRecord before = editor.GetDrawRecord();
    Clicks(editor, {{20, 20}, {40, 40}});
    // The flag would also be down after a finished line, so the records are compared as well.
    EXPECT_FALSE(host.capture);
    EXPECT_TRUE(SameDrawing(before, editor.GetDrawRecord()));
}

TEST(AnalyzeDrawing, DirectionNeedsMoreThanAHundredUnitsAndScaleIsNormalised)
{
    RecordingHost host;
    AnalyzeDrawEditor editor(host);
    editor.SetDrawRecord(Kind(kAnalyzePeople), true);
    editor.SetShowFlags(kDirection | kScaleRect, kDirection);
    struct Case {
        POINT from, to;
        uint8_t direction;
    };
    // The rows share one record and depend on their order: a drag that is too short keeps the
    // direction left by the row before, 1 in the second row and 0 in the fourth.
    const Case cases[] = {
        {{50, 50}, {50, 60}, 1},  // 1000 units down
        {{50, 50}, {50, 51}, 1},  // 100 units: unchanged
        {{50, 60}, {50, 40}, 0},  // up
        {{50, 50}, {50, 49}, 0},  // unchanged
    };
    for (const Case& c : cases) {
        Clicks(editor, {c.from, c.to});
        EXPECT_EQ(editor.GetDrawRecord().Direction, c.direction) << c.to.y;
    }
    editor.SetShowFlags(kDirection | kScaleRect, kScaleRect);
    // Dragged from the lower right to the upper left; the record still gets left, top, right,
    // bottom.
    Clicks(editor, {{80, 70}, {20, 30}});
    const AnalyzeDrawRecord r = editor.GetDrawRecord();
    EXPECT_EQ(r.Words[34], 2000u);
    EXPECT_EQ(r.Words[35], 3000u);
    EXPECT_EQ(r.Words[36], 8000u);
    EXPECT_EQ(r.Words[37], 7000u);
}

TEST(AnalyzeDrawing, PressesOutsideDuringADragAreIgnoredAndRightButtonCancels)
{
    RecordingHost host;
    AnalyzeDrawEditor editor(host);
    editor.SetDrawRecord(Kind(kAnalyzeHotLine), true);
    editor.SetShowFlags(kScaleRect, kScaleRect);
    editor.LeftButtonDown({10, 10});
    EXPECT_TRUE(editor.Dragging());
    // x 150 lies outside the 100 pixel client area, so this press neither completes the rectangle
    // nor ends the drag.
    editor.LeftButtonDown({150, 10});
    EXPECT_TRUE(editor.Dragging());
    editor.RightButtonDown();
    EXPECT_FALSE(editor.Dragging());
    EXPECT_FALSE(host.capture);
    // Still the zero from Kind(): the cancelled drag has stored nothing here.
    EXPECT_EQ(editor.GetDrawRecord().Words[46], 0u);
}

TEST(AnalyzeDrawing, ClearAndUndoTakeOnlyTheSelectedElement)
{
    RecordingHost host;
    AnalyzeDrawEditor editor(host);
    AnalyzeDrawRecord loaded = Kind(kAnalyzeInvade);
    // Each word holds its own index, so a value that is wiped or moved by mistake shows up in the
    // comparison. Words 136 and 55 then get all ten enable bits.
    for (int w = 56; w <= 180; ++w)
        loaded.Words[w] = static_cast<uint32_t>(w);
    loaded.Words[136] = 0x3FF;
    loaded.Words[55] = 0x3FF;
    editor.SetDrawRecord(loaded, true);
    editor.SetShowFlags(kAllLines | kAllRegions, LineMode(1));
    editor.ClearElement();
    AnalyzeDrawRecord cleared = editor.GetDrawRecord();
    // 0x3FF without bit 1, the bit of the selected line.
    EXPECT_EQ(cleared.Words[136], 0x3FDu);
    for (int w = LineWord(kAnalyzeInvade, 1); w < LineWord(kAnalyzeInvade, 1) + 4; ++w)
        EXPECT_EQ(cleared.Words[w], 0u);
    // The expected differences are put back by hand, so the comparison below fails on whatever
    // else the clearing touched.
    cleared.Words[136] = loaded.Words[136];
    for (int w = LineWord(kAnalyzeInvade, 1); w < LineWord(kAnalyzeInvade, 1) + 4; ++w)
        cleared.Words[w] = loaded.Words[w];
    EXPECT_TRUE(SameDrawing(cleared, loaded)) << "nothing else changed";
    editor.UndoElement();
    EXPECT_TRUE(SameDrawing(editor.GetDrawRecord(), loaded));

    // Without its show flag the element is not touched.
    editor.SetShowFlags(kAllRegions, LineMode(1));
    editor.ClearElement();
    EXPECT_TRUE(SameDrawing(editor.GetDrawRecord(), loaded));
}

TEST(AnalyzeDrawing, LoadingTheSameRecordAgainDoesNotRepaint)
{
    RecordingHost host;
    AnalyzeDrawEditor editor(host);
    AnalyzeDrawRecord record = Kind(kAnalyzePeople);
    record.Words[1] = 1234;
    EXPECT_TRUE(editor.SetDrawRecord(record, true));
    // The first load may ask for repaints of its own, so only the count from here on matters.
    const int repaints = host.whole;
    record.Words[100] = 7;  // outside the people block: the same drawing
    EXPECT_FALSE(editor.SetDrawRecord(record, true));
    EXPECT_EQ(host.whole, repaints);
    // The second argument tells whether a record is loaded. Going from loaded to unloaded counts
    // as a change, while unloading once more does not.
    EXPECT_TRUE(editor.SetDrawRecord(AnalyzeDrawRecord{}, false));
    EXPECT_FALSE(editor.SetDrawRecord(AnalyzeDrawRecord{}, false));
    EXPECT_FALSE(editor.IsLoaded());
}

TEST(AnalyzeDrawing, ChangeMaskNamesTheElementsThatDiffer)
{
    const AnalyzeDrawRecord people = Kind(kAnalyzePeople);
    struct Case {
        const char* what;
        AnalyzeDrawRecord after;
        uint32_t mask;
    };
    std::vector<Case> cases;
    cases.push_back({"same", people, 0});
    AnalyzeDrawRecord quad = people;
    quad.Words[5] = 1;
    cases.push_back({"quadrilateral", quad, kQuadrilateral});
    AnalyzeDrawRecord direction = people;
    direction.Direction = 1;
    cases.push_back({"direction", direction, kDirection});
    AnalyzeDrawRecord hidden_line = people;
    // The line's enable bit is off on both sides, so its points are not visible and must not be
    // reported.
    hidden_line.Words[LineWord(kAnalyzePeople, 2)] = 9;
    cases.push_back({"a disabled line's points", hidden_line, 0});
    AnalyzeDrawRecord enabled_line = people;
    // The bit alone makes the difference here; the points are zero in both records.
    enabled_line.LineMask = 1 << 2;
    cases.push_back({"line enabled", enabled_line, LineMode(2)});
    // Records of different kinds are not compared element by element: everything counts as
    // changed.
    cases.push_back({"other kind", Kind(kAnalyzeInvade), kEveryElement});
    for (const Case& c : cases)
        EXPECT_EQ(ChangeMask(people, c.after), c.mask) << c.what;
    AnalyzeDrawRecord region = Kind(kAnalyzeInvade);
    region.Words[55] = 1 << 4;
    EXPECT_EQ(ChangeMask(Kind(kAnalyzeInvade), region), RegionMode(4));
    // Being equal is not enough for kind 9: the two records match and still every element is
    // reported.
    EXPECT_EQ(ChangeMask(Kind(9), Kind(9)), kEveryElement);
}

TEST(AnalyzeDrawing, CoordinatesAndSegmentOutlines)
{
    struct Case {
        int32_t units;
        int low, high, pixel;
    };
    // The pixel is low + units * (high - low) / 10000, so 5000 in 0..100 gives 50 and 10000 in
    // 10..110 gives 110. Units above 10000 stop at the high end, and so does -1; an empty range
    // gives its only pixel.
    const Case to_pixel[] = {{0, 0, 100, 0},    {5000, 0, 100, 50},  {10000, 10, 110, 110},
                             {20000, 0, 100, 100}, {-1, 0, 100, 100}, {5000, 50, 50, 50}};
    for (const Case& c : to_pixel)
        EXPECT_EQ(UnitsToPixel(c.units, c.low, c.high), c.pixel) << c.units;
    // Pixels outside the window are clamped to 0 or 10000, and an empty range gives 0 instead of a
    // division by zero.
    EXPECT_EQ(PixelToUnits(-20, 0, 100), 0);
    EXPECT_EQ(PixelToUnits(130, 0, 100), 10000);
    EXPECT_EQ(PixelToUnits(33, 0, 100), 3300);
    EXPECT_EQ(PixelToUnits(10, 5, 5), 0);

    std::array<POINT, 6> outline{};
    // Two equal points have no direction, so there is no outline to build.
    EXPECT_FALSE(SegmentOutline({3, 3}, {3, 3}, outline));
    ASSERT_TRUE(SegmentOutline({50, 20}, {10, 10}, outline));  // flat, drawn right to left
    // The outline starts at the left end whichever way the line was drawn. Its corners lie 5
    // pixels off the ends: (10, 10) gives the first three points and (50, 20) the last three.
    const POINT flat[6] = {{10, 5}, {5, 5}, {5, 15}, {50, 25}, {55, 25}, {55, 15}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(outline[i].x, flat[i].x) << i;
        EXPECT_EQ(outline[i].y, flat[i].y) << i;
    }
    ASSERT_TRUE(SegmentOutline({10, 80}, {20, 10}, outline));  // steep, going up
    // A steep line starts at its lower end, here (10, 80), and closes round the upper one at (20,
    // 10).
    const POINT steep[6] = {{5, 80}, {5, 85}, {15, 85}, {25, 10}, {25, 5}, {15, 5}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(outline[i].x, steep[i].x) << i;
        EXPECT_EQ(outline[i].y, steep[i].y) << i;
    }
}

TEST(AnalyzeDrawing, WireFormCarriesTheDrawingForEveryType)
{
    AnalyzeDrawRecord drawing = Kind(kAnalyzePeopleInOut);
    // Word w holds 1000 + w, so a field that moves on its way through the wire form comes back
    // with a value that names its origin. The split word is kept at zero and left out of the
    // comparison.
    for (uint32_t w = 1; w < kAnalyzeWords; ++w)
        drawing.Words[w] = w == kAnalyzeSplitWord ? 0 : 1000 + w;
    drawing.LineMask = 0x15;
    drawing.Direction = 1;
    struct Case {
        uint8_t type;
        size_t bytes;
        uint32_t kind_back;
        uint32_t last_word;
    };
    // Type 0 comes back as a people record although the drawing is of another kind. Types 2 and 3
    // carry eight words more than type 1, which are the 32 bytes between 727 and 759.
    const Case cases[] = {{0, 151, kAnalyzePeople, 37}, {1, 727, kAnalyzePeopleInOut, 180},
                          {2, 759, kAnalyzePeopleInOut, 188}, {3, 759, kAnalyzePeopleInOut, 188}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const AnalyzeSettings request = RequestFromDrawRecord(c.type, 42, drawing, false, false);
        CNVRCmdFunc_SetAnalyzeCamera encoder;
        const std::vector<uint8_t> bytes = nvrtest::Encode(encoder, request);
        ASSERT_EQ(bytes.size(), c.bytes);
        // The bytes of the set command are read by the decoder of the get reply, so the two must
        // agree on one layout.
        CNVRCmdFunc_GetAnalyzeCamera_Res decoder;
        const auto* reply = nvrtest::Decode<AnalyzeSettings>(decoder, bytes);
        ASSERT_NE(reply, nullptr);
        const AnalyzeDrawRecord back = DrawRecordFromReply(*reply);
        EXPECT_EQ(back.Words[0], c.kind_back);
        EXPECT_EQ(back.LineMask, 0x15);
        EXPECT_EQ(back.Direction, 1);
        for (uint32_t w = 1; w < kAnalyzeWords; ++w) {
            if (w == kAnalyzeSplitWord)
                continue;
            // Words past the end of the type's block must come back as zero: with type 0, word 37
            // returns 1037 and word 38 returns 0.
            EXPECT_EQ(back.Words[w], w <= c.last_word ? 1000 + w : 0u) << w;
        }
    }
    // Kind 4 takes its element selector from the two buttons.
    const AnalyzeDrawRecord invade = Kind(kAnalyzeInvade);
    // The selector is 1 with only the first button set, and 0 when both are.
    EXPECT_EQ(RequestFromDrawRecord(2, 1, invade, true, false).Full.Words[54], 1u);
    EXPECT_EQ(RequestFromDrawRecord(2, 1, invade, true, true).Full.Words[54], 0u);
    EXPECT_EQ(RequestFromDrawRecord(1, 1, invade, false, false).Extended.Words[54], 0u);
    // A reply of type 7 gives a record of kind 0 instead of a drawing.
    EXPECT_EQ(DrawRecordFromReply(AnalyzeSettings{7, 1, {}, {}, {}}).Words[0], 0u);
}

}  // namespace

namespace {

// The four-click quadrilateral painted over a white 100 x 100 picture: its edges in red while it
// is the element being drawn, in its own green once drawing ends; the inside stays white.
TEST(AnalyzePaint, TheQuadrilateralIsPaintedInItsPenAtThePixelsClicked)
{
    RecordingHost host;
    AnalyzeDrawEditor editor(host);
    ASSERT_TRUE(editor.SetDrawRecord(Kind(kAnalyzePeople), true));
    editor.SetShowFlags(kQuadrilateral, kQuadrilateral);
    Clicks(editor, {{10, 10}, {90, 10}, {90, 90}, {10, 90}});

    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 100, 100);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT client{0, 0, 100, 100};
    struct Case {
        uint32_t mode;
        COLORREF colour;
    };
    // Mode 0 selects no element for drawing, so the same quadrilateral appears in its own colour.
    for (const Case c : {Case{kQuadrilateral, RGB(255, 0, 0)}, Case{0, RGB(0, 255, 0)}}) {
        editor.SetShowFlags(kQuadrilateral, c.mode);
        // Each pass starts from white again, so that no pixel of the red pass is left to be tested
        // in the second.
        CDC::FromHandle(dc)->FillSolidRect(0, 0, 100, 100, RGB(255, 255, 255));
        PaintSegments(dc, client, editor.Segments());
        // These are the midpoints of the four edges. Joining the corners in their stored order
        // would miss the left and right edges and run through the centre, which is tested next.
        for (const POINT p : {POINT{50, 10}, POINT{90, 50}, POINT{50, 90}, POINT{10, 50}})
            EXPECT_EQ(GetPixel(dc, p.x, p.y), c.colour) << c.mode << " at " << p.x << "," << p.y;
        EXPECT_EQ(GetPixel(dc, 50, 50), RGB(255, 255, 255));
    }
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

}  // namespace
