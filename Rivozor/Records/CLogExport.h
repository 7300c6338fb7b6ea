#pragma once
// Writes an exported log: a workbook (.xlsx) or a text file with a TAB after every field and LF
// line ends. It knows nothing of logs: the export popup decides the rows and the texts, opens
// one of the two outputs, writes and closes. Texts are UTF-8; paths are file-system bytes.

#include <cstdio>
#include <string>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;

class CLogExport {
public:
    enum Mode : unsigned char { kNothing = 0, kWorkbook = 1, kText = 2 };
    enum class OpenResult { Opened, NoWorkbook, NoFile };

    CLogExport() = default;
    CLogExport(const CLogExport&) = delete;
    CLogExport& operator=(const CLogExport&) = delete;
    // Closes whatever is still open; an unsaved workbook is dropped.
    virtual ~CLogExport();

    // Starts a workbook that SaveExcel writes to path. The file is created at once, so a path that
    // cannot be written is known before any row is fetched (NoFile); NoWorkbook when no workbook
    // can be made here, so the caller may fall back to the text file.
    OpenResult OpenExcel(const std::string& path);
    bool CloseExcel();
    int SetHeaderCell(int column, const std::string& text, int width);
    int AddRow(int row, const std::string& text);
    bool SetCell(int row, int column, const std::string& text);
    int GetRowCount() const { return rowCount_; }
    // Writes the workbook to the path it was opened with; false when that fails.
    bool SaveExcel();

    bool OpenText(const std::string& path);
    bool CloseText();
    std::size_t WriteTextRow(const std::vector<std::string>& fields);
    std::size_t WriteTextBytes(const std::string& bytes);

    Mode GetMode() const { return mode_; }

    // Tests take the workbook away to reach the text route.
    static void SetWorkbookAvailable(bool available);

private:
    void DropWorkbook();

    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* worksheet_ = nullptr;
    std::string workbookPath_;
    int rowCount_ = 0;
    std::FILE* text_ = nullptr;
    Mode mode_ = kNothing;
};
