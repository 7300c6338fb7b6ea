#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "CLogExport.h"
#include "LogExportFields.h"
#include "ReadWorkbook.h"

namespace {

namespace fs = std::filesystem;

class LogExportTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(testing::TempDir()) /
                 ("logexport." + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        CLogExport::SetWorkbookAvailable(true);
        CLogExport::SetSheetRows(0);
        fs::remove_all(folder);
    }
    static std::string Bytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path folder;
};

TEST_F(LogExportTest, TextRowsEndEveryFieldWithATab)
{
    CLogExport writer;
    const fs::path path = folder / "log.txt";
    ASSERT_TRUE(writer.OpenText(path.string()));
    EXPECT_EQ(writer.GetMode(), CLogExport::kText);
    EXPECT_EQ(writer.WriteTextRow({"a", "b", "c"}), 3u);
    EXPECT_EQ(writer.WriteTextRow({}), 0u);
    EXPECT_EQ(writer.WriteTextBytes("\xe6\x97\xa5\xe5\xbf\x97"), 6u);
    EXPECT_TRUE(writer.CloseText());
    EXPECT_EQ(writer.GetMode(), CLogExport::kNothing);
    EXPECT_EQ(Bytes(path), "a\tb\tc\t\n\n\xe6\x97\xa5\xe5\xbf\x97");
    EXPECT_FALSE(writer.CloseText());
}

TEST_F(LogExportTest, EmptyOrUnwritablePathsOpenNothing)
{
    CLogExport writer;
    EXPECT_FALSE(writer.OpenText(""));
    EXPECT_EQ(writer.OpenExcel(""), CLogExport::OpenResult::NoFile);
    EXPECT_FALSE(writer.SaveExcel());
    EXPECT_FALSE(writer.OpenText((folder / "missing" / "log.txt").string()));
    EXPECT_EQ(writer.OpenExcel((folder / "missing" / "log.xlsx").string()), CLogExport::OpenResult::NoFile);
    EXPECT_EQ(writer.GetMode(), CLogExport::kNothing);
}

TEST_F(LogExportTest, WorkbookReadsBackCellByCell)
{
    CLogExport writer;
    const fs::path path = folder / "log.xlsx";
    ASSERT_EQ(writer.OpenExcel(path.string()), CLogExport::OpenResult::Opened);
    EXPECT_EQ(writer.GetMode(), CLogExport::kWorkbook);
    EXPECT_EQ(writer.SetHeaderCell(0, "Date", 10), 0);
    EXPECT_EQ(writer.SetHeaderCell(3, "\xe4\xba\x8b\xe4\xbb\xb6", 80), 3);
    EXPECT_EQ(writer.SetHeaderCell(4, "Source", 0), 4);
    EXPECT_EQ(writer.AddRow(0, "2024-01-02"), 0);
    EXPECT_EQ(writer.GetRowCount(), 1);
    EXPECT_TRUE(writer.SetCell(0, 3, "=1+1"));
    EXPECT_TRUE(writer.SetCell(1, 1, "12:00:01"));
    EXPECT_TRUE(writer.SaveExcel());
    EXPECT_TRUE(writer.CloseExcel());
    EXPECT_EQ(writer.GetRowCount(), 0);

    const recordstest::Workbook book = recordstest::ReadWorkbook(path.string());
    ASSERT_TRUE(book.opened);
    const std::map<std::pair<int, int>, std::string> expected = {
        {{1, 1}, "Date"}, {{1, 4}, "\xe4\xba\x8b\xe4\xbb\xb6"}, {{1, 5}, "Source"},
        {{2, 1}, "2024-01-02"}, {{2, 4}, "=1+1"}, {{3, 2}, "12:00:01"}};
    EXPECT_EQ(book.cells, expected);
    // A text that looks like a formula stays text: the workbook holds no formula.
    EXPECT_NEAR(book.widths.at("A"), 10, 1);
    EXPECT_NEAR(book.widths.at("D"), 80, 1);
    EXPECT_EQ(book.widths.count("E"), 0u);
}

TEST_F(LogExportTest, WithoutAWorkbookTheFileIsLeftAlone)
{
    const fs::path path = folder / "log.xlsx";
    std::ofstream(path) << "kept";
    CLogExport::SetWorkbookAvailable(false);
    CLogExport writer;
    EXPECT_EQ(writer.OpenExcel(path.string()), CLogExport::OpenResult::NoWorkbook);
    EXPECT_EQ(writer.GetMode(), CLogExport::kNothing);
    EXPECT_EQ(Bytes(path), "kept");
}

// Until the export is whole the earlier file stays as it was; the finished one takes its place
// and nothing else is left in the folder; one dropped leaves the earlier file alone.
TEST_F(LogExportTest, TheEarlierFileIsReplacedOnlyByAWholeExport)
{
    const struct {
        const char* name;
        const char* file;
        bool (*open)(CLogExport&, const std::string&);
        bool (*finish)(CLogExport&);
        const char* startOfWritten;
    } rows[] = {
        {"workbook", "log.xlsx",
         [](CLogExport& w, const std::string& p) {
             return w.OpenExcel(p) == CLogExport::OpenResult::Opened && w.SetHeaderCell(0, "Date", 10) == 0;
         },
         [](CLogExport& w) { return w.SaveExcel(); }, "PK\x03\x04"},
        {"text file", "log.txt",
         [](CLogExport& w, const std::string& p) { return w.OpenText(p) && w.WriteTextRow({"Date"}) == 1; },
         [](CLogExport& w) { return w.CloseText(); }, "Date\t\n"},
    };
    const std::string earlier("earlier\0bytes", 13);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path path = folder / row.file;
        for (const bool whole : {false, true}) {
            std::ofstream(path, std::ios::binary) << earlier;
            {
                CLogExport writer;
                ASSERT_TRUE(row.open(writer, path.string()));
                EXPECT_EQ(Bytes(path), earlier);
                if (whole) {
                    EXPECT_TRUE(row.finish(writer));
                    EXPECT_EQ(writer.GetMode(), CLogExport::kNothing);
                }
            }  // an unfinished export goes with its writer
            if (whole)
                EXPECT_TRUE(Bytes(path).starts_with(row.startOfWritten)) << Bytes(path);
            else
                EXPECT_EQ(Bytes(path), earlier);
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string>{row.file});
        }
        fs::remove(path);
    }
}

// Rows past a worksheet's last go on in the next, which begins with the header row and its widths
// again; a row without text in its first cell keeps its place.
TEST_F(LogExportTest, RowsPastASheetsLastGoOnInTheNextUnderTheHeader)
{
    CLogExport::SetSheetRows(4);  // the header and three rows
    CLogExport writer;
    const fs::path path = folder / "log.xlsx";
    ASSERT_EQ(writer.OpenExcel(path.string()), CLogExport::OpenResult::Opened);
    writer.SetHeaderCell(0, "Date", 10);
    writer.SetHeaderCell(1, "Event", 80);
    for (int row = 0; row < 8; ++row) {
        writer.AddRow(row, row == 4 ? "" : "d" + std::to_string(row));
        EXPECT_TRUE(writer.SetCell(row, 1, "e" + std::to_string(row)));
    }
    ASSERT_TRUE(writer.SaveExcel()) << std::strerror(writer.Error());
    using Cells = std::map<std::pair<int, int>, std::string>;
    const Cells header = {{{1, 1}, "Date"}, {{1, 2}, "Event"}};
    const auto sheet = [&header](std::vector<std::pair<const char*, const char*>> rows) {
        Cells cells = header;
        int at = 2;
        for (const auto& [date, event] : rows) {
            if (*date != '\0')
                cells[{at, 1}] = date;
            cells[{at++, 2}] = event;
        }
        return cells;
    };
    const Cells expected[] = {
        sheet({{"d0", "e0"}, {"d1", "e1"}, {"d2", "e2"}}),
        sheet({{"d3", "e3"}, {"", "e4"}, {"d5", "e5"}}),
        sheet({{"d6", "e6"}, {"d7", "e7"}}),
    };
    for (int at = 0; at < 3; ++at) {
        SCOPED_TRACE(at);
        const recordstest::Workbook book = recordstest::ReadWorkbook(path.string(), at);
        ASSERT_TRUE(book.opened);
        EXPECT_EQ(book.sheets, 3);
        EXPECT_EQ(book.cells, expected[at]);
        EXPECT_NEAR(book.widths.at("B"), 80, 1);
    }
}

// A cell the workbook refuses leaves it short of an entry: it is not saved, and says why; the
// earlier file stays, nothing beside it.
TEST_F(LogExportTest, ACellTheWorkbookRefusesIsAFailedSave)
{
    const fs::path path = folder / "log.xlsx";
    std::ofstream(path) << "kept";
    CLogExport writer;
    ASSERT_EQ(writer.OpenExcel(path.string()), CLogExport::OpenResult::Opened);
    writer.SetHeaderCell(0, "Date", 10);
    writer.AddRow(0, "2024-01-02");
    // Longer than the 32,767 characters a cell holds.
    EXPECT_FALSE(writer.SetCell(0, 1, std::string(32768, 'x')));
    EXPECT_FALSE(writer.SetCell(1, 1, "later"));
    EXPECT_FALSE(writer.SaveExcel());
    EXPECT_EQ(writer.Error(), EMSGSIZE);
    EXPECT_EQ(writer.FailedFolder(), "");
    EXPECT_EQ(writer.GetMode(), CLogExport::kNothing);
    EXPECT_EQ(Bytes(path), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// A write to the temporary folder that fails as the workbook is packed cuts a part short; the
// library does not check it, and the save is told by the error that write met, not taken for a
// full disk: here a file size limit of 64 KiB, met by the worksheet's 2 MiB of rows (a user's
// quota is met so too, where a disk has one). The packed workbook, whose rows repeat, stays far
// below it. The earlier file stays.
TEST_F(LogExportTest, APartCutShortAsTheWorkbookIsPackedIsToldByTheWritesOwnError)
{
    const fs::path temporary = folder / "tmp";
    fs::create_directories(temporary);
    struct Kept {
        const char* const before = std::getenv("TMPDIR");
        const std::string value = before != nullptr ? before : "";
        rlimit limit{};
        void (*signal_before)(int) = std::signal(SIGXFSZ, SIG_IGN);
        Kept() { ::getrlimit(RLIMIT_FSIZE, &limit); }
        ~Kept()
        {
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, signal_before);
            before != nullptr ? ::setenv("TMPDIR", value.c_str(), 1) : ::unsetenv("TMPDIR");
        }
    } kept;
    ::setenv("TMPDIR", temporary.c_str(), 1);
    const fs::path path = folder / "log.xlsx";
    std::ofstream(path) << "kept";
    CLogExport writer;
    ASSERT_EQ(writer.OpenExcel(path.string()), CLogExport::OpenResult::Opened);
    writer.SetHeaderCell(0, "Date", 10);
    for (int row = 0; row < 2000; ++row)
        writer.AddRow(row + 1, std::string(1024, 'x'));
    rlimit smaller = kept.limit;
    smaller.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &smaller), 0);
    EXPECT_FALSE(writer.SaveExcel());
    ::setrlimit(RLIMIT_FSIZE, &kept.limit);
    EXPECT_EQ(writer.Error(), EFBIG) << std::strerror(writer.Error());
    EXPECT_EQ(writer.FailedFolder(), temporary.string());
    EXPECT_EQ(Bytes(path), "kept");
}

TEST(LogExportNames, ExtensionOfTheFileNameIsReplaced)
{
    struct Row {
        const char* path;
        const char* extension;
        const char* expected;
    };
    const Row rows[] = {
        {"/tmp/a.b/log.2024.xls", ".xlsx", "/tmp/a.b/log.2024.xlsx"},
        {"/tmp/a.b/log.2024.xls", ".txt", "/tmp/a.b/log.2024.txt"},
        {"/tmp/a.b/log", ".xlsx", "/tmp/a.b/log.xlsx"},
        {"log", ".txt", "log.txt"},
        {"/tmp/.hidden", ".txt", "/tmp/.txt"},
        {"/tmp/dir/", ".txt", "/tmp/dir/.txt"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ReplaceExtension(row.path, row.extension), row.expected) << row.path;
}

}  // namespace
