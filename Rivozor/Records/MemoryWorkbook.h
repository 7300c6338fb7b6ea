#pragma once
// A workbook that the spreadsheet library assembles in memory and the program writes out: the
// one write to the chosen file is then the program's own, whose failure has the system's
// reason, and the library, which tells its own failures on standard error, meets no full disk
// there. The library still assembles each part of the workbook in a file before it packs it:
// those are made in the chosen file's folder, each out of the folder's listing as soon as it is
// made, so that nothing is made where the user did not choose and nothing is left behind.

#include <cstdio>
#include <string>

struct lxw_workbook;
struct lxw_worksheet;

class MemoryWorkbook {
public:
    MemoryWorkbook() = default;
    ~MemoryWorkbook() { Drop(); }
    MemoryWorkbook(const MemoryWorkbook&) = delete;
    MemoryWorkbook& operator=(const MemoryWorkbook&) = delete;

    // A workbook of one worksheet, to be written to file (a path: its parts are assembled in
    // its folder); false when none can be made here.
    bool Open(const std::string& file);
    bool IsOpen() const { return workbook_ != nullptr; }
    lxw_worksheet* Sheet() const { return sheet_; }
    // Assembles the workbook and writes it to out, whose error mark tells a write that failed;
    // the workbook is gone after. False, errno telling why, when it could not be assembled whole.
    bool WriteTo(std::FILE* out);
    // Drops the workbook unwritten.
    void Drop();

private:
    int memory_ = -1;
    std::string name_;   // the memory file's, for the library to open
    std::string parts_;  // the folder the library assembles the parts in
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
};
