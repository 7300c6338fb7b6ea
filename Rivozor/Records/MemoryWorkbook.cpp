#include "MemoryWorkbook.h"

#include <unzip.h>
#include <xlsxwriter.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The library writes each part to a file before it packs it, and does not check those writes:
// a part cut short, where that file's disk filled, would be packed as it is, and the workbook
// saved broken. Every part must unpack as it was packed, and every XML part end its root.
bool WholeParts(const std::string& name)
{
    unzFile zip = unzOpen64(name.c_str());
    if (zip == nullptr)
        return false;
    std::vector<char> piece(kPiece);
    int at = unzGoToFirstFile(zip);
    bool whole = true;
    for (; whole && at == UNZ_OK; at = unzGoToNextFile(zip)) {
        char part[256];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, part, sizeof part, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK) {
            whole = false;
            break;
        }
        PartEnds ends;
        int got = 0;
        while ((got = unzReadCurrentFile(zip, piece.data(), static_cast<unsigned>(piece.size()))) > 0)
            ends.Add(piece.data(), static_cast<size_t>(got));
        // Closing a part read to its end checks its checksum.
        whole = unzCloseCurrentFile(zip) == UNZ_OK && got == 0 &&
                (!IsXml(std::string_view(part, strnlen(part, sizeof part))) || ends.Whole());
    }
    unzClose(zip);
    return whole && at == UNZ_END_OF_LIST_OF_FILE;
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

}  // namespace

bool MemoryWorkbook::Open(const std::string& file)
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
    const size_t slash = file.rfind('/');
    parts_ = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    lxw_workbook_options options{};
    options.tmpdir = parts_.data();
    workbook_ = workbook_new_opt(name_.c_str(), &options);
    if (workbook_ != nullptr)
        sheet_ = workbook_add_worksheet(workbook_, nullptr);
    if (sheet_ == nullptr) {
        Drop();
        return false;
    }
    return true;
}

bool MemoryWorkbook::WriteTo(std::FILE* out)
{
    if (workbook_ == nullptr) {
        errno = EBADF;
        return false;
    }
    errno = 0;
    // The workbook is freed by its close, whether or not it was assembled.
    const lxw_error closed = workbook_close(std::exchange(workbook_, nullptr));
    sheet_ = nullptr;
    int error = 0;
    if (closed == LXW_ERROR_MEMORY_MALLOC_FAILED)
        error = ENOMEM;
    else if (closed != LXW_NO_ERROR)
        error = errno != 0 ? errno : EIO;  // a part's file that could not be made says why
    else if (!WholeParts(name_))
        error = ENOSPC;  // a part cut short: its disk filled
    else if (!Copy(memory_, out))
        error = errno != 0 ? errno : EIO;
    Drop();
    errno = error;
    return error == 0;
}

void MemoryWorkbook::Drop()
{
    // libxlsxwriter writes only on close: an unclosed workbook is freed unwritten.
    if (workbook_ != nullptr)
        lxw_workbook_free(workbook_);
    workbook_ = nullptr;
    sheet_ = nullptr;
    if (memory_ >= 0)
        ::close(memory_);
    memory_ = -1;
    name_.clear();
}
