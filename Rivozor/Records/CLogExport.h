#pragma once
// Writes an exported log: a workbook (.xlsx) or a text file with a TAB after every field and LF
// line ends. It knows nothing of logs: the export popup decides the rows and the texts, opens
// one of the two outputs, writes and closes. Either is written out of the chosen folder's
// listing and put in the chosen name's place only as it is closed, whole, so that an export that
// fails or is dropped leaves the earlier file as it was. A workbook's rows past a worksheet's
// last go on in another worksheet, which begins with the header row again. Texts are UTF-8;
// paths are file-system bytes.

#include "StagedWorkbook.h"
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

    // Starts a workbook that SaveExcel writes to path. Its file is begun at once, so a folder
    // that cannot be written, its own or the temporary one, is known before any row is fetched
    // (NoFile, Error and FailedFolder telling why and where); NoWorkbook when no workbook can be
    // made here, so the caller may fall back to the text file.
    OpenResult OpenExcel(const std::string& path);
    // Drops an unsaved workbook; after SaveExcel there is nothing left to drop.
    bool CloseExcel();
    // The header row's cell of every worksheet, with the column's width when above 0.
    int SetHeaderCell(int column, const std::string& text, int width);
    int AddRow(int row, const std::string& text);
    // False when the workbook refuses the cell (a text longer than a cell holds, a row before
    // the last one written, rows its temporary folder could not keep): the export can no longer
    // be saved whole, and SaveExcel fails, Error telling why.
    bool SetCell(int row, int column, const std::string& text);
    // False from the first cell refused on: no row written after it makes the export savable.
    bool CanSave() const { return refused_ == 0; }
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
    // The errno of the last open or save that failed, a refused cell's at the save.
    int Error() const { return error_; }
    // The temporary folder, when the last failure was there's; empty when it was the file's.
    const std::string& FailedFolder() const { return failedFolder_; }

    // Tests take the workbook away to reach the text route.
    static void SetWorkbookAvailable(bool available);
    // Tests make worksheets short, to see the rows go on in the next; 0 gives back a worksheet's
    // own 1,048,576 rows, the header row one of them.
    static void SetSheetRows(int rows);

private:
    // Begins the output file for path; false, errno telling why, when it cannot.
    bool OpenOutput(const std::string& path);
    // Keeps errno as the last failure's reason, drops what is open; returns false.
    bool Failed();
    // Keeps errno as the reason the workbook cannot be saved whole; returns false.
    bool Refused();
    // A worksheet after the others, beginning with the header row.
    bool AddSheet();

    struct HeaderCell {
        int column;
        std::string text;
        int width;
    };

    platform::ReplacingFile output_;
    StagedWorkbook workbook_;
    std::vector<HeaderCell> header_;
    int rowCount_ = 0;
    int error_ = 0;
    int refused_ = 0;  // errno of the first cell the workbook refused
    std::string failedFolder_;
    Mode mode_ = kNothing;
};
