#pragma once
// Reads a workbook back with the system's Python and openpyxl (Debian python3-openpyxl).

#include <map>
#include <string>
#include <utility>

namespace recordstest {

// Every non-empty cell of the first worksheet by (row, column), both from 1, as UTF-8; the
// column widths by column letter under row 0 ("A" ...). Empty when the file does not open.
struct Workbook {
    bool opened = false;
    std::map<std::pair<int, int>, std::string> cells;
    std::map<std::string, double> widths;
};

Workbook ReadWorkbook(const std::string& path);

}  // namespace recordstest
