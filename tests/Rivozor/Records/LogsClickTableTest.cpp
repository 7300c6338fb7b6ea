// The log page worked by pointer presses at each control's place: the queries its search and
// paging send, the reserve days it writes, the filters and the export it starts, also over an
// earlier file that only a whole export replaces.
#include "CDialogPopup.h"
#include "CDlgDiskinitmsg.h"
#include "CDlgLogExport.h"
#include "CDlgNVRDiskMgr.h"
#include "CDlgNVRLog.h"
#include "CLogExport.h"
#include "CWndWaiting.h"
#include "ExportedRows.h"
#include "LangText.h"
#include "LogPageShown.h"
#include "PageFixture.h"
#include "ReadWorkbook.h"
#include "SmallDisk.h"
#include "UnsavedWords.h"
#include "UserInput.h"
#include "file_rights.h"
#include "textkeys/LangKeys.h"
#include "ui/file_dialogs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pagetest::DiskState;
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

    // The log page shown as the tab shows it.
    CDlgNVRLog& OpenLog()
    {
        logtest::ShowLogPage(page);
        Drain();
        return *page;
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
    CDlgNVRLog& p = OpenLog();
    ASSERT_FALSE(HasFatalFailure());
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
    CDlgNVRLog& p = OpenLog();
    ASSERT_FALSE(HasFatalFailure());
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

// What the folder held before the export: a workbook and a text file of an earlier export.
const std::map<std::string, std::string> kEarlier = {
    {"log.xlsx", std::string("PK\x03\x04 an earlier workbook\0 with a NUL", 36)},
    {"log.txt", "Date\tTime\tType\tEvent\tSource\t\n2012-12-19\t10:00:00\tSystem\tearlier\tLocal\t\n"},
};

// How the export ends.
enum class Ending {
    Cancelled,  // Cancel is pressed while the NVR holds back the second page
    NvrLost,    // the NVR is lost while it holds back the second page; Cancel is pressed then
    LastPage,   // every page arrives
};

struct EndingRow {
    const char* name;
    bool workbook;  // false: no workbook can be made, and the operator takes the text file
    Ending ending;
    bool fullDisk;  // the folder's disk is full: the file cannot be saved, and a box says so
};

const EndingRow kEndings[] = {
    {"workbook cancelled on the second page", true, Ending::Cancelled, false},
    {"text file cancelled on the second page", false, Ending::Cancelled, false},
    {"workbook whose NVR is lost on the second page", true, Ending::NvrLost, false},
    {"text file whose NVR is lost on the second page", false, Ending::NvrLost, false},
    {"workbook saved to a full disk", true, Ending::LastPage, true},
    {"text file saved to a full disk", false, Ending::LastPage, true},
    {"workbook cancelled on a full disk", true, Ending::Cancelled, true},
    {"text file cancelled on a full disk", false, Ending::Cancelled, true},
};

// The rows of the workbook's sheet from its first, five fields each, an empty cell empty.
std::vector<std::vector<std::string>> SheetRows(const recordstest::Workbook& book)
{
    std::vector<std::vector<std::string>> rows;
    for (const auto& [at, text] : book.cells) {
        const auto [row, column] = at;
        if (row < 1 || column < 1 || column > 5)
            return {{"a cell out of the five columns"}};
        if (rows.size() < static_cast<size_t>(row))
            rows.resize(static_cast<size_t>(row), std::vector<std::string>(5));
        rows[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] = text;
    }
    return rows;
}

// The log export over an earlier file, started from the log page. The file takes the chosen
// name whole, as the export ends: by Cancel, with the header and the pages written until then;
// until that moment (the NVR lost, the popup waiting) and when it cannot be saved (a full disk,
// told in a box) the earlier file stays byte for byte and nothing is left beside it. A folder
// that cannot be written is told before any row is asked for.
class LogExportEarlierFile : public LogsClickTable {
protected:
    void SetUp() override
    {
        LogsClickTable::SetUp();
        folder = fs::path(testing::TempDir()) /
                 ("log-export-earlier." + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        OpenLog();
        ASSERT_FALSE(HasFatalFailure());
        Search();
    }
    void TearDown() override
    {
        disk.Lift();
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
        LogsClickTable::TearDown();
    }

    void Search()
    {
        pagetest::PressWalk walk = Walk();
        walk.Run({{.control = "search", .window = ItemOf(*page, 1403), .request = 106, .bytes = [] { return QueryFrom(0); }}});
    }
    // The log page made anew in this language, searched as SetUp leaves it.
    void ReopenIn(pagetest::Language language)
    {
        page->DestroyWindow();
        page.reset();
        UseLanguage(language);
        OpenLog();
        Search();
    }

    void WriteEarlier() const
    {
        for (const auto& [name, bytes] : kEarlier)
            std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    // Every file of the folder, by name, with its bytes: a temporary file left over shows here.
    std::map<std::string, std::string> Listing() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
        }
        return files;
    }
    // How the files of `expected` differ from it now, a line a file; none when they are the same.
    std::vector<std::string> Altered(const std::map<std::string, std::string>& expected) const
    {
        std::vector<std::string> changes;
        const std::map<std::string, std::string> now = Listing();
        for (const auto& [name, bytes] : expected) {
            const auto found = now.find(name);
            if (found == now.end())
                changes.push_back(name + " is gone");
            else if (found->second != bytes)
                changes.push_back(name + " holds " + std::to_string(found->second.size()) + " other bytes, not its " +
                                  std::to_string(bytes.size()));
        }
        return changes;
    }
    // Those differences and the files that are not in `expected`.
    std::vector<std::string> Changes(const std::map<std::string, std::string>& expected) const
    {
        std::vector<std::string> changes = Altered(expected);
        for (const auto& [name, bytes] : Listing())
            if (expected.count(name) == 0)
                changes.push_back(name + " is new, " + std::to_string(bytes.size()) + " bytes");
        return changes;
    }
    // The file chooser answers with this name in the folder; the export adds its own extension.
    void ChooseFile(const fs::path& chosen)
    {
        ::SetFileDialogAnswerer(
            [chosen](const ::FileDialogQuestion&) { return std::optional<std::wstring>{chosen.wstring()}; });
    }
    // Without a workbook the export asks first, and is told to take the text file.
    void UseRoute(bool workbook)
    {
        CLogExport::SetWorkbookAvailable(workbook);
        if (!workbook)
            messages.answers.push_back(IDOK);
    }
    size_t QueriesSent() const
    {
        return static_cast<size_t>(std::count(nvr.requests.begin(), nvr.requests.end(), 106));
    }

    // Inside the export popup, once the NVR has the request for the second page and keeps its
    // answer back: the NVR is lost first when asked to, the earlier files watched from the drop
    // on, then the popup's Cancel is pressed, `told` the box it shows.
    std::function<void()> EndOnSecondPage(size_t queriesBefore, bool loseNvr, std::wstring told,
                                          std::map<std::string, std::string> earlier)
    {
        return [this, queriesBefore, loseNvr, told, earlier] {
            pagetest::InsidePopup([this, queriesBefore, loseNvr, told, earlier](CDialogPopup& popup) {
                auto& exporting = dynamic_cast<CDlgLogExport&>(popup);
                ASSERT_TRUE(Settle([&] { return QueriesSent() == queriesBefore + 2; }));
                if (loseNvr) {
                    // The NVR goes: its endpoint leaves the hub, and the popup waits on it in vain,
                    // the export's file not yet in place.
                    const CNVRCmdIntra* lost = active;
                    server->DropLinks();
                    EXPECT_EQ(Altered(earlier), std::vector<std::string>{}) << "as the NVR went";
                    ASSERT_TRUE(Settle([&] {
                        const auto list = hub.GetNVRList();
                        return std::find(list.begin(), list.end(), lost) == list.end();
                    }));
                    EXPECT_EQ(Altered(earlier), std::vector<std::string>{}) << "once the hub let the NVR go";
                    // As the NVR list does when its chosen NVR goes.
                    hub.SetActiveNVR(nullptr, 0, false);
                    active = nullptr;
                    Drain();
                    EXPECT_EQ(Altered(earlier), std::vector<std::string>{}) << "while the popup waits";
                    EXPECT_EQ(exporting.Result(), 0);
                }
                pagetest::PressWalk walk = Walk();
                walk.Run({{.control = "cancel", .window = ItemOf(exporting, IDCANCEL), .message = told,
                           .after = [&exporting] { return exporting.Result() == IDCANCEL; }}});
            });
        };
    }

    fs::path folder;
    pagetest::SmallDisk disk;
};

TEST_F(LogExportEarlierFile, TheFileTakesItsPlaceWholeAsTheExportEnds)
{
    // Cancelled on the second page: the header and the first page.
    const std::vector<std::vector<std::string>> firstPage = logtest::ExportedRows(state.settings.log, 150);
    for (const EndingRow& row : kEndings) {
        SCOPED_TRACE(row.name);
        const std::wstring failed = pagetest::UnsavedWords(
            IDS_FILE_NOT_SAVED, (folder / (row.workbook ? "log.xlsx" : "log.txt")).string(), GetLangText(IDS_SAVE_NO_SPACE));
        WriteEarlier();
        if (row.fullDisk) {
            disk.Lay(folder, DiskState::Full);
            ASSERT_FALSE(HasFatalFailure());
        }
        const std::map<std::string, std::string> before = Listing();
        ChooseFile(folder / "log.xls");
        UseRoute(row.workbook);
        const size_t queries = QueriesSent();
        PressRow press{.control = std::string("export, ") + row.name, .window = ItemOf(*page, 1151), .request = 106};
        if (row.fullDisk)
            press.message = failed;
        else if (!row.workbook)
            press.message = GetLangText(IDS_LOG_INITEXCELERR);
        if (row.ending == Ending::LastPage) {
            press.after = [this, queries] { return QueriesSent() == queries + 3; };
        } else {
            nvr.knobs[106].answerFirst = 1;
            press.meanwhile = EndOnSecondPage(queries, row.ending == Ending::NvrLost,
                                              row.fullDisk ? failed : std::wstring(), before);
        }
        pagetest::PressWalk walk = Walk();
        walk.Run({press});
        EXPECT_EQ(CDialogPopup::GetModalCount(), 0u);
        std::map<std::string, std::string> expected = before;
        if (!row.fullDisk) {
            const std::string kept = row.workbook ? "log.xlsx" : "log.txt";
            if (row.workbook) {
                const recordstest::Workbook book = recordstest::ReadWorkbook((folder / kept).string());
                EXPECT_TRUE(book.opened);
                EXPECT_EQ(SheetRows(book), firstPage);
                const std::map<std::string, std::string> now = Listing();
                expected[kept] = now.count(kept) != 0 ? now.at(kept) : std::string();
            } else {
                expected[kept] = logtest::ExportedText(state.settings.log, 150);
            }
        }
        EXPECT_EQ(Changes(expected), std::vector<std::string>{});
        nvr.knobs.erase(106);
        disk.Lift();
        if (active == nullptr) {
            // The NVR is back, and chosen again.
            active = AddAndLogIn(address, port, state.adminPassword);
            ASSERT_NE(active, nullptr);
            ASSERT_TRUE(Activate(active));
        }
    }
}

// Where the chosen file cannot be saved, the box names it and says why, in the user's language:
// for a folder or file it cannot write, before any row is asked for; for a full disk, as the
// export ends. The folder is left as it was.
TEST_F(LogExportEarlierFile, AFileThatCannotBeSavedIsToldByItsNameAndWhy)
{
    using pagetest::SaveObstacle;
    const bool root = geteuid() == 0;
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        ReopenIn(language);
        ASSERT_FALSE(HasFatalFailure());
        for (const pagetest::SaveObstacleRow& row : pagetest::SaveObstacles()) {
            const bool onADisk = pagetest::OnADisk(row.obstacle);
            if (onADisk && !root) {
                std::printf("%s: left out, a disk of its own needs root\n", row.name);
                continue;
            }
            for (const bool workbook : {true, false}) {
                SCOPED_TRACE(std::string(row.name) + (workbook ? ", workbook, " : ", text file, ") +
                             pagetest::LanguageSuffix(language));
                WriteEarlier();
                if (onADisk) {
                    disk.Lay(folder, row.obstacle == SaveObstacle::FullDisk ? DiskState::Full : DiskState::ReadOnly);
                    ASSERT_FALSE(HasFatalFailure());
                } else if (row.obstacle == SaveObstacle::LockedFolder) {
                    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                    fs::perm_options::remove);
                } else if (row.obstacle == SaveObstacle::LockedFile) {
                    for (const auto& [name, bytes] : kEarlier)
                        ASSERT_EQ(::chmod((folder / name).c_str(), 0444), 0);
                }
                const std::map<std::string, std::string> before = Listing();
                const fs::path chosen =
                    row.obstacle == SaveObstacle::MissingFolder ? folder / "missing" / "log.xls" : folder / "log.xls";
                ChooseFile(chosen);
                UseRoute(workbook);
                const fs::path file = chosen.parent_path() / (workbook ? "log.xlsx" : "log.txt");
                const size_t queries = QueriesSent();
                const bool atTheEnd = row.obstacle == SaveObstacle::FullDisk;
                {
                    // As the user the folder or file keeps out.
                    testharness::WithoutFileRights asAUser;
                    pagetest::PressWalk walk = Walk();
                    walk.Run({{.control = "export", .window = ItemOf(*page, 1151), .request = atTheEnd ? uint16_t{106} : uint16_t{0},
                               .message = pagetest::UnsavedWords(IDS_FILE_NOT_SAVED, file.string(), row.reason()),
                               .after = [this, atTheEnd, queries] {
                                   return CDialogPopup::GetModalCount() == 0 && (!atTheEnd || QueriesSent() == queries + 3);
                               }}});
                }
                EXPECT_EQ(Changes(before), std::vector<std::string>{});
                if (workbook && !messages.shown.empty()) {
                    EXPECT_FALSE(ShootMessage(messages.shown.back(), std::string("log-export-") + row.name).empty());
                }
                disk.Lift();
                fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
                for (const auto& [name, bytes] : kEarlier)
                    fs::remove(folder / name);
            }
        }
    }
}

// The workbook is assembled in the temporary folder and in memory: the disk it is saved to needs
// room for the file alone, here 40 KiB for the workbook of 400 entries whose worksheet alone
// unpacks to twice that.
TEST_F(LogExportEarlierFile, AWorkbookNeedsRoomForItselfAloneOnItsDisk)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a disk of its own needs a mount namespace (root)";
    WriteEarlier();
    disk.Lay(folder, DiskState::Full);
    ASSERT_FALSE(HasFatalFailure());
    const int filler = ::open((folder / "filler").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(filler, 0);
    EXPECT_EQ(fallocate(filler, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, 40 * 1024), 0);
    ::close(filler);
    std::map<std::string, std::string> expected = Listing();
    ChooseFile(folder / "log.xls");
    UseRoute(true);
    const size_t queries = QueriesSent();
    pagetest::PressWalk walk = Walk();
    walk.Run({{.control = "export", .window = ItemOf(*page, 1151), .request = 106,
               .after = [this, queries] { return QueriesSent() == queries + 3; }}});
    const recordstest::Workbook book = recordstest::ReadWorkbook((folder / "log.xlsx").string());
    EXPECT_TRUE(book.opened);
    EXPECT_EQ(SheetRows(book), logtest::ExportedRows(state.settings.log, 400));
    const std::map<std::string, std::string> now = Listing();
    expected["log.xlsx"] = now.count("log.xlsx") != 0 ? now.at("log.xlsx") : std::string();
    EXPECT_EQ(Changes(expected), std::vector<std::string>{});
}

// The temporary folder ($TMPDIR) full, or one the user may not write: the box names that folder
// in its reason, as soon as the first rows cannot be kept there or before any row is asked for;
// of a log of twenty pages, no page after the first is asked for. The chosen folder is left as
// it was, and nothing is left in the temporary one.
TEST_F(LogExportEarlierFile, ATemporaryFolderThatCannotHoldTheWorkbookIsToldByName)
{
    state.settings.log.clear();
    state.settings.AddSampleLog(3000);
    const fs::path temporary = folder.parent_path() / "log-export.tmp";
    // TMPDIR as it was, whatever ends the test.
    struct KeptVariable {
        const char* const before = std::getenv("TMPDIR");
        const std::string value = before != nullptr ? before : "";
        ~KeptVariable() { before != nullptr ? ::setenv("TMPDIR", value.c_str(), 1) : ::unsetenv("TMPDIR"); }
    } kept;
    const struct {
        const char* name;  // also the photograph's
        bool full;         // else one the user may not write
        std::function<std::wstring()> reason;  // in the language of the moment
    } rows[] = {
        {"full", true, [&] { return pagetest::TemporaryFolderFull(temporary.string()); }},
        {"locked", false, [&] { return pagetest::TemporaryFolderLocked(temporary.string()); }},
    };
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        ReopenIn(language);
        ASSERT_FALSE(HasFatalFailure());
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + ", " + pagetest::LanguageSuffix(language));
            if (row.full && geteuid() != 0) {
                std::printf("%s: left out, a disk of its own needs root\n", row.name);
                continue;
            }
            fs::create_directories(temporary);
            ::setenv("TMPDIR", temporary.c_str(), 1);
            if (row.full) {
                disk.Lay(temporary, DiskState::Full);
                ASSERT_FALSE(HasFatalFailure());
            } else {
                fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_exec);
            }
            WriteEarlier();
            const std::map<std::string, std::string> earlier = Listing();
            std::set<std::string> inTemporary;
            for (const auto& entry : fs::directory_iterator(temporary))
                inTemporary.insert(entry.path().filename().string());
            ChooseFile(folder / "log.xls");
            UseRoute(true);
            const size_t queries = QueriesSent();
            {
                testharness::WithoutFileRights asAUser;
                pagetest::PressWalk walk = Walk();
                walk.Run({{.control = "export", .window = ItemOf(*page, 1151),
                           .request = row.full ? uint16_t{106} : uint16_t{0},
                           .message = pagetest::UnsavedWords(IDS_FILE_NOT_SAVED, (folder / "log.xlsx").string(), row.reason()),
                           .after = [] { return CDialogPopup::GetModalCount() == 0; }}});
            }
            Drain();
            EXPECT_EQ(QueriesSent(), queries + (row.full ? 1 : 0)) << "pages asked for";
            EXPECT_EQ(Changes(earlier), std::vector<std::string>{});
            std::set<std::string> left;
            for (const auto& entry : fs::directory_iterator(temporary))
                left.insert(entry.path().filename().string());
            EXPECT_EQ(left, inTemporary);
            if (!messages.shown.empty()) {
                EXPECT_FALSE(ShootMessage(messages.shown.back(), std::string("log-export-temporary-") + row.name).empty());
            }
            disk.Lift();
            fs::permissions(temporary, fs::perms::owner_all);
            fs::remove_all(temporary);
            for (const auto& [name, bytes] : kEarlier)
                fs::remove(folder / name);
        }
    }
}

// The export takes the place of an earlier file as a writer through its name would: what the user
// kept from others stays kept, and a link there stays a link, the file it leads to replaced.
TEST_F(LogExportEarlierFile, AReplacedFileKeepsWhatTheUserSetOnIt)
{
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    for (const bool link : {false, true}) {
        for (const bool workbook : {true, false}) {
            SCOPED_TRACE(std::string(link ? "over a link, " : "over a file of mode 0640, ") +
                         (workbook ? "workbook" : "text file"));
            const std::string name = workbook ? "log.xlsx" : "log.txt";
            const fs::path written = link ? elsewhere / name : folder / name;
            std::ofstream(written, std::ios::binary) << kEarlier.at(name);
            ASSERT_EQ(::chmod(written.c_str(), link ? 0600 : 0640), 0);
            if (link)
                fs::create_symlink(fs::path("elsewhere") / name, folder / name);
            ChooseFile(folder / "log.xls");
            UseRoute(workbook);
            const size_t queries = QueriesSent();
            pagetest::PressWalk walk = Walk();
            walk.Run({{.control = "export", .window = ItemOf(*page, 1151), .request = 106,
                       .message = workbook ? std::wstring() : GetLangText(IDS_LOG_INITEXCELERR),
                       .after = [this, queries] { return QueriesSent() == queries + 3; }}});
            EXPECT_EQ(fs::is_symlink(folder / name), link);
            struct stat status {};
            ASSERT_EQ(::stat(written.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, link ? 0600u : 0640u);
            if (workbook) {
                EXPECT_EQ(SheetRows(recordstest::ReadWorkbook(written.string())).size(), 401u);
            } else {
                std::ifstream in(written, std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                          logtest::ExportedText(state.settings.log, 400));
            }
            // Nothing left beside either.
            const auto names = [](const fs::path& in) {
                std::set<std::string> found;
                for (const auto& entry : fs::directory_iterator(in))
                    found.insert(entry.path().filename().string());
                return found;
            };
            EXPECT_EQ(names(folder), (std::set<std::string>{"elsewhere", name}));
            EXPECT_EQ(names(elsewhere), link ? std::set<std::string>{name} : std::set<std::string>{});
            fs::remove(folder / name);
            fs::remove(elsewhere / name);
        }
    }
}

}  // namespace
