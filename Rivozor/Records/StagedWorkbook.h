#pragma once
// The log export's workbook, staged before the one write to the chosen file, which is then the
// program's own (its failure has the system's reason) and needs room on that disk for the file
// alone. The spreadsheet library writes each worksheet's rows, as they come, to a file of the
// temporary folder, assembles each part of the workbook in another there, and packs the parts
// into a memory file; each file of the temporary folder is out of its listing as soon as it is
// made, so that nothing is left there, a kill included. The packed workbook is checked whole,
// every part and every row, before it is written out. Its memory stays small however many rows
// there are; the temporary folder holds the rows' text until the workbook is packed.

#include <cstdio>
#include <string>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;

class StagedWorkbook {
public:
    StagedWorkbook() = default;
    ~StagedWorkbook() { Drop(); }
    StagedWorkbook(const StagedWorkbook&) = delete;
    StagedWorkbook& operator=(const StagedWorkbook&) = delete;

    // A workbook without worksheets; false when none can be made here.
    bool Open();
    bool IsOpen() const { return workbook_ != nullptr; }
    // A worksheet after the others, which Write and SetWidth then fill; false, errno telling why,
    // when the library refuses it.
    bool AddSheet();
    int SheetCount() const { return static_cast<int>(rows_.size()); }
    // Text at row and column (from 0) of the last worksheet, its rows in order; false, errno
    // telling why, when the library refuses it, or when the rows written so far could not all
    // be kept in the temporary folder (FailedFolder then names it): a full folder is known at
    // the first rows it cannot take, not when the workbook is packed.
    bool Write(int row, int column, const std::string& text);
    bool SetWidth(int column, int width);
    // Assembles the workbook and writes it to out, whose error mark tells a write that failed;
    // the workbook is gone after. False, errno telling why, when it could not be assembled whole:
    // FailedFolder then names the folder at fault.
    bool WriteTo(std::FILE* out);
    // The temporary folder, when what failed there ended the last Open, AddSheet, Write or
    // WriteTo; empty otherwise.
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
