/*
 * Finds folder entries by pattern and hands them out one at a time through a handle. A search
 * reads the whole folder up front into a sorted FindListing, so later calls only step through
 * memory and do not see files made or removed meanwhile. The handle is the listing's own address,
 * kept in a shared set from a successful First until FindClose. Names are held as bytes and
 * widened only when a W record is filled.
 */
#include "platform/files/files.h"

#include "platform/files/file_errors.h"
#include "platform/files/path_bytes.h"
#include "platform/files/path_names.h"
#include "platform/core/last_error.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <type_traits>
#include <vector>

namespace {

struct FoundEntry {
    std::string name;
    DWORD attributes;
    FILETIME created;
    FILETIME accessed;
    FILETIME written;
    uint64_t size;
};

// A listing taken whole at FindFirstFile; FindNextFile walks it.
struct FindListing {
    std::vector<FoundEntry> entries;
    size_t next = 0;
};

// Guards the set, not the listings in it: calls on one handle must not overlap each other or its
// FindClose.
std::mutex g_mutex;
std::set<FindListing*> g_listings;

// The Unix epoch, 0 seconds, becomes 116444736000000000, split into high 0x019DB1DE and low
// 0xD53E8000.
FILETIME ToFileTime(const timespec& t)
{
    // 100-nanosecond intervals since 1601-01-01.
    const uint64_t v = (static_cast<uint64_t>(t.tv_sec) + 11644473600ull) * 10000000ull +
                       static_cast<uint64_t>(t.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}

bool Describe(const std::string& path, std::string name, FoundEntry& entry)
{
    struct stat st {};
    // stat looks through a link to its target; lstat is the fallback, so a link that leads nowhere
    // is still listed, described as itself.
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0)
        return false;
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(st.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    // NORMAL is given only when no other attribute is set.
    if (attributes == 0)
        attributes = FILE_ATTRIBUTE_NORMAL;
    // POSIX stat has no creation time, so the time of the last status change stands in for it.
    entry = FoundEntry{std::move(name), attributes, ToFileTime(st.st_ctim), ToFileTime(st.st_atim),
                       ToFileTime(st.st_mtim), S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size)};
    return true;
}

// Wildcard match: '*' any run, '?' any one byte, ASCII letters without regard to case.
bool Matches(const char* pattern, const char* name)
{
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' ||
                   (*pattern && std::tolower(static_cast<unsigned char>(*pattern)) ==
                                    std::tolower(static_cast<unsigned char>(*name)))) {
            ++pattern;
            ++name;
        } else if (star) {
            // On a mismatch the last '*' takes one more byte and matching restarts behind it. With
            // "*ab" against "aab", 'b' fails on the second 'a', the star then covers the first
            // 'a', and "ab" matches the rest. Only the latest star needs remembering.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up; stars left over match nothing, but any other byte still left means no
    // match.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool List(const std::string& pattern_text, std::vector<FoundEntry>& entries)
{
    const std::string pattern = platform::NativePath(pattern_text);
    const std::string folder = platform::HolderOf(pattern);
    const std::string spec = pattern.substr(platform::LastNameAt(pattern));
    if (spec.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    if (spec.find_first_of("*?") == std::string::npos) {
        FoundEntry entry;
        if (!Describe(pattern, spec, entry)) {
            platform::detail::SetLastErrorFromErrno(errno);
            return false;
        }
        entries.push_back(std::move(entry));
        return true;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        // Here ENOENT means the folder is missing, not the file, which Windows reports with a
        // different code.
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : platform::detail::Win32ErrorFromErrno(errno));
        return false;
    }
    // Taken literally, "*.*" would demand a dot and miss a name such as "Makefile".
    const std::string match = spec == "*.*" ? "*" : spec;
    while (const dirent* d = readdir(dir)) {
        FoundEntry entry;
        // An entry that disappears between readdir and Describe is left out without failing the
        // search.
        if (Matches(match.c_str(), d->d_name) && Describe(folder + "/" + d->d_name, d->d_name, entry))
            entries.push_back(std::move(entry));
    }
    closedir(dir);
    // readdir gives no set order; this one is by byte value, so "B" comes before "a".
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    if (entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    return true;
}

// The name must be shorter than MAX_PATH, which Next checks, since it is copied with its null and
// no further test. A 5 GiB size is stored as high 1, low 0x40000000.
template <typename Data, typename Char>
void Fill(const FoundEntry& entry, const std::basic_string<Char>& name, Data* data)
{
    data->dwFileAttributes = entry.attributes;
    data->ftCreationTime = entry.created;
    data->ftLastAccessTime = entry.accessed;
    data->ftLastWriteTime = entry.written;
    data->nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(entry.size);
    data->dwReserved0 = 0;
    data->dwReserved1 = 0;
    name.copy(data->cFileName, name.size());
    data->cFileName[name.size()] = 0;
    data->cAlternateFileName[0] = 0;
}

// Hands out the next entry whose name fits the record; false at the end.
template <typename Data>
bool Next(FindListing& listing, Data* data)
{
    while (listing.next < listing.entries.size()) {
        // The position moves on before the name is measured, so a name too long for the record is
        // passed over once and not met again.
        const FoundEntry& entry = listing.entries[listing.next++];
        if constexpr (std::is_same_v<Data, WIN32_FIND_DATAW>) {
            const std::wstring name = platform::PathText(entry.name);
            if (name.size() < MAX_PATH) {
                Fill(entry, name, data);
                return true;
            }
        } else if (entry.name.size() < MAX_PATH) {
            Fill(entry, entry.name, data);
            return true;
        }
    }
    SetLastError(ERROR_NO_MORE_FILES);
    return false;
}

template <typename Data>
HANDLE First(const std::string& pattern, Data* data)
{
    auto listing = std::make_unique<FindListing>();
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (!List(pattern, listing->entries))
        return INVALID_HANDLE_VALUE;
    if (!Next(*listing, data)) {
        // Replaces the ERROR_NO_MORE_FILES that Next set: a search whose names are all too long
        // has found nothing.
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::lock_guard lock(g_mutex);
    // Registered while the unique_ptr still owns the listing, so a failed insert frees it; after
    // release only FindClose does.
    g_listings.insert(listing.get());
    return listing.release();
}

template <typename Data>
BOOL NextOf(HANDLE find, Data* data)
{
    auto* listing = static_cast<FindListing*>(find);
    {
        std::lock_guard lock(g_mutex);
        // The handle is looked up by address before anything is read through it, so a closed or
        // foreign handle fails here.
        if (!g_listings.count(listing) || !data) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    return Next(*listing, data) ? TRUE : FALSE;
}

}  // namespace

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data)
{
    return First(pattern ? pattern : "", data);
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data)
{
    return First(platform::detail::NarrowPath(pattern), data);
}

BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data)
{
    return NextOf(find, data);
}

// Handles are not tied to A or W: the record type passed here decides how the name is written.
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data)
{
    return NextOf(find, data);
}

BOOL FindClose(HANDLE find)
{
    auto* listing = static_cast<FindListing*>(find);
    {
        std::lock_guard lock(g_mutex);
        // Erasing under the lock lets one caller win; a second close finds nothing and does not
        // delete again.
        if (!g_listings.erase(listing)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    delete listing;
    return TRUE;
}
