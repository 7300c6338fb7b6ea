// The week schedule grid worked by keys alone, reached by Tab in its popup as a keyboard user
// reaches it. The grid shows the days across and the hours down, so Left and Right go from day
// to day and Up and Down from hour to hour; Home and End go to the first and last day of the
// hour, Page Up and Page Down to the first and last hour of the day. The schedule that OK gives
// back is read as the NVR reads it: a byte per day and hour, day × 24 + hour.
#include "CDlgNVRCameraRecordSchedule.h"
#include "CExRadio.h"
#include "GroupPageTools.h"
#include "MouseTools.h"
#include "PageFixture.h"
#include "RecordSchedule.h"
#include "UserInput.h"
#include "ui/qt_windows.h"

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using grouptest::RunModal;
using uidrive::Key;
using Popup = CDlgNVRCameraRecordSchedule;

constexpr uint32_t kEventCamera = 1001;  // not an ONVIF camera: event recording is open to it
constexpr uint32_t kOnvifCamera = 1000;  // nvrsim's sample: an ONVIF camera, without event recording
constexpr uint8_t kContinuousByte = 0x01;
constexpr uint8_t kZone2Byte = (2 << 1) | 1;  // event recording on motion zone 2

struct Stroke {
    Key key;
    int times = 1;
    uidrive::Modifiers modifiers = uidrive::kNoModifier;
};

Stroke Shifted(Key key, int times = 1) { return {key, times, uidrive::kShift}; }

void Strike(const std::vector<Stroke>& strokes)
{
    for (const Stroke& stroke : strokes)
        for (int i = 0; i < stroke.times; ++i)
            uidrive::PressKey(stroke.key, stroke.modifiers);
}

// Days and hours, both ends inclusive.
struct Block {
    int firstDay, lastDay, firstHour, lastHour;
};

RecordSchedule Filled(const Block& block, uint8_t inside, uint8_t outside)
{
    RecordSchedule schedule{};
    for (int day = 0; day < kScheduleDays; ++day)
        for (int hour = 0; hour < kScheduleHours; ++hour) {
            const bool in = day >= block.firstDay && day <= block.lastDay && hour >= block.firstHour &&
                            hour <= block.lastHour;
            schedule[static_cast<size_t>(day * kScheduleHours + hour)] = in ? inside : outside;
        }
    return schedule;
}

// The pixels inside the cell (clear of its grid lines) that differ from the cell's centre.
int MarkedPixels(const QImage& picture, const RECT& cell)
{
    const QColor centre = picture.pixelColor((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    int marked = 0;
    for (int y = cell.top + 1; y < cell.bottom; ++y)
        for (int x = cell.left + 1; x < cell.right; ++x)
            marked += picture.pixelColor(x, y) != centre ? 1 : 0;
    return marked;
}

// The light pixels inside the cell: on the dark continuous fill, the cursor's dots.
int LightPixels(const QImage& picture, const RECT& cell)
{
    int light = 0;
    for (int y = cell.top + 1; y < cell.bottom; ++y)
        for (int x = cell.left + 1; x < cell.right; ++x)
            light += picture.pixelColor(x, y).lightness() > 200 ? 1 : 0;
    return light;
}

class ScheduleKeys : public pagetest::PageFixture {
protected:
    static HWND Item(Popup& p, int id) { return p.GetDlgItem(id)->GetSafeHwnd(); }
    // Tab from wherever the focus is until it lands on the grid; a popup whose grid Tab does
    // not reach is cancelled, so that the test goes on.
    static bool TabToGrid(Popup& p)
    {
        for (int press = 0; press < 12 && ::GetFocus() != Item(p, Popup::kGrid); ++press)
            uidrive::PressKey(Key::tab);
        if (::GetFocus() == Item(p, Popup::kGrid))
            return true;
        ADD_FAILURE() << "Tab does not reach the grid";
        p.OnCancel();
        return false;
    }
    static void ClickOn(Popup& p, int id) { EXPECT_EQ(uidrive::Click(Item(p, id)), Item(p, id)) << id; }
};

// Normal recording: the keys paint exactly the cells they selected, and OK hands them back.
TEST_F(ScheduleKeys, KeysPaintTheCellsTheySelected)
{
    struct Row {
        const char* name;
        std::vector<Stroke> keys;  // from the cursor's first place, Monday hour 0
        Block painted;
    };
    const Row rows[] = {
        {"a rectangle from the cursor",
         {{Key::right, 2}, {Key::down, 3}, Shifted(Key::right, 2), Shifted(Key::down, 4)},
         {2, 4, 3, 7}},
        {"the cursor stops at the first day and hour", {{Key::left, 2}, {Key::up, 2}}, {0, 0, 0, 0}},
        {"the cursor stops at the holiday's last hour",
         {{Key::end}, {Key::page_down}, {Key::right}, {Key::down}},
         {7, 7, 23, 23}},
        {"a rectangle drawn back to the edges and past them",
         {{Key::page_down}, {Key::right}, Shifted(Key::up, 2), Shifted(Key::left, 3)},
         {0, 1, 21, 23}},
        {"Home and End run along an hour", {{Key::down, 5}, {Key::end}, Shifted(Key::home)}, {0, 7, 5, 5}},
        {"an arrow without Shift drops the selection",
         {Shifted(Key::right, 2), Shifted(Key::down), {Key::down}},
         {2, 2, 2, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Popup popup(nullptr);
        popup.SetCamera(kEventCamera);
        const INT_PTR answer = RunModal<Popup>(popup, [&](Popup& p) {
            if (!TabToGrid(p))
                return;
            Strike(row.keys);
            Strike({{Key::space}, {Key::enter}});
        });
        EXPECT_EQ(answer, IDOK);
        EXPECT_EQ(popup.m_schedule, Filled(row.painted, kContinuousByte, 0));
    }
}

TEST_F(ScheduleKeys, EventRecordingPaintsItsTrigger)
{
    Popup popup(nullptr);
    popup.SetCamera(kEventCamera);
    const INT_PTR answer = RunModal<Popup>(popup, [&](Popup& p) {
        ClickOn(p, Popup::kEvent);
        ClickOn(p, Popup::kZone2);
        if (!TabToGrid(p))
            return;
        // Sunday and the holiday, hours 22 and 23.
        Strike({{Key::end}, {Key::page_down}, Shifted(Key::left), Shifted(Key::up), {Key::space}, {Key::enter}});
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(popup.m_schedule, Filled({6, 7, 22, 23}, kZone2Byte, 0));
}

// The three modes are one stop, the normal one chosen when the popup opens: the arrows choose
// along them as a click does, round the ends and past the event mode that an ONVIF camera may not
// use, and what the grid then paints is the mode chosen.
TEST_F(ScheduleKeys, ArrowsChooseTheModeThatTheGridPaints)
{
    struct Row {
        const char* name;
        uint32_t camera;
        std::vector<Stroke> keys;  // on the normal mode, where the popup opens
        int chosen;
        uint8_t painted;  // the byte Space then paints at Monday hour 0, on a schedule of continuous bytes
    };
    const Row rows[] = {
        {"down: events, on the zone then ticked", kEventCamera, {{Key::down}}, Popup::kEvent, kZone2Byte},
        {"up round the start: none", kEventCamera, {{Key::up}}, Popup::kNone, 0},
        {"down three times round the end: normal", kEventCamera, {{Key::down, 3}}, Popup::kNormal, kContinuousByte},
        {"down past the events an ONVIF camera may not use", kOnvifCamera, {{Key::down}}, Popup::kNone, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Popup popup(nullptr);
        popup.SetCamera(row.camera);
        popup.m_schedule.fill(kContinuousByte);
        const INT_PTR answer = RunModal<Popup>(popup, [&](Popup& p) {
            EXPECT_EQ(::GetFocus(), Item(p, Popup::kNormal));
            Strike(row.keys);
            EXPECT_EQ(::GetFocus(), Item(p, row.chosen));
            for (const int mode : {Popup::kNormal, Popup::kEvent, Popup::kNone})
                EXPECT_EQ(dynamic_cast<CExRadio&>(*p.GetDlgItem(mode)).GetCheck() == BST_CHECKED, mode == row.chosen)
                    << mode;
            // The triggers are open to events alone; the next stop after the modes is the first.
            EXPECT_EQ(p.GetDlgItem(Popup::kZone1)->IsWindowEnabled() != FALSE, row.chosen == Popup::kEvent);
            if (row.chosen == Popup::kEvent) {
                Strike({{Key::tab, 2}, {Key::space}});
                EXPECT_EQ(::GetFocus(), Item(p, Popup::kZone2));
            }
            if (!TabToGrid(p))
                return;
            Strike({{Key::space}, {Key::enter}});
        });
        EXPECT_EQ(answer, IDOK);
        RecordSchedule expected{};
        expected.fill(kContinuousByte);
        expected[0] = row.painted;
        EXPECT_EQ(popup.m_schedule, expected);
    }
}

TEST_F(ScheduleKeys, NoRecordingClearsTheCursorsCellOrTheSelection)
{
    Popup popup(nullptr);
    popup.SetCamera(kEventCamera);
    popup.m_schedule.fill(kContinuousByte);
    const INT_PTR answer = RunModal<Popup>(popup, [&](Popup& p) {
        ClickOn(p, Popup::kNone);
        if (!TabToGrid(p))
            return;
        Strike({{Key::down, 2}, {Key::space}});
        // Nothing extended: Space clears the cursor's cell, Monday hour 2, alone.
        EXPECT_EQ(p.Grid().GetCell(0, 2), 0);
        EXPECT_EQ(p.Grid().GetCell(0, 3), kCellContinuous);
        EXPECT_EQ(p.Grid().GetCell(1, 2), kCellContinuous);
        Strike({Shifted(Key::right), Shifted(Key::down, 2), {Key::space}, {Key::enter}});
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(popup.m_schedule, Filled({0, 1, 2, 4}, 0, kContinuousByte));
}

// A key pressed while the pointer drags changes nothing of the drag; the cell the press began
// on is where the keys go on from.
TEST_F(ScheduleKeys, KeysLeaveADragAloneAndGoOnFromItsCell)
{
    Popup popup(nullptr);
    popup.SetCamera(kEventCamera);
    const INT_PTR answer = RunModal<Popup>(popup, [&](Popup& p) {
        const HWND grid = Item(p, Popup::kGrid);
        uidrive::Press(grid, recordtest::Centre(p.Grid().GetCellRect(1, 1)));
        uidrive::Move(grid, recordtest::Centre(p.Grid().GetCellRect(2, 3)));
        Strike({Shifted(Key::right, 2), {Key::space}});
        uidrive::Release(grid, recordtest::Centre(p.Grid().GetCellRect(2, 3)));
        Strike({{Key::down, 3}, {Key::space}, {Key::enter}});
    });
    EXPECT_EQ(answer, IDOK);
    RecordSchedule expected = Filled({1, 2, 1, 3}, kContinuousByte, 0);  // the drag: Tuesday and Wednesday, 1 to 3
    expected[1 * kScheduleHours + 4] = kContinuousByte;                  // the keys: Tuesday 4
    EXPECT_EQ(popup.m_schedule, expected);
}

// Tab, Shift+Tab, Enter and Escape stay the dialog's; a selection the keys left unpainted is
// dropped, not painted, when the focus leaves the grid.
TEST_F(ScheduleKeys, DialogKeysLeaveTheGridAndEndThePopup)
{
    Popup popup(nullptr);
    popup.SetCamera(kEventCamera);
    EXPECT_EQ(RunModal<Popup>(popup,
                              [&](Popup& p) {
                                  if (!TabToGrid(p))
                return;
                                  Strike({Shifted(Key::right, 3), Shifted(Key::down, 3)});
                                  uidrive::PressKey(Key::tab);
                                  EXPECT_EQ(::GetFocus(), Item(p, Popup::kNormal));  // the stop after the grid
                                  uidrive::PressKey(Key::tab, uidrive::kShift);
                                  EXPECT_EQ(::GetFocus(), Item(p, Popup::kGrid));
                                  EXPECT_EQ(p.Grid().GetDragMode(), CNVRScheduleCtrl::kNoDrag);
                                  uidrive::PressKey(Key::enter);
                              }),
              IDOK);
    EXPECT_EQ(popup.m_schedule, RecordSchedule{});

    Popup cancelled(nullptr);
    cancelled.SetCamera(kEventCamera);
    cancelled.m_schedule.fill(kContinuousByte);
    const RecordSchedule before = cancelled.m_schedule;
    EXPECT_EQ(RunModal<Popup>(cancelled,
                              [&](Popup& p) {
                                  ClickOn(p, Popup::kNone);
                                  if (!TabToGrid(p))
                return;
                                  uidrive::PressKey(Key::space);
                                  EXPECT_EQ(p.Grid().GetCell(0, 0), 0);
                                  uidrive::PressKey(Key::escape);
                              }),
              IDCANCEL);
    EXPECT_EQ(cancelled.m_schedule, before);
}

// A click leaves the cursor unseen, as every control hides its focus from the pointer; the
// first key shows it where the key put it, on a painted cell as on an empty one.
TEST_F(ScheduleKeys, TheCursorShowsOnceTheKeyboardIsUsed)
{
    for (pagetest::Language language : pagetest::kBothLanguages) {
        UseLanguage(language);
        Popup popup(nullptr);
        popup.SetCamera(kEventCamera);
        std::vector<std::string> shots;
        RunModal<Popup>(popup, [&](Popup& p) {
            CNVRScheduleCtrl& grid = p.Grid();
            // The popup opens in normal recording: the click paints its cell.
            EXPECT_EQ(uidrive::Click(grid.GetSafeHwnd(), recordtest::Centre(grid.GetCellRect(3, 5))),
                      grid.GetSafeHwnd());
            EXPECT_EQ(::GetFocus(), grid.GetSafeHwnd());
            ::UpdateWindow(grid.GetSafeHwnd());
            EXPECT_EQ(MarkedPixels(platform::ui::GrabWindow(grid.GetSafeHwnd()), grid.GetCellRect(3, 5)), 0);

            uidrive::PressKey(Key::down);
            ::UpdateWindow(grid.GetSafeHwnd());
            const QImage keyed = platform::ui::GrabWindow(grid.GetSafeHwnd());
            EXPECT_GT(MarkedPixels(keyed, grid.GetCellRect(3, 6)), 20);
            EXPECT_EQ(MarkedPixels(keyed, grid.GetCellRect(3, 5)), 0);
            shots.push_back(Shoot(p, Popup::IDD, "cursor"));

            Strike({{Key::up}, Shifted(Key::right, 2), Shifted(Key::down, 3)});
            ::UpdateWindow(grid.GetSafeHwnd());
            EXPECT_GT(LightPixels(platform::ui::GrabWindow(grid.GetSafeHwnd()), grid.GetCellRect(5, 8)), 20);
            shots.push_back(Shoot(p, Popup::IDD, "keys"));
            uidrive::PressKey(Key::escape);
        });
        for (const std::string& shot : shots)
            EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    }
}

}  // namespace
