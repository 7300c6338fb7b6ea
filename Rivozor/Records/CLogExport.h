#pragma once
// Writes an exported log: a workbook (.xlsx) or a text file with a TAB after every field and LF
// line ends. It knows nothing of logs: the export popup decides the rows and the texts, opens
// one of the two outputs, writes and closes. Either is written beside the chosen name and put in
// its place only as it is closed, whole, so that an export that fails or is dropped leaves the
// earlier file as it was. Texts are UTF-8; paths are file-system bytes.

#include "MemoryWorkbook.h"
#include "platform/files/replacing_file.h"

#include <cstdio>
#include <string>
#include <vector>

class CLogExport {
public:
    enum Mode : unsigned char { kNothing = 0, kWorkbook = 1, kText = 2 };
    enum class OpenResult { Opened, NoWorkbook, NoFile };

    CLogExport() = default;
    CLogExport(const CLogExport&) = delete;
    CLogExport& operator=(const CLogExport&) = delete;
    // Drops whatever is still open, as Discard does.
    virtual ~CLogExport();

    // Starts a workbook that SaveExcel writes to path. Its file is begun beside path at once, so
    // a folder that cannot be written is known before any row is fetched (NoFile, Error telling
    // why); NoWorkbook when no workbook can be made here, so the caller may fall back to the
    // text file.
    OpenResult OpenExcel(const std::string& path);
    // Drops an unsaved workbook; after SaveExcel there is nothing left to drop.
    bool CloseExcel();
    int SetHeaderCell(int column, const std::string& text, int width);
    int AddRow(int row, const std::string& text);
    bool SetCell(int row, int column, const std::string& text);
    int GetRowCount() const { return rowCount_; }
    // Writes the workbook and puts it in place of the path it was opened with; false, the
    // earlier file left as it was, when that fails, Error telling why.
    bool SaveExcel();

    // Begins the text file beside path; false, Error telling why, when it cannot be made there.
    bool OpenText(const std::string& path);
    // Puts the text file written so far in place of its path; false, the earlier file left as it
    // was, when that fails (Error telling why) or none is open.
    bool CloseText();
    std::size_t WriteTextRow(const std::vector<std::string>& fields);
    std::size_t WriteTextBytes(const std::string& bytes);

    // Ends the export unwritten: an unsaved workbook or the text file is dropped with all that
    // was written, and the file at the path stays as it was.
    void Discard();

    Mode GetMode() const { return mode_; }
    // The errno of the last open or save that failed.
    int Error() const { return error_; }

    // Tests take the workbook away to reach the text route.
    static void SetWorkbookAvailable(bool available);

private:
    // Begins the output file beside path; false, errno telling why, when it cannot.
    bool OpenOutput(const std::string& path);
    // Keeps errno as the last failure's reason, drops what is open; returns false.
    bool Failed();

    platform::ReplacingFile output_;
    MemoryWorkbook workbook_;
    int rowCount_ = 0;
    int error_ = 0;
    Mode mode_ = kNothing;
};
