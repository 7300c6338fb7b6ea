#include "CLogExport.h"

#include <xlsxwriter.h>

#include <atomic>
#include <cerrno>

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
    workbook_.Drop();
    output_.discard();
    rowCount_ = 0;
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
    error_ = errno;
    Discard();
    return false;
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
    // Until the workbook is written, its empty file holds the name.
    if (!workbook_.Open(output_.target_path())) {
        Discard();
        return OpenResult::NoWorkbook;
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
    lxw_worksheet* sheet = workbook_.Sheet();
    if (!sheet)
        return column;
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column), text.c_str(), nullptr);
    if (width > 0)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width, nullptr);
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
    lxw_worksheet* sheet = workbook_.Sheet();
    if (!sheet)
        return false;
    return worksheet_write_string(sheet, static_cast<lxw_row_t>(row + 1), static_cast<lxw_col_t>(column),
                                  text.c_str(), nullptr) == LXW_NO_ERROR;
}

bool CLogExport::SaveExcel()
{
    if (!workbook_.IsOpen())
        return false;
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
