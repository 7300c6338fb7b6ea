#include "CLogExport.h"

#include <xlsxwriter.h>

#include <atomic>
#include <utility>

namespace {

std::atomic<bool> workbook_available{true};

constexpr char kTab = '\t';
constexpr char kLineEnd = '\n';

}  // namespace

void CLogExport::SetWorkbookAvailable(bool available)
{
    workbook_available = available;
}

CLogExport::~CLogExport()
{
    Discard();
}

void CLogExport::Discard()
{
    DropWorkbook();
    output_.discard();
    text_ = nullptr;
    rowCount_ = 0;
    mode_ = kNothing;
}

CLogExport::OpenResult CLogExport::OpenExcel(const std::string& path)
{
    Discard();
    if (!workbook_available)
        return OpenResult::NoWorkbook;
    if (path.empty() || output_.open(path, platform::ReplacingFile::kAnyone) == nullptr)
        return OpenResult::NoFile;
    // The library opens the name it is given only as the workbook is closed, and writes the
    // whole workbook then; until then the empty file holds the name.
    workbook_ = workbook_new(output_.temporary_path().c_str());
    if (workbook_)
        worksheet_ = workbook_add_worksheet(workbook_, nullptr);
    if (!worksheet_) {
        Discard();
        return OpenResult::NoWorkbook;
    }
    mode_ = kWorkbook;
    return OpenResult::Opened;
}

void CLogExport::DropWorkbook()
{
    if (workbook_) {
        // libxlsxwriter writes only on close: an unsaved workbook is freed unwritten.
        lxw_workbook_free(workbook_);
    }
    workbook_ = nullptr;
    worksheet_ = nullptr;
}

bool CLogExport::CloseExcel()
{
    if (mode_ == kWorkbook)
        Discard();
    return true;
}

int CLogExport::SetHeaderCell(int column, const std::string& text, int width)
{
    if (!worksheet_)
        return column;
    worksheet_write_string(worksheet_, 0, static_cast<lxw_col_t>(column), text.c_str(), nullptr);
    if (width > 0)
        worksheet_set_column(worksheet_, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width,
                             nullptr);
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
    if (!worksheet_)
        return false;
    return worksheet_write_string(worksheet_, static_cast<lxw_row_t>(row + 1), static_cast<lxw_col_t>(column),
                                  text.c_str(), nullptr) == LXW_NO_ERROR;
}

bool CLogExport::SaveExcel()
{
    if (!workbook_)
        return false;
    // The workbook is freed by its close, whether or not it was written.
    const lxw_error error = workbook_close(std::exchange(workbook_, nullptr));
    worksheet_ = nullptr;
    const bool saved = error == LXW_NO_ERROR && output_.commit();
    Discard();
    return saved;
}

bool CLogExport::OpenText(const std::string& path)
{
    Discard();
    if (path.empty())
        return false;
    text_ = output_.open(path, platform::ReplacingFile::kAnyone);
    if (!text_)
        return false;
    mode_ = kText;
    return true;
}

bool CLogExport::CloseText()
{
    if (!text_)
        return false;
    const bool written = output_.commit();
    Discard();
    return written;
}

std::size_t CLogExport::WriteTextRow(const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& field : fields) {
        line += field;
        line += kTab;
    }
    line += kLineEnd;
    WriteTextBytes(line);
    return fields.size();
}

std::size_t CLogExport::WriteTextBytes(const std::string& bytes)
{
    if (!text_ || bytes.empty())
        return 0;
    return std::fwrite(bytes.data(), 1, bytes.size(), text_);
}
