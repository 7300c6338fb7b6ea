#pragma once
// Reads a workbook back with the system's Python and openpyxl (Debian python3-openpyxl).

#include <map>
#include <string>
#include <utility>

namespace recordstest {

// Every non-empty cell of one worksheet by (row, column), both from 1, as UTF-8; the column
// widths by column letter ("A" ...); how many worksheets the workbook has. Empty when the file
// does not open.
struct Workbook {
    bool opened = false;
    int sheets = 0;
    std::map<std::pair<int, int>, std::string> cells;
    std::map<std::string, double> widths;
};

// The first worksheet, or the one at sheet (from 0).
Workbook ReadWorkbook(const std::string& path, int sheet = 0);

}  // namespace recordstest
