#include "StagedWorkbook.h"

#include "platform/files/temporary_folder.h"

#include <unzip.h>
#include <xlsxwriter.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr size_t kPiece = 64 * 1024;

// The start and the end of an XML part as it is unpacked: whole, it ends with the end tag of the
// element it begins with.
class PartEnds {
public:
    void Add(const char* bytes, size_t size)
    {
        if (head_.size() < kKept)
            head_.append(bytes, std::min(size, kKept - head_.size()));
        tail_.append(bytes, size);
        if (tail_.size() > kKept)
            tail_.erase(0, tail_.size() - kKept);
    }
    bool Whole() const
    {
        // The root is the first element: the declaration and any comment come before it.
        size_t at = 0;
        while ((at = head_.find('<', at)) != std::string::npos && at + 1 < head_.size() &&
               (head_[at + 1] == '?' || head_[at + 1] == '!'))
            ++at;
        if (at == std::string::npos || at + 1 >= head_.size())
            return false;
        const size_t end = head_.find_first_of(" \t\r\n/>", at + 1);
        if (end == std::string::npos)
            return false;
        const std::string closing = "</" + head_.substr(at + 1, end - at - 1) + ">";
        std::string_view tail(tail_);
        while (!tail.empty() && std::string_view(" \t\r\n").find(tail.back()) != std::string_view::npos)
            tail.remove_suffix(1);
        return tail.ends_with(closing);
    }

private:
    static constexpr size_t kKept = 512;
    std::string head_;
    std::string tail_;
};

bool IsXml(std::string_view name) { return name.ends_with(".xml") || name.ends_with(".rels"); }

// The rows of a worksheet's part: each begins with this tag, which no text holds unescaped.
class RowTags {
public:
    void Add(const char* bytes, size_t size)
    {
        // The tag repeats no start of itself, so a mismatch restarts the match at this byte.
        for (size_t i = 0; i < size; ++i) {
            matched_ = bytes[i] == kTag[matched_] ? matched_ + 1 : bytes[i] == kTag[0] ? 1 : 0;
            if (matched_ == kTag.size()) {
                ++count_;
                matched_ = 0;
            }
        }
    }
    long Count() const { return count_; }

private:
    static constexpr std::string_view kTag = "<row ";
    size_t matched_ = 0;
    long count_ = 0;
};

// The worksheet a part is, from 1; 0 for any other part.
int SheetOf(std::string_view part)
{
    constexpr std::string_view kStart = "xl/worksheets/sheet";
    if (!part.starts_with(kStart) || !part.ends_with(".xml"))
        return 0;
    const std::string_view number = part.substr(kStart.size(), part.size() - kStart.size() - 4);
    int sheet = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), sheet);
    return error == std::errc() && end == number.data() + number.size() ? sheet : 0;
}

// The library writes each part to a file before it packs it, and the rows of a worksheet to
// another as they come, and does not check those writes: a part cut short, where those files'
// disk filled, would be packed as it is, and the workbook saved broken or short of rows. Every
// part must unpack as it was packed, every XML part end its root, and every worksheet hold each
// row that was given text.
bool WholeParts(const std::string& name, const std::vector<long>& sheetRows)
{
    unzFile zip = unzOpen64(name.c_str());
    if (zip == nullptr)
        return false;
    std::vector<char> piece(kPiece);
    int at = unzGoToFirstFile(zip);
    bool whole = true;
    size_t sheets = 0;
    for (; whole && at == UNZ_OK; at = unzGoToNextFile(zip)) {
        char part[256];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, part, sizeof part, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK) {
            whole = false;
            break;
        }
        const std::string_view partName(part, strnlen(part, sizeof part));
        const int sheet = SheetOf(partName);
        PartEnds ends;
        RowTags rows;
        int got = 0;
        while ((got = unzReadCurrentFile(zip, piece.data(), static_cast<unsigned>(piece.size()))) > 0) {
            ends.Add(piece.data(), static_cast<size_t>(got));
            if (sheet != 0)
                rows.Add(piece.data(), static_cast<size_t>(got));
        }
        // Closing a part read to its end checks its checksum.
        whole = unzCloseCurrentFile(zip) == UNZ_OK && got == 0 && (!IsXml(partName) || ends.Whole());
        if (sheet != 0) {
            ++sheets;
            whole = whole && static_cast<size_t>(sheet) <= sheetRows.size() &&
                    rows.Count() == sheetRows[static_cast<size_t>(sheet - 1)];
        }
    }
    unzClose(zip);
    return whole && at == UNZ_END_OF_LIST_OF_FILE && sheets == sheetRows.size();
}

// The memory file's bytes to out; false, errno telling why, when they cannot be read. A write
// that fails is the stream's to tell.
bool Copy(int from, std::FILE* out)
{
    struct stat file {};
    if (fstat(from, &file) != 0)
        return false;
    const auto size = static_cast<size_t>(file.st_size);
    void* bytes = mmap(nullptr, size, PROT_READ, MAP_SHARED, from, 0);
    if (bytes == MAP_FAILED)
        return false;
    std::fwrite(bytes, 1, size, out);
    munmap(bytes, size);
    return true;
}

// The library writes a worksheet's rows to its file of the temporary folder as a new row begins,
// and does not check the writes: a write that failed marks the file, and the rows it held are
// gone. The errno of that failure, as the call that met it left it (errno cleared before); 0
// while every row is kept.
int RowsLost(std::FILE* rows)
{
    if (rows == nullptr || !std::ferror(rows))
        return 0;
    return errno != 0 ? errno : EIO;
}

// The rows each worksheet's file of the temporary folder still buffers, written out before the
// workbook is packed: the library writes them as it packs and does not check the write, whose
// own error (the disk's room, the user's quota on it) is told here instead; 0 once all are kept.
int RowsHeldLost(lxw_workbook* workbook)
{
    lxw_worksheet* sheet = nullptr;
    LXW_FOREACH_WORKSHEET(sheet, workbook)
    {
        if (sheet->optimize_tmpfile != nullptr && std::fflush(sheet->optimize_tmpfile) != 0)
            return errno != 0 ? errno : EIO;
    }
    return 0;
}

// Why a part came out cut short, where no write of the rows failed: as the packing left errno
// (cleared before), where that is a number a write gives; the library may clear it, and another
// call's number says nothing of the write: the reason is then unknown.
int CutShort(int packing)
{
    switch (packing) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO: return packing;
    default: return EIO;
    }
}

// errno for what the library refuses of a cell or a worksheet.
int ErrorOf(lxw_error error)
{
    switch (error) {
    case LXW_NO_ERROR: return 0;
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return ENOMEM;
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return EMSGSIZE;  // a text longer than a cell holds
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE: return ERANGE;
    default: return EINVAL;
    }
}

}  // namespace

bool StagedWorkbook::Open()
{
    Drop();
    memory_ = memfd_create("rivozor-workbook", MFD_CLOEXEC);
    if (memory_ < 0)
        return false;
    // The library opens the memory file by its name, which /proc gives it: without /proc no
    // workbook is made here.
    name_ = "/proc/self/fd/" + std::to_string(memory_);
    const int probe = ::open(name_.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) {
        Drop();
        return false;
    }
    ::close(probe);
    parts_ = platform::TemporaryFolder();
    // The library would go on to other folders, the working one among them, where this one
    // refuses it; so it is refused here, and said.
    if (::faccessat(AT_FDCWD, parts_.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int error = errno;
        Drop();
        failedFolder_ = parts_;
        errno = error;
        return false;
    }
    lxw_workbook_options options{};
    options.tmpdir = parts_.data();
    // Rows go out to the temporary folder as they come, each worksheet's in order: a log of a
    // million entries keeps a few megabytes in memory, not hundreds.
    options.constant_memory = LXW_TRUE;
    workbook_ = workbook_new_opt(name_.c_str(), &options);
    if (workbook_ == nullptr) {
        Drop();
        return false;
    }
    return true;
}

bool StagedWorkbook::AddSheet()
{
    errno = 0;
    lxw_worksheet* sheet = workbook_ != nullptr ? workbook_add_worksheet(workbook_, nullptr) : nullptr;
    if (sheet == nullptr) {
        // A worksheet's rows need their file of the temporary folder.
        if (errno != 0)
            failedFolder_ = parts_;
        else
            errno = workbook_ != nullptr ? ENOMEM : EBADF;
        return false;
    }
    sheet_ = sheet;
    rows_.emplace_back();
    return true;
}

bool StagedWorkbook::Write(int row, int column, const std::string& text)
{
    if (sheet_ == nullptr || row < 0 || column < 0) {
        errno = sheet_ == nullptr ? EBADF : ERANGE;
        return false;
    }
    errno = 0;
    const lxw_error written = worksheet_write_string(sheet_, static_cast<lxw_row_t>(row),
                                                     static_cast<lxw_col_t>(column), text.c_str(), nullptr);
    if (written != LXW_NO_ERROR) {
        errno = ErrorOf(written);
        return false;
    }
    if (const int error = RowsLost(sheet_->optimize_tmpfile)) {
        failedFolder_ = parts_;
        errno = error;
        return false;
    }
    // An empty text makes no cell.
    Rows& rows = rows_.back();
    if (!text.empty() && row != rows.last) {
        ++rows.count;
        rows.last = row;
    }
    return true;
}

bool StagedWorkbook::SetWidth(int column, int width)
{
    if (sheet_ == nullptr) {
        errno = EBADF;
        return false;
    }
    const auto at = static_cast<lxw_col_t>(column);
    const lxw_error set = worksheet_set_column(sheet_, at, at, width, nullptr);
    errno = ErrorOf(set);
    return set == LXW_NO_ERROR;
}

bool StagedWorkbook::WriteTo(std::FILE* out)
{
    if (workbook_ == nullptr) {
        errno = EBADF;
        return false;
    }
    const int held = RowsHeldLost(workbook_);
    errno = 0;
    // The workbook is freed by its close, whether or not it was assembled.
    const lxw_error closed = workbook_close(std::exchange(workbook_, nullptr));
    const int packing = errno;
    sheet_ = nullptr;
    std::vector<long> sheetRows;
    for (const Rows& rows : rows_)
        sheetRows.push_back(rows.count);
    int error = 0;
    bool parts = false;  // the temporary folder's fault
    if (closed == LXW_ERROR_MEMORY_MALLOC_FAILED) {
        error = ENOMEM;
    } else if (closed == LXW_ERROR_CREATING_TMPFILE || closed == LXW_ERROR_READING_TMPFILE) {
        error = errno != 0 ? errno : EIO;
        parts = true;
    } else if (closed != LXW_NO_ERROR) {
        error = errno != 0 ? errno : EIO;
    } else if (!WholeParts(name_, sheetRows)) {
        error = held != 0 ? held : CutShort(packing);
        parts = true;
    } else if (!Copy(memory_, out)) {
        error = errno != 0 ? errno : EIO;
    }
    const std::string folder = parts ? parts_ : std::string();
    Drop();
    failedFolder_ = folder;
    errno = error;
    return error == 0;
}

void StagedWorkbook::Drop()
{
    // libxlsxwriter writes only on close: an unclosed workbook is freed unwritten.
    if (workbook_ != nullptr)
        lxw_workbook_free(workbook_);
    workbook_ = nullptr;
    sheet_ = nullptr;
    rows_.clear();
    failedFolder_.clear();
    if (memory_ >= 0)
        ::close(memory_);
    memory_ = -1;
    name_.clear();
}
