/*
 * Writes a small Python script beside the workbook, runs it through a shell pipe and sorts the
 * tab-separated lines it prints into cells, widths and the sheet count. The script must stay on
 * disk until the pipe is closed, because the interpreter reads it from there. A pipe that cannot
 * be started gives a default Workbook.
 */
#include "ReadWorkbook.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace recordstest {

namespace {

// Cells as "row TAB column TAB hex of the UTF-8 value", widths as "W TAB letter TAB width", the
// count of worksheets as "S TAB count".
constexpr const char* kScript =
    "import sys, openpyxl\n"
    "book = openpyxl.load_workbook(sys.argv[1])\n"
    "print('S', len(book.worksheets), sep='\\t')\n"
    "ws = book.worksheets[int(sys.argv[2])]\n"
    "for row in ws.iter_rows():\n"
    "    for c in row:\n"
    "        if c.value is not None:\n"
    "            print(c.row, c.column, str(c.value).encode('utf-8').hex(), sep='\\t')\n"
    "for k, d in ws.column_dimensions.items():\n"
    "    if d.width: print('W', k, d.width, sep='\\t')\n";

// Turns pairs of hex digits back into bytes, "4869" into "Hi". The values travel as hex because a
// tab or line break inside a cell would otherwise split its line. An odd digit at the end is
// dropped.
std::string Unhex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)));
    return bytes;
}

}  // namespace

Workbook ReadWorkbook(const std::string& path, int sheet)
{
    Workbook book;
    const std::string script_path = path + ".read.py";
    if (std::FILE* f = std::fopen(script_path.c_str(), "wb")) {
        std::fputs(kScript, f);
        std::fclose(f);
    }
    const std::string command = "/usr/bin/python3 '" + script_path + "' '" + path + "' " + std::to_string(sheet) + " 2>/dev/null";
    std::FILE* out = popen(command.c_str(), "r");
    if (!out)
        return book;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        text.append(buffer, n);
    // pclose waits for the script and returns its exit status, which is 0 when it ran to its end.
    // An exception in Python, such as a file openpyxl cannot load, leaves opened false.
    book.opened = pclose(out) == 0;
    std::remove(script_path.c_str());
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string a, b, c;
        std::getline(fields, a, '\t');
        std::getline(fields, b, '\t');
        std::getline(fields, c, '\t');
        // The first field tells the kinds apart, since a cell line starts with its row number:
        // "2", "3", "4869" becomes cell {2, 3} with "Hi".
        if (a == "W")
            book.widths[b] = std::strtod(c.c_str(), nullptr);
        else if (a == "S")
            book.sheets = std::atoi(b.c_str());
        else
            book.cells[{std::atoi(a.c_str()), std::atoi(b.c_str())}] = Unhex(c);
    }
    return book;
}

}  // namespace recordstest
