#pragma once
// A workbook that the spreadsheet library assembles in memory and the program writes out: the
// one write to the chosen file is then the program's own, whose failure has the system's
// reason, and the disk saved to needs room for the file alone. The library writes each
// worksheet's rows, as they come, to a file of the temporary folder, and assembles each part of
// the workbook in another there before it packs it; each is out of the folder's listing as soon
// as it is made, so that nothing is left there, a kill included. Its memory stays small however
// many rows there are.

#include <cstdio>
#include <string>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;

class MemoryWorkbook {
public:
    MemoryWorkbook() = default;
    ~MemoryWorkbook() { Drop(); }
    MemoryWorkbook(const MemoryWorkbook&) = delete;
    MemoryWorkbook& operator=(const MemoryWorkbook&) = delete;

    // A workbook without worksheets; false when none can be made here.
    bool Open();
    bool IsOpen() const { return workbook_ != nullptr; }
    // A worksheet after the others, which Write and SetWidth then fill; false, errno telling why,
    // when the library refuses it.
    bool AddSheet();
    int SheetCount() const { return static_cast<int>(rows_.size()); }
    // Text at row and column (from 0) of the last worksheet, its rows in order; false, errno
    // telling why, when the library refuses it.
    bool Write(int row, int column, const std::string& text);
    bool SetWidth(int column, int width);
    // Assembles the workbook and writes it to out, whose error mark tells a write that failed;
    // the workbook is gone after. False, errno telling why, when it could not be assembled whole:
    // FailedFolder then names the folder at fault.
    bool WriteTo(std::FILE* out);
    // The temporary folder, when what failed there ended the last WriteTo; empty otherwise.
    const std::string& FailedFolder() const { return failedFolder_; }
    // Drops the workbook unwritten.
    void Drop();

private:
    int memory_ = -1;
    std::string name_;    // the memory file's, for the library to open
    std::string parts_;   // the folder the library assembles the parts in
    std::string failedFolder_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;  // the last one
    // Of each worksheet: the rows holding text, and the last of them; a blank cell is not kept.
    struct Rows {
        long count = 0;
        int last = -1;
    };
    std::vector<Rows> rows_;
};
