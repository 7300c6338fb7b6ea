// The week schedule grid and its popup over the camera model that the hub filled from nvrsim.
#include "CDlgNVRCameraRecordSchedule.h"
#include "GroupPageTools.h"
#include "MouseTools.h"
#include "PageFixture.h"
#include "RecordSchedule.h"

#include <filesystem>

namespace {

using grouptest::RunModal;
using pagetest::PageFixture;
using recordtest::Centre;
using recordtest::Drag;
using Popup = CDlgNVRCameraRecordSchedule;

constexpr uint32_t kOnvifCamera = 1000;  // nvrsim's sample: the first camera is an ONVIF one
// Camera 1001 is the one whose event mode is open; 0xDEAD further down stands for a camera that
// the model does not hold.
constexpr uint32_t kPlainCamera = 1001;

// Each test hands RunModal a callback that works the open popup and ends it itself, by OnOK,
// OnCancel or a click on kCancel. What the caller gets back is then read from m_schedule once
// RunModal has returned.
class Schedule : public PageFixture {
protected:
    // Sends the popup the notification that a clicked button sends its parent, without the mouse.
    // The popup's handler is therefore reached even for a disabled control, which the locked event
    // mode below relies on.
    static void Click(Popup& p, int id)
    {
        p.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(p.GetDlgItem(id)->GetSafeHwnd()));
    }
    // A click on a check box turns it over, as the mouse does.
    static void Toggle(Popup& p, int id) { Click(p, id); }
    static int Count(CNVRScheduleCtrl& grid, int value)
    {
        int n = 0;
        for (int day = 0; day < kScheduleDays; ++day)
            for (int hour = 0; hour < kScheduleHours; ++hour)
                n += grid.GetCell(day, hour) == value ? 1 : 0;
        return n;
    }
};

// Bit 0 of a byte says whether to record and bits 1 to 4 are the four triggers. A cell holds 0 for
// no recording, 1 to 15 for a set of triggers and 16 for continuous. So 0x11 has its trigger bits
// at 8 and gives cell 8, while 0x01 has none and gives 16.
TEST(ScheduleBytes, ReadAndWrittenBack)
{
    struct Case {
        uint8_t byte;
        int cell;
        uint8_t written;
    };
    const Case cases[] = {
        {0x1F, 15, 0x1F},  // all four triggers
        {0x21, 16, 0x01},  // bit 5 means nothing: continuous
        {0x1E, 0, 0x00},   // bit 0 clear: no recording, whatever the triggers say
        {0x01, 16, 0x01},  {0x03, 1, 0x03}, {0x11, 8, 0x11}, {0xFF, 15, 0x1F}, {0x00, 0, 0x00},
    };
    for (const Case& c : cases) {
        // The two directions are checked apart, because a byte with meaningless bits does not come
        // back as it was: 0xFF gives cell 15, which is written as 0x1F.
        EXPECT_EQ(ScheduleByteToCell(c.byte), c.cell) << int(c.byte);
        EXPECT_EQ(CellToScheduleByte(c.cell), c.written) << int(c.byte);
    }
    // Trigger sets, unlike bytes, must survive the round trip unchanged: 5 is written as 0x0B and
    // read as 5 again.
    for (int v = 1; v <= 15; ++v)
        EXPECT_EQ(ScheduleByteToCell(CellToScheduleByte(v)), v);
}

TEST_F(Schedule, LoadsTheCallersScheduleAndWritesTheGridBackOnOk)
{
    Popup popup(nullptr);
    popup.SetCamera(kPlainCamera);
    popup.m_schedule[0] = 0x1F;
    popup.m_schedule[1] = 0x21;
    popup.m_schedule[2] = 0x1E;
    // Index 7 × 24 + 23 = 191 is the last byte of the schedule, so a wrong day or hour count shows
    // here. 0x09 is bit 0 plus bit 3, which makes cell 4.
    popup.m_schedule[7 * 24 + 23] = 0x09;  // the holiday's last hour, zone 3
    int cells[4] = {};
    EXPECT_EQ(RunModal<Popup>(popup,
                              [&](Popup& p) {
                                  cells[0] = p.Grid().GetCell(0, 0);
                                  cells[1] = p.Grid().GetCell(0, 1);
                                  cells[2] = p.Grid().GetCell(0, 2);
                                  cells[3] = p.Grid().GetCell(7, 23);
                                  p.OnOK();
                              }),
              IDOK);
    EXPECT_EQ(cells[0], 15);
    EXPECT_EQ(cells[1], 16);
    EXPECT_EQ(cells[2], 0);
    EXPECT_EQ(cells[3], 4);
    EXPECT_EQ(popup.m_schedule[0], 0x1F);
    // OK writes every cell back through its cell value, so even untouched hours lose the bits that
    // mean nothing: 0x21 returns as 0x01 and 0x1E as 0x00.
    EXPECT_EQ(popup.m_schedule[1], 0x01);
    EXPECT_EQ(popup.m_schedule[2], 0x00);
    EXPECT_EQ(popup.m_schedule[7 * 24 + 23], 0x09);
}

TEST_F(Schedule, DragsPaintHoursDaysAndRectangles)
{
    Popup popup(nullptr);
    popup.SetCamera(kPlainCamera);
    RunModal<Popup>(popup, [&](Popup& p) {
        CNVRScheduleCtrl& grid = p.Grid();
        RECT client{};
        grid.GetClientRect(&client);
        EXPECT_EQ(grid.m_paintValue, kCellContinuous);  // the popup opens in normal recording

        // From the header of hour 5 to below the grid: hours 5 to 23 of all eight days.
        const POINT hour5 = Centre(grid.GetRowHeaderRect(5));
        // The release point lies 40 pixels below the client area, so the selection has to stop at
        // hour 23: 19 hours on 8 days make 152 cells.
        Drag(grid, {hour5, POINT{hour5.x, client.bottom + 40}});
        EXPECT_EQ(Count(grid, kCellContinuous), 152);
        EXPECT_EQ(grid.GetCell(0, 4), 0);
        EXPECT_EQ(grid.GetCell(7, 5), kCellContinuous);
        EXPECT_EQ(grid.GetDragMode(), CNVRScheduleCtrl::kNoDrag);

        // Event recording with zones 1 and 3, from Thursday hour 2 past the left edge: Monday
        // to Thursday, hours 2 to 4.
        Toggle(p, Popup::kZone1);
        Toggle(p, Popup::kZone3);
        // Zone 1 counts 1 and zone 3 counts 4, together 5. Ticking a zone is enough to leave
        // normal recording, with no click on kEvent.
        EXPECT_EQ(grid.m_paintValue, 5);
        const POINT start = Centre(grid.GetCellRect(3, 2));
        const POINT row4 = Centre(grid.GetCellRect(3, 4));
        Drag(grid, {start, POINT{-30, row4.y}});
        // The drag ends left of the grid and is held at Monday: 4 days by 3 hours make 12 cells,
        // and Friday stays empty.
        EXPECT_EQ(Count(grid, 5), 12);
        EXPECT_EQ(grid.GetCell(0, 2), 5);
        EXPECT_EQ(grid.GetCell(4, 2), 0);

        // Event recording without a trigger paints 0: a whole day header clears Monday.
        Toggle(p, Popup::kZone1);
        Toggle(p, Popup::kZone3);
        Click(p, Popup::kEvent);
        EXPECT_EQ(grid.m_paintValue, 0);
        const POINT monday = Centre(grid.GetColumnHeaderRect(0));
        // Press and release on the same header still take the whole day. Hour 2 held 5 and hour 5
        // held continuous, so both kinds of cell are seen to clear, while Tuesday keeps its 5.
        Drag(grid, {monday, monday});
        EXPECT_EQ(grid.GetCell(0, 2), 0);
        EXPECT_EQ(grid.GetCell(0, 5), 0);
        EXPECT_EQ(grid.GetCell(1, 2), 5);

        // A press outside every header and cell starts nothing.
        Click(p, Popup::kNormal);
        // Normal recording is chosen first so that a drag started by mistake would show: cell (3,
        // 4) would turn from 5 to 16.
        Drag(grid, {POINT{1, 1}, row4});
        EXPECT_EQ(grid.GetCell(3, 4), 5);
        p.OnCancel();
    });
}

// A mouse drag cut short by a change of focus is painted, whereas a selection made by keys is
// dropped. The messages are sent by hand with no button-up, so the drag is still open when the
// focus moves.
TEST_F(Schedule, LosingTheFocusCommitsTheDrag)
{
    Popup popup(nullptr);
    popup.SetCamera(kPlainCamera);
    RunModal<Popup>(popup, [&](Popup& p) {
        CNVRScheduleCtrl& grid = p.Grid();
        const POINT from = Centre(grid.GetCellRect(2, 10));
        const POINT to = Centre(grid.GetCellRect(3, 11));
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        EXPECT_EQ(grid.GetDragMode(), CNVRScheduleCtrl::kCells);
        // Nothing is painted while the drag lasts; the 2 by 2 block appears only when it is
        // committed.
        EXPECT_EQ(grid.GetCell(2, 10), 0);
        p.GetDlgItem(Popup::kOk)->SetFocus();
        EXPECT_EQ(grid.GetDragMode(), CNVRScheduleCtrl::kNoDrag);
        EXPECT_EQ(Count(grid, kCellContinuous), 4);
        p.OnCancel();
    });
}

TEST_F(Schedule, CancelKeepsTheCallersSchedule)
{
    Popup popup(nullptr);
    popup.m_schedule.fill(0x01);
    const RecordSchedule before = popup.m_schedule;
    EXPECT_EQ(RunModal<Popup>(popup,
                              [&](Popup& p) {
                                  Click(p, Popup::kNone);
                                  const POINT monday = Centre(p.Grid().GetColumnHeaderRect(0));
                                  Drag(p.Grid(), {monday, monday});
                                  // Shows that the grid did change, so the comparison after the
                                  // popup closes proves that Cancel held the change back.
                                  EXPECT_EQ(p.Grid().GetCell(0, 0), 0);
                                  Click(p, Popup::kCancel);
                              }),
              IDCANCEL);
    EXPECT_EQ(popup.m_schedule, before);
}

TEST_F(Schedule, AnOnvifCameraGetsNoEventRecording)
{
    struct Case {
        uint32_t camera;
        bool locked;
    };
    // An unknown camera counts as unlocked: only a camera known to be an ONVIF one loses event
    // recording.
    const Case cases[] = {{kOnvifCamera, true}, {kPlainCamera, false}, {0xDEAD, false} /* not in the model */};
    for (const Case& c : cases) {
        Popup popup(nullptr);
        popup.SetCamera(c.camera);
        EXPECT_EQ(popup.IsEventLocked(), c.locked) << c.camera;
        RunModal<Popup>(popup, [&](Popup& p) {
            EXPECT_EQ(p.GetDlgItem(Popup::kEvent)->IsWindowEnabled() != FALSE, !c.locked) << c.camera;
            EXPECT_FALSE(p.GetDlgItem(Popup::kZone1)->IsWindowEnabled());
            // On the locked camera this click must change nothing: the zones stay disabled and the
            // grid goes on painting continuous. On the others it opens the zones and, with none
            // ticked yet, paints 0.
            Click(p, Popup::kEvent);
            EXPECT_EQ(p.GetDlgItem(Popup::kZone1)->IsWindowEnabled() != FALSE, !c.locked) << c.camera;
            EXPECT_EQ(p.Grid().m_paintValue, c.locked ? kCellContinuous : 0) << c.camera;
            p.OnCancel();
        });
    }
}

TEST_F(Schedule, PhotographsWithADrawnSchedule)
{
    for (pagetest::Language language : pagetest::kBothLanguages) {
        UseLanguage(language);
        Popup popup(nullptr);
        popup.SetCamera(kPlainCamera);
        for (int day = 0; day < 5; ++day)
            for (int hour = 8; hour < 18; ++hour)
                popup.m_schedule[static_cast<size_t>(day * 24 + hour)] = 0x01;
        // 0x0B is bit 0 with bits 1 and 3, so the holiday row of hours shows zones 1 and 3 beside
        // the continuous working days.
        for (int hour = 0; hour < 24; ++hour)
            popup.m_schedule[static_cast<size_t>(7 * 24 + hour)] = 0x0B;
        std::string shot;
        RunModal<Popup>(popup, [&](Popup& p) {
            Toggle(p, Popup::kZone2);
            const POINT from = Centre(p.Grid().GetCellRect(5, 20));
            const POINT to = Centre(p.Grid().GetCellRect(6, 23));
            // Saturday and Sunday, hours 20 to 23, are painted for zone 2, which puts a third kind
            // of cell in the picture.
            Drag(p.Grid(), {from, to});
            shot = Shoot(p, Popup::IDD, "schedule");
            p.OnCancel();
        });
        // Only the existence of the picture is checked; how it looks is left to whoever opens it.
        EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    }
}

}  // namespace
