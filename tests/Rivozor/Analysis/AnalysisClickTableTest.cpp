// The video-analysis page worked by pointer presses at each control's place: every press's
// request bytes, balloon or state; one table for the switch, the address and the people kinds,
// one for the other kinds with their areas drawn by presses in the video child.
#include "CDlgNVRCameraPeopleSet.h"
#include "CExCheckBox.h"
#include "CExRadio.h"
#include "CNVRCameraList.h"
#include "CTsWComboBox.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"

#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

using pagetest::ItemOf;
using pagetest::PressRow;
using pagetest::Wire;
using Page = CDlgNVRCameraPeopleSet;

// One id used throughout: to find the tree item, to key the stored analysis, and in the bodies of
// the requests that name a camera.
constexpr uint32_t kCamera = 1001;

class AnalysisClickTable : public pagetest::PageFixture {
protected:
    void SetUp() override
    {
        // Set before the base SetUp and before the page is created and shown, so that both meet an
        // NVR with these capabilities and three analysis cameras.
        state.system.capabilities = 0x05 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x10;
        state.system.analysisCameras = 3;
        PageFixture::SetUp();
        page.Create();
        page.Show(hub, 5);
        Drain();
    }
    void TearDown() override
    {
        // The page goes before the base fixture it was shown on, the reverse of SetUp.
        page.Drop();
        PageFixture::TearDown();
    }
    // Reads the state of either kind of button: the radio cast gives null for a check box, which
    // then takes the second cast. That one is by reference, so an item of neither class raises
    // std::bad_cast instead of passing as unchecked.
    bool Checked(int id)
    {
        CWnd* w = page->GetDlgItem(id);
        if (auto* radio = dynamic_cast<CExRadio*>(w))
            return radio->GetCheck() == BST_CHECKED;
        return dynamic_cast<CExCheckBox&>(*w).GetCheck() == BST_CHECKED;
    }
    // Makes a check to be run after the press, not now; id and on are copied because the function
    // outlives this call. Passing false is for boxes that the press is to switch off.
    std::function<bool()> IsChecked(int id, bool on = true)
    {
        return [this, id, on] { return Checked(id) == on; };
    }

    pagetest::PageHolder<Page> page;
};

TEST_F(AnalysisClickTable, AnalysisPage)
{
    const auto started = std::chrono::steady_clock::now();
    Page& p = *page;
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    // The tree is searched when the press is made. The camera's item may carry either image, so
    // the second one is tried when the first finds nothing.
    auto cameraAt = [&p, this] {
        HTREEITEM item = model.FindTreeItem(&p.Tree(), kCamera, kImageOn);
        if (item == nullptr)
            item = model.FindTreeItem(&p.Tree(), kCamera, kImageOff);
        return pagetest::TreeItemPoint(p.Tree(), item);
    };
    std::vector<PressRow> table = {
        {.control = "camera in the tree", .window = ItemOf(p, Page::kTree), .at = cameraAt, .request = 147,
         .bytes = [] { return Wire().U8(3).U32(kCamera).Get(); },
         .after = [&p] { return p.SelectedCamera() == kCamera && p.RecordReceived(); }},
        {.control = "analysis on", .window = ItemOf(p, Page::kAnalysisOn), .after = IsChecked(Page::kAnalysisOn)},
        {.control = "apply on", .window = ItemOf(p, Page::kApplySwitch), .request = 141,
         .bytes = [] { return Wire().U32(kCamera).U8(1).Get(); }, .balloon = applied},
        {.control = "analysis off", .window = ItemOf(p, Page::kAnalysisOff), .after = IsChecked(Page::kAnalysisOff)},
        {.control = "apply off", .window = ItemOf(p, Page::kApplySwitch), .request = 141,
         .bytes = [] { return Wire().U32(kCamera).U8(0).Get(); }, .balloon = applied},
        {.control = "apply the address", .window = ItemOf(p, Page::kApplyAddress),
         .before = [&p] { pagetest::Retype(p.GetDlgItem(Page::kAddress)->GetSafeHwnd(), L"127.0.0.23"); },
         .request = 149, .bytes = [] { return Wire().U32(0x7F000017).Get(); }},
        {.control = "drawing on", .window = ItemOf(p, Page::kDrawOn), .after = IsChecked(Page::kDrawOn)},
        {.control = "people quadrilateral", .window = ItemOf(p, Page::kPeopleQuad),
         .after = IsChecked(Page::kPeopleQuad, false)},
        {.control = "people scale", .window = ItemOf(p, Page::kPeopleScale), .after = IsChecked(Page::kPeopleScale)},
        {.control = "people direction", .window = ItemOf(p, Page::kPeopleDirection),
         .after = IsChecked(Page::kPeopleDirection)},
        {.control = "people lines", .window = ItemOf(p, Page::kPeopleLines), .after = IsChecked(Page::kPeopleLines, false)},
    };
    auto combo = [&p](int id) -> CComboBox& { return *dynamic_cast<CComboBox*>(p.GetDlgItem(id)); };
    // Choosing an entry of a combo box is a group of rows of its own, so it is appended here
    // rather than written into the table above; the check is that entry 0 ends up selected.
    for (PressRow& row : pagetest::ChooseRows(p, Page::kPeopleElement, 0, [&] { return combo(Page::kPeopleElement).GetCurSel() == 0; }))
        table.push_back(std::move(row));
    table.push_back({.control = "drawing off", .window = ItemOf(p, Page::kDrawOff), .after = IsChecked(Page::kDrawOff)});
    // Only the command and the balloon are checked in this row; the whole body of command 145 is
    // compared in OtherAnalysisKinds.
    table.push_back({.control = "apply the drawing", .window = ItemOf(p, Page::kApplyDrawing), .request = 145, .balloon = applied});
    // Entry 1 is kind 2, whose controls belong to the other table, so it is chosen after the
    // people kind's rows are done.
    for (PressRow& row : pagetest::ChooseRows(p, Page::kType, 1, [&] { return combo(Page::kType).GetCurSel() == 1; }))
        table.push_back(std::move(row));
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    // An empty list means that no control was left without a press, so a button added to the page
    // needs a row in one of the tables.
    EXPECT_EQ(walk.Unpressed(p.GetSafeHwnd()), std::vector<std::string>{});
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

// A camera's drawing as the NVR keeps it: 189 words, word 33 travelling as two bytes.
struct Drawing {
    // Starts as zeros, so an expected drawing names only the words that differ. Word 33 is never
    // read from here: Stored writes lineMask and direction in its place.
    std::array<uint32_t, 189> words{};
    uint8_t lineMask = 0;
    uint8_t direction = 0;

    // Points from this word on, each x then y.
    Drawing& Put(size_t word, std::initializer_list<uint32_t> values)
    {
        // There is no bounds check, so the start word plus the number of values must not pass 189;
        // eight values from word 181 end exactly at word 188.
        for (uint32_t value : values)
            words[word++] = value;
        return *this;
    }
    // The payload of a full-layout (type 2) store: type, camera, words 0 to 32, the two bytes
    // of word 33, words 34 to 188.
    pagetest::Bytes Stored(uint32_t camera) const
    {
        // With the type byte, the camera, 33 words, the two bytes and the last 155 words this
        // comes to 1 + 4 + 132 + 2 + 620 = 759 bytes.
        Wire wire;
        wire.U8(2).U32(camera);
        for (size_t i = 0; i <= 32; ++i)
            wire.U32(words[i]);
        wire.U8(lineMask).U8(direction);
        for (size_t i = 34; i < words.size(); ++i)
            wire.U32(words[i]);
        return wire.Get();
    }
};

// A pixel of the video child in units of 1/10000 of its width or height.
uint32_t Units(int pixel, long extent)
{
    // The fraction is cut off, not rounded: pixel 50 of 320 is 1562.5 and becomes 1562. Expected
    // words are compared exactly, so the rounding matters. The extent must not be 0.
    return static_cast<uint32_t>(std::trunc(static_cast<double>(pixel) / static_cast<double>(extent) * 10000.0));
}

// Kinds 2 to 5, offered to an NVR that answers in the full layout: each kind's element boxes,
// its areas drawn by presses in the video child, Clear and Undo, and the store of each kind.
TEST_F(AnalysisClickTable, OtherAnalysisKinds)
{
    const auto started = std::chrono::steady_clock::now();
    // The same type that Stored writes as its first byte. It and the kept drawing are set before
    // the camera is pressed, which is when the page asks for its record.
    state.settings.analysisType = 2;
    Drawing stored;
    stored.words[0] = 1;
    stored.Put(46, {1000, 2000, 3000, 4000});  // the line-crossing kind's scale rectangle
    nvrsim::SimAnalysis& kept = state.settings.analysis[kCamera];
    std::copy(stored.words.begin(), stored.words.end(), kept.words.begin());
    Page& p = *page;
    CDlgAnalyzeVideo& video = p.Video();
    RECT client{};
    video.GetClientRect(&client);
    // Presses in the video child, and where they land in the drawing.
    const POINT a{50, 40}, b{300, 40}, c{300, 250}, d{50, 250}, m{100, 100}, n{200, 200};
    // GetClientRect gives left and top as 0, so right and bottom are the width and height of the
    // video child.
    auto x = [&client](const POINT& q) { return Units(q.x, client.right); };
    auto y = [&client](const POINT& q) { return Units(q.y, client.bottom); };
    // A quadrilateral pressed corner by corner keeps the first, second, fourth and third.
    auto quad = [&](Drawing& dr, size_t word) { dr.Put(word, {x(a), y(a), x(b), y(b), x(d), y(d), x(c), y(c)}); };
    // Reads the drawing record anew each time the check runs, so it sees the state after the
    // press.
    auto drawn = [&video](size_t word, uint32_t value) {
        return [&video, word, value] { return video.GetDrawRecord().Words[word] == value; };
    };
    auto press = [&](std::string name, POINT at, std::function<bool()> after = {}) {
        return PressRow{.control = std::move(name), .window = [&video] { return video.GetSafeHwnd(); },
                        .at = [at] { return at; }, .after = std::move(after)};
    };
    // Only the fourth press completes the area, so only it has a check. The third place of the
    // record must hold the fourth corner: d lies at pixel 50 and c at 300, so an area kept in
    // press order would fail.
    auto pressQuad = [&](const std::string& name, size_t word) {
        return std::vector<PressRow>{press(name + ", first corner", a), press(name + ", second corner", b),
                                     press(name + ", third corner", c),
                                     press(name + ", fourth corner", d, drawn(word + 4, x(d)))};
    };
    auto combo = [&p](int id) -> CComboBox& { return *dynamic_cast<CComboBox*>(p.GetDlgItem(id)); };
    // Adds the rows that choose an entry, with an extra condition if one is given. The condition
    // is copied into the check, since the parameter is gone by the time the table runs.
    auto choose = [&](std::vector<PressRow>& table, int id, int index, std::function<bool()> also = {}) {
        for (PressRow& row : pagetest::ChooseRows(p, id, index, [&combo, id, index, also] {
                 return combo(id).GetCurSel() == index && (!also || also());
             }))
            table.push_back(std::move(row));
    };
    auto kindIs = [&video](uint32_t kind) { return [&video, kind] { return video.GetDrawRecord().Words[0] == kind; }; };
    auto shown = [&p](int id) { return [&p, id] { return p.GetDlgItem(id)->IsWindowVisible() != FALSE; }; };
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    // Takes its drawing by value, so the row keeps the body expected at this point even if the
    // variable is changed later.
    auto apply = [&](Drawing expected) {
        return PressRow{.control = "apply kind " + std::to_string(expected.words[0]),
                        .window = ItemOf(p, Page::kApplyDrawing), .request = 145,
                        .bytes = [expected] { return expected.Stored(kCamera); }, .balloon = applied};
    };
    auto add = [](std::vector<PressRow>& table, std::vector<PressRow> rows) {
        for (PressRow& row : rows)
            table.push_back(std::move(row));
    };

    std::vector<PressRow> table = {
        {.control = "camera in the tree", .window = ItemOf(p, Page::kTree),
         .at = [&p, this] {
             HTREEITEM item = model.FindTreeItem(&p.Tree(), kCamera, kImageOff);
             return pagetest::TreeItemPoint(p.Tree(), item != nullptr ? item : model.FindTreeItem(&p.Tree(), kCamera, kImageOn));
         },
         .request = 147, .bytes = [] { return Wire().U8(3).U32(kCamera).Get(); },
         .after = [&p] { return p.RecordReceived(); }},
        {.control = "drawing on", .window = ItemOf(p, Page::kDrawOn), .after = IsChecked(Page::kDrawOn)},
    };

    // Line crossing: its scale rectangle drawn anew, cleared, brought back; its quadrilateral.
    Drawing hot = stored;
    // Words 38 to 45 hold the area and 46 to 49 the scale rectangle. The rectangle stays as
    // stored, since the one pressed below is cleared and Undo brings back the old one.
    hot.words[0] = 2;
    quad(hot, 38);
    choose(table, Page::kType, 1, kindIs(2));
    choose(table, Page::kHotElement, 1);
    table.push_back(press("scale rectangle, one corner", m));
    // Word 46 is the rectangle's left edge, changed from the stored 1000 to the place of the first
    // press.
    table.push_back(press("scale rectangle, the other corner", n, drawn(46, x(m))));
    table.push_back({.control = "clear", .window = ItemOf(p, Page::kClear), .after = drawn(49, 0)});
    // Word 49 is the rectangle's last value, so 4000 shows the stored rectangle rather than the
    // one just pressed.
    table.push_back({.control = "undo", .window = ItemOf(p, Page::kUndo), .after = drawn(49, 4000)});
    choose(table, Page::kHotElement, 0);
    add(table, pressQuad("line-crossing area", 38));
    table.push_back(apply(hot));

    // Face line: its scale rectangle, pressed from the bottom right, is kept from the top left.
    Drawing face = stored;
    // Each kind starts again from the stored drawing, not from the kind before it: the area
    // applied under kind 2 must be back to zeros in this body.
    face.words[0] = 3;
    face.Put(50, {x(m), y(m), x(n), y(n)});
    // The selected kind is not enough here: the face scale control must be visible as well before
    // the presses begin.
    choose(table, Page::kType, 2, [&] { return kindIs(3)() && shown(Page::kFaceScale)(); });
    table.push_back(press("face scale rectangle, bottom right", n));
    table.push_back(press("face scale rectangle, top left", m, drawn(50, x(m))));
    table.push_back(apply(face));

    // Invasion: line 2 with the lines radio, region 1 with the regions radio; the regions
    // radio is what the store names.
    Drawing invade = stored;
    invade.words[0] = 4;
    invade.Put(141, {x(m), y(m), x(n), y(n)});
    invade.words[136] = 1u << 1;
    quad(invade, 56);
    invade.words[55] = 1;
    // Already 0 in the stored drawing, but written out because the regions radio is the last one
    // pressed before the store.
    invade.words[54] = 0;
    choose(table, Page::kType, 3, kindIs(4));
    // The visibility check is moved into the row's own function, as the temporary returned by
    // shown would not last until the table runs.
    table.push_back({.control = "invasion lines", .window = ItemOf(p, Page::kInvadeLines),
                     .after = [&, lines = shown(Page::kInvadeLineElement)] { return Checked(Page::kInvadeLines) && lines(); }});
    choose(table, Page::kInvadeLineElement, 2);
    table.push_back(press("line 2, one end", m));
    // The mask has its bit only once both ends are pressed, so the check stands on this row and
    // not on the first end.
    table.push_back(press("line 2, the other end", n, drawn(136, 1u << 1)));
    table.push_back({.control = "invasion regions", .window = ItemOf(p, Page::kInvadeRegions),
                     .after = [&, regions = shown(Page::kInvadeRegionElement)] { return Checked(Page::kInvadeRegions) && regions(); }});
    choose(table, Page::kInvadeRegionElement, 1);
    // The line drawn under the other radio is not lost by drawing a region: the store that follows
    // is expected to carry both.
    add(table, pressQuad("region 1", 56));
    table.push_back(apply(invade));

    // Lost object: its quadrilateral, the only element it draws.
    Drawing lost = stored;
    lost.words[0] = 5;
    // The last eight words of the drawing, 181 to 188.
    quad(lost, 181);
    choose(table, Page::kType, 4, kindIs(5));
    add(table, pressQuad("lost-object area", 181));
    table.push_back(apply(lost));
    // Judged by its effect, Clear being disabled, and not by the radio's own state.
    table.push_back({.control = "drawing off", .window = ItemOf(p, Page::kDrawOff),
                     .after = [&p] { return p.GetDlgItem(Page::kClear)->IsWindowEnabled() == FALSE; }});

    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    // The switch and the address are the other table's.
    EXPECT_EQ(walk.Unpressed(p.GetSafeHwnd()),
              (std::vector<std::string>{"button 1042", "button 1043", "button 1136", "button 1137"}));
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

}  // namespace
