// The log page worked by pointer presses at each control's place: the queries its search and
// paging send, the reserve days it writes, the filters and the export it starts.
#include "CDialogPopup.h"
#include "CDlgDiskinitmsg.h"
#include "CDlgLogExport.h"
#include "CDlgNVRDiskMgr.h"
#include "CDlgNVRLog.h"
#include "CLogExport.h"
#include "CWndWaiting.h"
#include "LangText.h"
#include "PageFixture.h"
#include "ReadWorkbook.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"
#include "ui/file_dialogs.h"

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

using pagetest::ItemOf;
using pagetest::PressRow;
using pagetest::Wire;

class LogsClickTable : public pagetest::PageFixture {
protected:
    void SetUp() override
    {
        state.settings.log.clear();
        state.settings.AddSampleLog(400);  // five days from 2012-12-20, three pages
        PageFixture::SetUp();
    }
    void TearDown() override
    {
        ::SetFileDialogAnswerer({});
        CLogExport::SetWorkbookAvailable(true);
        if (page && IsValidWindow(page.get()))
            page->DestroyWindow();
        page.reset();
        if (disks && IsValidWindow(disks.get()))
            disks->DestroyWindow();
        disks.reset();
        PageFixture::TearDown();
    }

    // The disk page shown as the tab shows it, its list filled from a reply of the first format.
    CDiskInfoCtrl& OpenDisks()
    {
        state.settings.diskLayout = 0;
        disks = std::make_unique<CDlgNVRDiskMgr>();
        EXPECT_TRUE(disks->Create(CDlgNVRDiskMgr::IDD, nullptr));
        hub.SetActivePage(0);
        hub.SetActivePage(17);
        Drain();
        return disks->DiskList();
    }
    static bool WaitingHolds() { return std::filesystem::exists(CWndWaiting::GetPicturePath()); }

    std::unique_ptr<CDlgNVRLog> page;
    std::unique_ptr<CDlgNVRDiskMgr> disks;
};

// A whole-range query of every type, event and source from this entry on.
pagetest::Bytes QueryFrom(uint32_t first)
{
    return Wire().U32(first).U32(150).Text("20121220").Text("20121224").U32(0).U32(0).U32(0).U32(0).U32(0).Get();
}

TEST_F(LogsClickTable, LogPage)
{
    const auto started = std::chrono::steady_clock::now();
    page = std::make_unique<CDlgNVRLog>();
    ASSERT_TRUE(page->Create(CDlgNVRLog::IDD, nullptr));
    page->ShowWindow(SW_SHOW);
    Drain();
    CDlgNVRLog& p = *page;
    bool asked = false;
    ::SetFileDialogAnswerer([&asked](const ::FileDialogQuestion&) {
        asked = true;
        return std::optional<std::wstring>{};
    });
    auto query = [](uint32_t first) {
        return PressRow{.request = 106, .bytes = [first] { return QueryFrom(first); }};
    };
    auto row = [&](std::string name, int id, PressRow expect) {
        expect.control = std::move(name);
        expect.window = ItemOf(p, id);
        return expect;
    };
    std::vector<PressRow> table = {
        row("search", 1403, query(0)),
        row("next page", 1313, query(150)),
        row("last page", 1397, query(300)),
        row("previous page", 1312, query(150)),
        row("first page", 1396, query(0)),
        row("reserve days set", 1424,
            {.before = [&p] { pagetest::Retype(p.GetDlgItem(1423)->GetSafeHwnd(), L"45"); }, .request = 114,
             .bytes = [] { return Wire().U32(45).Get(); }, .balloon = GetLangText(IDS_APPLY_SUCCESS)}),
        row("export, its file not chosen", 1151, {.after = [&asked] { return asked; }}),
        {.control = "a log row", .window = ItemOf(p, 1392), .at = [&p] { return pagetest::RowPoint(p.LogList(), 2); },
         .after = [&p] { return p.LogList().GetItemState(2, LVIS_SELECTED) == LVIS_SELECTED; }},
    };
    auto selected = [&p](int id, int index) {
        return [&p, id, index] { return dynamic_cast<CComboBox&>(*p.GetDlgItem(id)).GetCurSel() == index; };
    };
    for (const auto& [id, index] : {std::pair{1400, 0}, std::pair{1401, 4}, std::pair{1406, 0}, std::pair{1408, 0},
                                    std::pair{1146, 0}})
        for (PressRow& r : pagetest::ChooseRows(p, id, index, selected(id, index)))
            table.push_back(std::move(r));
    for (PressRow& r : pagetest::ChooseRows(p, 1393, 1, selected(1393, 1)))
        table.push_back(std::move(r));
    table.back().request = 106;  // the second page, chosen in the page box
    table.back().bytes = [] { return QueryFrom(150); };
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    EXPECT_EQ(walk.Unpressed(p.GetSafeHwnd()), std::vector<std::string>{});
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

// The NVR keeps record paths (variant 2): sda and /rec/path1 in use, sdb free.
TEST_F(LogsClickTable, DiskPage)
{
    if (WaitingHolds())
        GTEST_SKIP() << "the waiting animation's modal loop would hold the test";
    const auto started = std::chrono::steady_clock::now();
    CDiskInfoCtrl& list = OpenDisks();
    auto box = [&list](int row, int column) { return [&list, row, column] { return list.CellCheck(row, column)->GetSafeHwnd(); }; };
    const std::vector<PressRow> table = {
        {.control = "add-path box of sdb", .window = box(1, 3),
         .after = [&list] { return list.InitButton()->IsWindowEnabled() != FALSE; }},
        {.control = "add path", .window = [&list] { return list.InitButton()->GetSafeHwnd(); },
         .before = [this] { messages.answers.push_back(IDOK); }, .request = 118,
         .bytes = [] { return Wire().U32(1).U32(3).Text("sdb").U32(0).Get(); },
         .balloon = GetLangText(IDS_DISKOP_SUCCESS), .message = GetLangText(IDS_DISKMGR_ADDPATHCOMF)},
        {.control = "remove-path box of sda", .window = box(0, 4),
         .after = [&list] { return list.UninstallButton()->IsWindowEnabled() != FALSE; }},
        {.control = "remove path", .window = [&list] { return list.UninstallButton()->GetSafeHwnd(); },
         .before = [this] { messages.answers.push_back(IDOK); }, .request = 120,
         .bytes = [] { return Wire().U32(1).U32(3).Text("sda").Get(); },
         .balloon = GetLangText(IDS_DISKOP_SUCCESS), .message = GetLangText(IDS_DISKMGR_DELPATHCOMF)},
    };
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

// The log export popup opened from the log page: Cancel while the NVR holds back the second
// page keeps the first page written; without the spreadsheet the question comes first, and
// declining the text file ends the export before anything is asked.
TEST_F(LogsClickTable, LogExportPopup)
{
    const auto started = std::chrono::steady_clock::now();
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(testing::TempDir()) / "logs-click-table";
    fs::remove_all(folder);
    fs::create_directories(folder);
    page = std::make_unique<CDlgNVRLog>();
    ASSERT_TRUE(page->Create(CDlgNVRLog::IDD, nullptr));
    page->ShowWindow(SW_SHOW);
    Drain();
    CDlgNVRLog& p = *page;
    ::SetFileDialogAnswerer([&folder](const ::FileDialogQuestion&) {
        return std::optional<std::wstring>{(folder / "log.xls").wstring()};
    });
    auto cancelOnPageTwo = [this] {
        pagetest::InsidePopup([this](CDialogPopup& popup) {
            auto& exporting = dynamic_cast<CDlgLogExport&>(popup);
            // The NVR has the request for the second page and holds back its answer.
            ASSERT_TRUE(Settle([this] { return nvr.lastPayloads[106] == QueryFrom(150); }));
            pagetest::PressWalk walk = Walk();
            walk.Run({{.control = "cancel", .window = ItemOf(exporting, IDCANCEL),
                       .after = [&exporting] { return exporting.Result() == IDCANCEL; }}});
        });
    };
    const std::vector<PressRow> table = {
        {.control = "search", .window = ItemOf(p, 1403), .request = 106, .bytes = [] { return QueryFrom(0); }},
        {.control = "export, cancelled on the second page", .window = ItemOf(p, 1151),
         .before = [this] { nvr.knobs[106].answerFirst = 1; }, .meanwhile = cancelOnPageTwo, .request = 106,
         .bytes = [] { return QueryFrom(150); },
         .after = [&folder] {
             // The header and the first page's 150 entries, five cells each.
             return CDialogPopup::GetModalCount() == 0 &&
                    recordstest::ReadWorkbook((folder / "log.xlsx").string()).cells.size() == 5u * 151;
         }},
        {.control = "export without the spreadsheet, the text file declined", .window = ItemOf(p, 1151),
         .before = [this] {
             CLogExport::SetWorkbookAvailable(false);
             messages.answers.push_back(IDCANCEL);
         },
         .message = GetLangText(IDS_LOG_INITEXCELERR),
         .after = [&folder] { return CDialogPopup::GetModalCount() == 0 && !fs::exists(folder / "log.txt"); }},
    };
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    fs::remove_all(folder);
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

// Disks (variant 1) are initialised after the question popup: closed, cancelled, and answered
// OK with its full-format box cleared.
class DiskQuestionClickTable : public LogsClickTable {
protected:
    DiskQuestionClickTable() { nvr.variant = 1; }
};

TEST_F(DiskQuestionClickTable, DiskInitQuestion)
{
    if (WaitingHolds())
        GTEST_SKIP() << "the waiting animation's modal loop would hold the test";
    const auto started = std::chrono::steady_clock::now();
    CDiskInfoCtrl& list = OpenDisks();
    // What each opening of the popup left unpressed, but the control that ended it.
    std::vector<std::set<std::string>> unpressed;
    // Presses in the popup, the last of them ending it.
    auto answer = [this, &unpressed](std::vector<std::pair<std::string, int>> presses) {
        return [this, &unpressed, presses] {
            pagetest::InsidePopup([this, &unpressed, presses](CDialogPopup& popup) {
                auto& question = dynamic_cast<CDlgDiskinitmsg&>(popup);
                pagetest::PressWalk walk = Walk();
                for (const auto& [name, id] : presses) {
                    PressRow row{.control = name, .window = ItemOf(question, id)};
                    if (id == CDlgDiskinitmsg::kCheck)
                        row.after = [&question] { return question.CheckBox().GetCheck() == BST_UNCHECKED; };
                    if (id == presses.back().second) {
                        std::vector<std::string> left = walk.Unpressed(question.GetSafeHwnd());
                        std::erase(left, "button " + std::to_string(id));
                        unpressed.emplace_back(left.begin(), left.end());
                    }
                    walk.Run({row});
                }
            });
        };
    };
    auto init = [&list] { return list.InitButton()->GetSafeHwnd(); };
    auto closedUnchanged = [&list] { return CDialogPopup::GetModalCount() == 0 && list.GetCellCheck(1, 3) == 1; };
    const std::vector<PressRow> table = {
        {.control = "initialise box of sdb", .window = [&list] { return list.CellCheck(1, 3)->GetSafeHwnd(); },
         .after = [&list] { return list.InitButton()->IsWindowEnabled() != FALSE; }},
        {.control = "initialise, the question closed", .window = init,
         .meanwhile = answer({{"close", CDlgDiskinitmsg::kClose}}), .after = closedUnchanged},
        {.control = "initialise, the question cancelled", .window = init,
         .meanwhile = answer({{"cancel", IDCANCEL}}), .after = closedUnchanged},
        {.control = "initialise without full format", .window = init,
         .meanwhile = answer({{"full format box", CDlgDiskinitmsg::kCheck}, {"ok", IDOK}}), .request = 118,
         .bytes = [] { return Wire().U32(1).U32(3).Text("sdb").U32(1).Get(); },
         .balloon = GetLangText(IDS_DISKOP_SUCCESS)},
    };
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    ASSERT_EQ(unpressed.size(), 3u);
    std::set<std::string> never = unpressed[0];
    for (const std::set<std::string>& left : unpressed) {
        std::set<std::string> both;
        std::set_intersection(never.begin(), never.end(), left.begin(), left.end(), std::inserter(both, both.end()));
        never = both;
    }
    EXPECT_EQ(never, std::set<std::string>{});
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

}  // namespace
