// The log export popup against nvrsim over TCP: pages fetched and written as they arrive, the
// workbook read back cell by cell, the text route byte for byte.
#include "CDlgLogExport.h"
#include "CDlgNVRLog.h"
#include "CodePages.h"
#include "FocusRound.h"
#include "LangText.h"
#include "ExportedRows.h"
#include "PageFixture.h"
#include "ReadWorkbook.h"
#include "TabOrder.h"
#include "UnsavedWords.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"
#include "ui/file_dialogs.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pagetest::PageFixture;

// Runs the popup without a modal loop: StartExport makes it, the message loop carries it from page
// to page, and a test watches CurrentPage and Result, which stays 0 until the export ends. A page
// holds 150 entries, so 300 entries make two pages and 301 make three. Tests hold a page back
// through the knobs of request 106, the log query.
class LogExportPopup : public PageFixture {
protected:
    void SetUp() override
    {
        // Emptied so that a test's entries are the ones it adds; the test without a match relies
        // on finding none.
        state.settings.log.clear();
        PageFixture::SetUp();
        // The folder carries the test's name, so tests run side by side do not meet in it, and
        // what an aborted run left is removed first.
        folder = fs::path(testing::TempDir()) /
                 ("logexport.d." + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // A test may have destroyed the window already, so this is asked before destroying it. The
        // window must go before the object behind it.
        if (popup && IsValidWindow(popup.get()))
            popup->DestroyWindow();
        popup.reset();
        // These settings are static and outlive the test, so each is put back here. The dialog
        // answerer also holds references to a test's local variables and must not be called after
        // it.
        CLogExport::SetWorkbookAvailable(true);
        CLogExport::SetSheetRows(0);
        platform::SetAnsiCodeSetForTests("");
        SetFileDialogAnswerer({});
        fs::remove_all(folder);
        PageFixture::TearDown();
    }

    // n entries on one day, every one of them matching the export's search.
    void AddEntries(uint32_t n)
    {
        // The first eight characters of the time are the date; the hour, minute and second stay as
        // the sample log made them. The new date is the one StartExport searches for.
        state.settings.AddSampleLog(n);
        for (auto& e : state.settings.log)
            e.time.replace(0, 8, "20121220");
    }

    // The popup made without a modal loop, so the test can watch it between pages.
    CDlgLogExport& StartExport(const std::string& path)
    {
        // The query is set before the window is made, because the export starts with the window
        // and no further call sets it going. The reference returned is good until the next
        // StartExport or popup.reset().
        popup = std::make_unique<CDlgLogExport>(nullptr);
        popup->SetQuery("20121220", "20121220", "", 0, 0, 0, path);
        EXPECT_TRUE(popup->Create(CDlgLogExport::IDD, nullptr));
        return *popup;
    }
    bool WaitForPage(uint32_t page)
    {
        // Ends too when the export has a result, so a failed export does not keep the test waiting
        // for a page that will not come. A true return is therefore no proof that the page was
        // reached.
        return Settle([&] { return popup->CurrentPage() >= page || popup->Result() != 0; });
    }
    static std::string Bytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The text file the export must write for these entries: a header line, then a line an entry.
    std::string ExpectedText(std::size_t entries) const { return logtest::ExportedText(state.settings.log, entries); }
    fs::path folder;
    std::unique_ptr<CDlgLogExport> popup;
};

TEST_F(LogExportPopup, ThreeHundredEntriesInTwoPagesReadBackCellByCell)
{
    AddEntries(300);
    for (pagetest::Language language : pagetest::kBothLanguages) {
        UseLanguage(language);
        // The second page waits until the photograph is taken.
        nvr.knobs[106].answerFirst = 1;
        CDlgLogExport& p = StartExport((folder / "log.2024.xls").string());
        ASSERT_TRUE(WaitForPage(2));
        Drain();
        // CurrentPage is the page being waited for: at 2 of 2, one page is written, which gives
        // 50% and a bar at 1.
        EXPECT_EQ(p.Label().GetText(), L"50%");
        EXPECT_EQ(p.Progress().GetPos(), 1);
        EXPECT_FALSE(Shoot(p, CDlgLogExport::IDD, "exporting").empty());
        nvr.knobs.erase(106);
        // Sent straight to the popup as a click on Cancel would be. The result is there when the
        // call returns, though the page held back has not come.
        p.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_EQ(p.Result(), IDCANCEL);
        p.DestroyWindow();
    }

    UseLanguage(pagetest::Language::English);
    CDlgLogExport& q = StartExport((folder / "log.2024.xls").string());
    ASSERT_TRUE(Settle([&] { return q.Result() != 0; }));
    EXPECT_EQ(q.Result(), IDOK);
    EXPECT_EQ(q.Label().GetText(), L"100%");
    EXPECT_EQ(q.Progress().GetPos(), 2);
    // The last extension alone is replaced: log.2024.xls becomes log.2024.xlsx and keeps its
    // ".2024".
    EXPECT_EQ(q.OutputPath(), (folder / "log.2024.xlsx").string());

    const recordstest::Workbook book = recordstest::ReadWorkbook(q.OutputPath());
    ASSERT_TRUE(book.opened);
    // Cells are keyed by row and column, both from 1. Row 1 is the header, so 300 entries fill
    // rows 2 to 301 and row 302 must be missing.
    EXPECT_EQ(book.cells.at({1, 1}), WideToUtf8(GetLangText(IDS_LOG_DATE)));
    EXPECT_EQ(book.cells.at({1, 5}), WideToUtf8(GetLangText(IDS_LOG_SOURCE)));
    EXPECT_NEAR(book.widths.at("D"), 80, 1);
    EXPECT_EQ(book.cells.at({2, 1}), "2012-12-20");
    EXPECT_EQ(book.cells.at({301, 2}), "11:59:53");
    EXPECT_EQ(book.cells.count({302, 1}), 0u);
    // The log-in entry names its user.
    EXPECT_NE(book.cells.at({3, 4}).find("user1"), std::string::npos) << book.cells.at({3, 4});
}

// Entries past a worksheet's last go on in the next, each worksheet beginning with the header:
// every entry is in the workbook, in the order of the search.
TEST_F(LogExportPopup, EntriesPastASheetsLastGoOnInTheNext)
{
    AddEntries(300);
    CLogExport::SetSheetRows(101);  // the header and 100 entries
    CDlgLogExport& p = StartExport((folder / "log.xls").string());
    ASSERT_TRUE(Settle([&] { return p.Result() != 0; }));
    EXPECT_EQ(p.Result(), IDOK);
    EXPECT_TRUE(messages.shown.empty());
    const std::vector<std::vector<std::string>> rows = logtest::ExportedRows(state.settings.log, 300);
    for (int sheet = 0; sheet < 3; ++sheet) {
        SCOPED_TRACE(sheet);
        const recordstest::Workbook book = recordstest::ReadWorkbook(p.OutputPath(), sheet);
        ASSERT_TRUE(book.opened);
        EXPECT_EQ(book.sheets, 3);
        // The whole map is compared, so a cell too many fails as well as one missing. Empty fields
        // are left out, as the workbook read back has no cell for them. In rows, 0 is the header:
        // the second sheet's first entry is rows[101] and stands in its row 2.
        std::map<std::pair<int, int>, std::string> expected;
        for (int column = 1; column <= 5; ++column)
            expected[{1, column}] = rows[0][static_cast<size_t>(column - 1)];
        for (int at = 0; at < 100; ++at)
            for (int column = 1; column <= 5; ++column)
                if (const std::string& field = rows[static_cast<size_t>(1 + sheet * 100 + at)][static_cast<size_t>(column - 1)];
                    !field.empty())
                    expected[{at + 2, column}] = field;
        EXPECT_EQ(book.cells, expected);
        EXPECT_NEAR(book.widths.at("D"), 80, 1);
    }
}

TEST_F(LogExportPopup, ProgressOfThreePages)
{
    AddEntries(301);
    CDlgLogExport& p = StartExport((folder / "log.xls").string());
    // The percentage is rounded up: one page of three is 33.3 and shows 34%, two are 66.7 and show
    // 67%. The third page holds a single entry.
    for (const auto& [page, label] : {std::pair{2u, L"34%"}, std::pair{3u, L"67%"}}) {
        ASSERT_TRUE(WaitForPage(page));
        EXPECT_EQ(p.Label().GetText(), label);
    }
    ASSERT_TRUE(Settle([&] { return p.Result() != 0; }));
    EXPECT_EQ(p.Label().GetText(), L"100%");
}

TEST_F(LogExportPopup, TextRouteWithCjkUnderCodePage936)
{
    // 160 entries need a second page of ten, so the text route is also checked across a page's
    // end.
    AddEntries(160);
    // The text holds a TAB and an LF, the marks that end a field and a row in the file. Each must
    // come out as a space, or the entry would break into more fields and rows.
    state.settings.log[1].text = "\xe6\x97\xa5\xe5\xbf\x97\tx\ny|+|=1";
    // The file must hold the same UTF-8 bytes under this code page; the assertion below makes sure
    // the setting took hold.
    platform::SetAnsiCodeSetForTests("GBK");
    ASSERT_EQ(GetACP(), 936u);
    CLogExport::SetWorkbookAvailable(false);
    // Queued before the popup is made, so it is ready when the popup asks whether to write a text
    // file in place of the workbook.
    messages.answers.push_back(IDOK);
    CDlgLogExport& p = StartExport((folder / "log.2024.xls").string());
    ASSERT_TRUE(Settle([&] { return p.Result() != 0; }));
    EXPECT_EQ(p.Result(), IDOK);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, GetLangText(IDS_LOG_INITEXCELERR));
    const fs::path text = folder / "log.2024.txt";
    EXPECT_EQ(p.OutputPath(), text.string());
    const std::string bytes = Bytes(text);
    EXPECT_EQ(bytes, ExpectedText(160));
    EXPECT_NE(bytes.find("\xe6\x97\xa5\xe5\xbf\x97 x y"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "log.2024.xlsx"));
}

TEST_F(LogExportPopup, NoMatchGivesAHeaderOnlyFileAndDecliningTheTextFileEndsIt)
{
    // The log is empty here, yet the export must end with IDOK and a file that holds the header
    // row.
    CLogExport::SetWorkbookAvailable(false);
    messages.answers.push_back(IDOK);
    CDlgLogExport& p = StartExport((folder / "log").string());
    ASSERT_TRUE(Settle([&] { return p.Result() != 0; }));
    EXPECT_EQ(p.Result(), IDOK);
    EXPECT_EQ(p.Label().GetText(), L"100%");
    EXPECT_EQ(Bytes(folder / "log.txt"), ExpectedText(0));
    popup->DestroyWindow();

    // The first export left its query's payload here. Once it is erased, a count of 0 shows that
    // the declined export sent no query.
    nvr.lastPayloads.erase(106);
    messages.answers.push_back(IDCANCEL);
    CDlgLogExport& declined = StartExport((folder / "other.xls").string());
    Drain();
    EXPECT_EQ(declined.Result(), IDCANCEL);
    EXPECT_EQ(nvr.lastPayloads.count(106), 0u);
    EXPECT_FALSE(fs::exists(folder / "other.txt"));
}

TEST_F(LogExportPopup, CancelDuringPageThreeOfTenKeepsWhatWasWritten)
{
    AddEntries(1500);
    CLogExport::SetWorkbookAvailable(false);
    messages.answers.push_back(IDOK);
    CDlgLogExport& p = StartExport((folder / "log.xls").string());
    // Waiting for page 3 means two pages are written, 2 * 150 = 300 entries. Cancel keeps them
    // under the final name, unlike a window destroyed without it.
    ASSERT_TRUE(WaitForPage(3));
    p.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(p.Result(), IDCANCEL);
    // Gives a late answer for page 3 the chance to arrive; it must add nothing to the file.
    Drain();
    EXPECT_EQ(Bytes(folder / "log.txt"), ExpectedText(300));
}

TEST_F(LogExportPopup, UnwritableFolderQueriesNothing)
{
    AddEntries(10);
    // Erased so that the count below can speak for this export alone.
    nvr.lastPayloads.erase(106);
    // A folder that is not there cannot be written, whoever runs the test.
    CDlgLogExport& p = StartExport((folder / "missing" / "log.xls").string());
    Drain();
    EXPECT_EQ(p.Result(), IDCANCEL);
    EXPECT_EQ(nvr.lastPayloads.count(106), 0u);
    ASSERT_EQ(messages.shown.size(), 1u);
    // The message names the .xlsx file the export tried to make, not the .xls path it was given,
    // with the system's reason for a missing folder.
    EXPECT_EQ(messages.shown[0].text,
              pagetest::UnsavedWords(IDS_FILE_NOT_SAVED, (folder / "missing" / "log.xlsx").string(),
                                     pagetest::SystemReason(ENOENT)));
}

TEST_F(LogExportPopup, SilentNvrEndsByCancel)
{
    AddEntries(10);
    nvr.knobs[106].unanswered = true;
    CDlgLogExport& p = StartExport((folder / "log.xls").string());
    Drain();
    // The popup does not give up by itself here: it still waits, with no result, until Cancel.
    EXPECT_EQ(p.Result(), 0);
    p.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(p.Result(), IDCANCEL);
    const recordstest::Workbook book = recordstest::ReadWorkbook((folder / "log.xlsx").string());
    ASSERT_TRUE(book.opened);
    // Five cells are the header row: it was written before any entry came, and Cancel saved it.
    EXPECT_EQ(book.cells.size(), 5u);
}

// Worked by keys while it waits for the NVR: the popup opens with the focus on Cancel, its one
// control, and Escape, or Space or Enter on Cancel, ends the export as a click on Cancel does.
TEST_F(LogExportPopup, CancelIsWorkedByKeys)
{
    AddEntries(10);
    nvr.knobs[106].unanswered = true;
    const std::pair<const char*, uidrive::Key> keys[] = {
        {"Escape", uidrive::Key::escape}, {"Space", uidrive::Key::space}, {"Enter", uidrive::Key::enter}};
    for (const auto& [name, key] : keys) {
        SCOPED_TRACE(name);
        CDlgLogExport& p = StartExport((folder / "log.xls").string());
        p.ShowWindow(SW_SHOW);
        Drain();
        const HWND cancel = ::GetDlgItem(p.GetSafeHwnd(), IDCANCEL);
        ASSERT_EQ(::GetFocus(), cancel);
        // The round and the missed controls are checked together: Cancel is the one stop for Tab,
        // and no control is left that the keys cannot reach.
        const std::vector<HWND> round = uidrive::TabRound();
        EXPECT_EQ(round, std::vector<HWND>{cancel});
        EXPECT_EQ(pagetest::MissedControls(p.GetSafeHwnd(), round), std::vector<int>{});
        // Still waiting before the key goes down, so the result after it is the key's doing.
        EXPECT_EQ(p.Result(), 0);
        uidrive::PressKey(key);
        EXPECT_EQ(p.Result(), IDCANCEL);
        p.DestroyWindow();
        popup.reset();
    }
}

// The program's end takes every window, the export's too, while it waits for a page: what it
// had written is not committed, and neither it nor its temporary file is left in the folder.
TEST_F(LogExportPopup, AnExportWhoseWindowGoesLeavesTheEarlierFileAlone)
{
    AddEntries(300);
    // The length is given because the text holds a NUL, which would otherwise end it after "an
    // earlier". A file cut short or rewritten as a C string would show.
    const std::string earlier("an earlier\0export", 17);
    for (const bool workbook : {true, false}) {
        SCOPED_TRACE(workbook ? "workbook" : "text file");
        const fs::path file = folder / (workbook ? "log.xlsx" : "log.txt");
        std::ofstream(file, std::ios::binary) << earlier;
        CLogExport::SetWorkbookAvailable(workbook);
        // The workbook route asks nothing, so an answer queued for it would be left over for a
        // later question.
        if (!workbook)
            messages.answers.push_back(IDOK);
        nvr.knobs[106].answerFirst = 1;
        const auto queries = [this] { return std::count(nvr.requests.begin(), nvr.requests.end(), 106); };
        // The requests of the first round are still in the list during the second, so the wait
        // counts from here.
        const auto before = queries();
        CDlgLogExport& p = StartExport((folder / "log.xls").string());
        // The NVR has the request for the second page, and holds its answer back.
        ASSERT_TRUE(Settle([&] { return queries() == before + 2; }));
        p.DestroyWindow();
        // Neither IDOK nor IDCANCEL: losing the window is not a cancel, which would have saved
        // what was written.
        EXPECT_EQ(p.Result(), 0);
        std::vector<std::string> names;
        // Lists everything in the folder, so a temporary file left behind would show as a second
        // name.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{file.filename().string()});
        EXPECT_EQ(Bytes(file), earlier);
        popup.reset();
        nvr.knobs.erase(106);
        // The next round uses the other file name and expects to find that one alone.
        fs::remove(file);
    }
}

TEST_F(LogExportPopup, ThePageExportsItsLastSearch)
{
    AddEntries(20);
    CDlgNVRLog page;
    ASSERT_TRUE(page.Create(CDlgNVRLog::IDD, nullptr));
    page.ShowWindow(SW_SHOW);
    Drain();
    std::wstring proposed;
    // The folder's name has a dot as well, which must survive when the file's extension is
    // replaced.
    const fs::path chosen = folder / "a.b" / "log.2024.xls";
    fs::create_directories(chosen.parent_path());
    // Stands in for the save dialog: it notes the name the page proposes, then answers with the
    // chosen path.
    SetFileDialogAnswerer([&](const FileDialogQuestion& q) -> std::optional<std::wstring> {
        proposed = q.fileName;
        return Utf8ToWide(chosen.string());
    });
    // The export runs to its end inside this call, so the workbook can be read straight after it
    // without waiting.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(1151, BN_CLICKED), reinterpret_cast<LPARAM>(page.GetDlgItem(1151)->GetSafeHwnd()));
    EXPECT_EQ(proposed, L"nvrlog20121220-20121220.xlsx");
    const recordstest::Workbook book = recordstest::ReadWorkbook((folder / "a.b" / "log.2024.xlsx").string());
    ASSERT_TRUE(book.opened);
    // The header and 20 entries make 21 rows of five filled cells, 105 in all.
    EXPECT_EQ(book.cells.size(), 5u * 21);
    page.DestroyWindow();
}

}  // namespace
