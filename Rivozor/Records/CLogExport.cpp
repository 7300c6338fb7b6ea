#include "CLogExport.h"

#include <xlsxwriter.h>

#include <atomic>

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
    DropWorkbook();
    CloseText();
}

CLogExport::OpenResult CLogExport::OpenExcel(const std::string& path)
{
    CloseExcel();
    if (!workbook_available)
        return OpenResult::NoWorkbook;
    if (path.empty())
        return OpenResult::NoFile;
    std::FILE* probe = std::fopen(path.c_str(), "wb");
    if (!probe)
        return OpenResult::NoFile;
    std::fclose(probe);
    workbook_ = workbook_new(path.c_str());
    if (workbook_)
        worksheet_ = workbook_add_worksheet(workbook_, nullptr);
    if (!worksheet_) {
        DropWorkbook();
        return OpenResult::NoWorkbook;
    }
    workbookPath_ = path;
    rowCount_ = 0;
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
    workbookPath_.clear();
}

bool CLogExport::CloseExcel()
{
    DropWorkbook();
    rowCount_ = 0;
    if (mode_ == kWorkbook)
        mode_ = kNothing;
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
    const lxw_error error = workbook_close(workbook_);
    workbook_ = nullptr;
    worksheet_ = nullptr;
    workbookPath_.clear();
    return error == LXW_NO_ERROR;
}

bool CLogExport::OpenText(const std::string& path)
{
    if (path.empty())
        return false;
    CloseText();
    text_ = std::fopen(path.c_str(), "wb");
    if (!text_)
        return false;
    mode_ = kText;
    return true;
}

bool CLogExport::CloseText()
{
    if (!text_)
        return false;
    const bool flushed = std::fclose(text_) == 0;
    text_ = nullptr;
    if (mode_ == kText)
        mode_ = kNothing;
    return flushed;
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
