/*
 * Keeps at most one export open: opening either output first drops the other, and mode_ says which
 * kind may be written. Workbook cells are staged in workbook_ and reach output_ only in SaveExcel,
 * while text goes straight to output_ until CloseText commits it. Reasons travel through errno:
 * Failed reads it and ends the export, whereas Refused only latches it in refused_, which turns
 * away later cells and makes the save fail. Header cells belong before the rows, because AddSheet
 * repeats only those header_ holds by then.
 */
#include "CLogExport.h"

#include <xlsxwriter.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<bool> workbook_available{true};
std::atomic<int> sheet_rows{LXW_ROW_MAX};

constexpr char kTab = '\t';
constexpr char kLineEnd = '\n';

}  // namespace

void CLogExport::SetWorkbookAvailable(bool available)
{
    workbook_available = available;
}

void CLogExport::SetSheetRows(int rows)
{
    // A count below 2 would leave no data row under the header, and SetCell would divide by
    // sheet_rows - 1 = 0.
    sheet_rows = rows >= 2 ? rows : LXW_ROW_MAX;
}

CLogExport::~CLogExport()
{
    Discard();
}

// Leaves error_ and failedFolder_ alone, so the reason for a failure can still be read once
// everything is dropped.
void CLogExport::Discard()
{
    workbook_.Drop();
    output_.discard();
    header_.clear();
    rowCount_ = 0;
    refused_ = 0;
    mode_ = kNothing;
}

bool CLogExport::OpenOutput(const std::string& path)
{
    if (!path.empty())
        return output_.open(path, platform::ReplacingFile::kAnyone) != nullptr;
    errno = ENOENT;
    return false;
}

bool CLogExport::Failed()
{
    // Both reasons are taken before Discard, which clears the workbook and could change errno.
    error_ = errno;
    failedFolder_ = workbook_.FailedFolder();
    Discard();
    return false;
}

bool CLogExport::Refused()
{
    // The first reason wins. It must not be 0, since 0 means the workbook can still be saved,
    // hence EIO when errno is unset.
    if (refused_ == 0)
        refused_ = errno != 0 ? errno : EIO;
    return false;
}

bool CLogExport::AddSheet()
{
    if (!workbook_.AddSheet())
        return false;
    for (const HeaderCell& cell : header_)
        if (!workbook_.Write(0, cell.column, cell.text) || (cell.width > 0 && !workbook_.SetWidth(cell.column, cell.width)))
            return false;
    return true;
}

CLogExport::OpenResult CLogExport::OpenExcel(const std::string& path)
{
    Discard();
    if (!workbook_available)
        return OpenResult::NoWorkbook;
    if (!OpenOutput(path)) {
        Failed();
        return OpenResult::NoFile;
    }
    if (!workbook_.Open()) {
        // The temporary folder refused it: said, as the chosen folder would be.
        if (!workbook_.FailedFolder().empty()) {
            Failed();
            return OpenResult::NoFile;
        }
        // The output file was already begun by OpenOutput, so it has to go before the caller tries
        // the text route.
        Discard();
        return OpenResult::NoWorkbook;
    }
    if (!AddSheet()) {
        Failed();
        return OpenResult::NoFile;
    }
    mode_ = kWorkbook;
    return OpenResult::Opened;
}

bool CLogExport::CloseExcel()
{
    if (mode_ == kWorkbook)
        Discard();
    return true;
}

int CLogExport::SetHeaderCell(int column, const std::string& text, int width)
{
    if (mode_ != kWorkbook)
        return column;
    header_.push_back({column, text, width});
    if (refused_ == 0 &&
        (!workbook_.Write(0, column, text) || (width > 0 && !workbook_.SetWidth(column, width))))
        Refused();
    return column;
}

int CLogExport::AddRow(int row, const std::string& text)
{
    ++rowCount_;
    SetCell(row, 0, text);
    return row;
}

bool CLogExport::SetCell(int row, int column, const std::string& text)
{
    if (mode_ != kWorkbook || refused_ != 0)
        return false;
    if (row < 0) {
        errno = ERANGE;
        return Refused();
    }
    // Each worksheet's first row is the header's.
    const int rows = sheet_rows - 1;
    const int sheet = row / rows;
    while (workbook_.SheetCount() <= sheet)
        if (!AddSheet())
            return Refused();
    if (sheet != workbook_.SheetCount() - 1) {
        errno = ERANGE;  // the rows are written in order
        return Refused();
    }
    return workbook_.Write(row % rows + 1, column, text) || Refused();
}

bool CLogExport::SaveExcel()
{
    if (!workbook_.IsOpen())
        return false;
    if (refused_ != 0) {
        // Failed takes its reason from errno, which later calls may have changed since the
        // refusal.
        errno = refused_;
        return Failed();
    }
    if (!workbook_.WriteTo(output_.get()) || !output_.commit())
        return Failed();
    Discard();
    return true;
}

bool CLogExport::OpenText(const std::string& path)
{
    Discard();
    if (!OpenOutput(path))
        return Failed();
    mode_ = kText;
    return true;
}

bool CLogExport::CloseText()
{
    if (mode_ != kText)
        return false;
    if (!output_.commit())
        return Failed();
    Discard();
    return true;
}

std::size_t CLogExport::WriteTextRow(const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& field : fields) {
        line += field;
        line += kTab;
    }
    // The tab after the last field stays, and an empty list writes just the line end.
    line += kLineEnd;
    WriteTextBytes(line);
    return fields.size();
}

std::size_t CLogExport::WriteTextBytes(const std::string& bytes)
{
    if (mode_ != kText || bytes.empty())
        return 0;
    return std::fwrite(bytes.data(), 1, bytes.size(), output_.get());
}
