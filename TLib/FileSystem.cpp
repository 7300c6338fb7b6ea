/*
 * Answers questions about paths and creates, lists, copies, moves and deletes files and folder
 * trees, for narrow and for wide text. The algorithms are templates over Narrow or Wide, which
 * supply the platform calls of their width, and the public A and W functions mostly forward to
 * them. Listing rests on filtered searches: ForEachEntry walks one folder, and the tree operations
 * recurse into the subfolders it reports. Nothing is rolled back, so an operation that fails
 * leaves the part already done in place.
 */
#include "FileSystem.h"

#include "CodePages.h"
#include "ScopedFindHandle.h"
#include "TextCase.h"

#include "platform/files/path_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cwctype>

namespace {

// Length in characters, terminator included, for the module, temp and current folder queries; a
// path that does not fit comes back from them as empty text.
constexpr DWORD kPathBuffer = MAX_PATH;

// The platform calls and text helpers of one text width; every algorithm below is written once
// over these.
struct Narrow
{
    using String = std::string;
    using FindData = WIN32_FIND_DATAA;
    static String Text(const char* ascii) { return ascii; }
    // Plain ASCII test: the space and the range from tab to carriage return. Bytes from 0x80 up do
    // not match whether char is signed or not, so trimming does not cut into such characters.
    static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool Less(const String& a, const String& b) { return NoCaseLessA(a, b); }
    static HANDLE FindFirst(const String& p, FindData& d) { return FindFirstFileA(p.c_str(), &d); }
    static bool FindNext(HANDLE h, FindData& d) { return FindNextFileA(h, &d) != FALSE; }
    static bool MakeDirectory(const String& p) { return CreateDirectoryA(p.c_str(), nullptr) != FALSE; }
    static bool RemoveDirectory(const String& p) { return RemoveDirectoryA(p.c_str()) != FALSE; }
    // TRUE makes the call fail when the destination exists, so a copy does not overwrite a file.
    static bool Copy(const String& s, const String& d) { return CopyFileA(s.c_str(), d.c_str(), TRUE) != FALSE; }
    static bool Move(const String& s, const String& d) { return MoveFileA(s.c_str(), d.c_str()) != FALSE; }
    static bool Delete(const String& p) { return DeleteFileA(p.c_str()) != FALSE; }
    static std::string Bytes(const String& p) { return p; }
};

struct Wide
{
    using String = std::wstring;
    using FindData = WIN32_FIND_DATAW;
    static String Text(const char* ascii) { return ToWString(ascii); }
    static bool IsSpace(wchar_t c) { return std::iswspace(static_cast<std::wint_t>(c)) != 0; }
    static bool Less(const String& a, const String& b) { return NoCaseLessW(a, b); }
    static HANDLE FindFirst(const String& p, FindData& d) { return FindFirstFileW(p.c_str(), &d); }
    static bool FindNext(HANDLE h, FindData& d) { return FindNextFileW(h, &d) != FALSE; }
    static bool MakeDirectory(const String& p) { return CreateDirectoryW(p.c_str(), nullptr) != FALSE; }
    static bool RemoveDirectory(const String& p) { return RemoveDirectoryW(p.c_str()) != FALSE; }
    static bool Copy(const String& s, const String& d) { return CopyFileW(s.c_str(), d.c_str(), TRUE) != FALSE; }
    static bool Move(const String& s, const String& d) { return MoveFileW(s.c_str(), d.c_str()) != FALSE; }
    static bool Delete(const String& p) { return DeleteFileW(p.c_str()) != FALSE; }
    // The POSIX calls (open, lstat, unlink) take bytes, so wide paths are converted here while
    // Narrow passes its text through.
    static std::string Bytes(const String& p) { return platform::PathBytes(p); }
};

template <typename String>
typename String::size_type LastSeparator(const String& path)
{
    // The closing zero ends the set, since find_last_of reads it as a C string; without it the
    // search would run past the array.
    const typename String::value_type separators[] = {'\\', '/', 0};
    return path.find_last_of(separators);
}

template <typename FindData>
bool IsDot(const FindData& data)
{
    const auto* name = data.cFileName;
    // Matches exactly "." and "..". Names such as ".git" or "..a" fail at the second or third
    // character and count as ordinary entries.
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

template <typename FindData>
bool IsSubfolder(const FindData& data)
{
    // The dot entries are dropped because a recursive walk that entered them would return to the
    // same folder or climb out of the tree.
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !IsDot(data);
}

template <typename FindData>
bool IsFileEntry(const FindData& data)
{
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Steps an open search until an entry passes the filter and leaves that entry in data. False means
// that the search gave no further match; the handle stays open and still belongs to the caller.
template <typename W>
bool FindNextMatching(HANDLE find, typename W::FindData& data, bool (*wanted)(const typename W::FindData&))
{
    while (W::FindNext(find, data))
        if (wanted(data)) return true;
    return false;
}

template <typename W>
HANDLE FindFirstMatching(const typename W::String& pattern, typename W::FindData& data,
                         bool (*wanted)(const typename W::FindData&))
{
    ScopedFindHandle find(W::FindFirst(pattern, data));
    if (!find.valid()) return INVALID_HANDLE_VALUE;
    // The first call has already read one entry, so it is tested before stepping on; otherwise a
    // match in first place would be lost.
    if (!wanted(data) && !FindNextMatching<W>(find.get(), data, wanted)) return INVALID_HANDLE_VALUE;
    // Ownership passes to the caller, who has to close the search.
    return find.release();
}

template <typename W>
typename W::String Join(const typename W::String& folder, const typename W::FindData& data)
{
    return folder + W::Text("\\") + typename W::String(data.cFileName);
}

template <typename W>
typename W::String AllEntries(const typename W::String& folder)
{
    return folder + W::Text("\\*.*");
}

// Calls `visit` with the full path of every subfolder (or every file) of the folder, in listing order.
template <typename W, typename Visit>
void ForEachEntry(const typename W::String& folder, bool (*wanted)(const typename W::FindData&), Visit visit)
{
    typename W::FindData data{};
    ScopedFindHandle find(FindFirstMatching<W>(AllEntries<W>(folder), data, wanted));
    if (!find.valid()) return;
    // The search already holds a match, so the visit comes before the step. It stays open during
    // the visit, so a recursive walk holds one open search per level.
    do
        visit(Join<W>(folder, data));
    while (FindNextMatching<W>(find.get(), data, wanted));
}

// Drops the forbidden characters first and trims white space at both ends afterwards, since
// dropping a character can leave a space at the end: ": a<b ?" becomes " ab " and then "ab". Inner
// spaces stay, and text with nothing left gives the empty string.
template <typename W>
typename W::String RemoveInvalidChars(const typename W::String& text)
{
    const auto invalid = W::Text("<>:\"/\\|*?");
    typename W::String result;
    for (auto c : text)
        if (invalid.find(c) == W::String::npos) result += c;
    typename W::String::size_type begin = 0, end = result.size();
    while (begin < end && W::IsSpace(result[begin])) ++begin;
    while (end > begin && W::IsSpace(result[end - 1])) --end;
    return result.substr(begin, end - begin);
}

// "C:\a\b.txt" gives "C:\a", and "b.txt" gives the empty text. The result is shorter than any
// nonempty path, which is what ends the loop and the recursion that climb from parent to parent.
template <typename W>
typename W::String ParentPath(const typename W::String& path)
{
    const auto at = LastSeparator(path);
    return at == W::String::npos ? typename W::String() : path.substr(0, at);
}

// Without a separator the whole path is the name; a path that ends in a separator has the empty
// name.
template <typename W>
typename W::String FileName(const typename W::String& path)
{
    const auto at = LastSeparator(path);
    return at == W::String::npos ? path : path.substr(at + 1);
}

// Two paths are equal when neither sorts before the other, so equality follows the same case rule
// as the ordering helpers.
template <typename W>
bool PathEquals(const typename W::String& a, const typename W::String& b)
{
    return !W::Less(a, b) && !W::Less(b, a);
}

// Climbs one parent at a time and compares whole paths: "C:\a\b\c" is in "C:\a" because its
// parents are "C:\a\b" and then "C:\a", while "C:\ab\c" is not. The path itself is not compared,
// so a folder is not in itself and callers test equality separately.
template <typename W>
bool InFolder(const typename W::String& path, const typename W::String& folder)
{
    for (auto parent = ParentPath<W>(path); !parent.empty(); parent = ParentPath<W>(parent))
        if (PathEquals<W>(parent, folder)) return true;
    return false;
}

template <typename W>
bool DirectoryExists(const typename W::String& path)
{
    typename W::FindData data{};
    // Looks the path up as an entry of its parent, which a drive root does not have; the second
    // search covers that case by listing the contents.
    if (ScopedFindHandle(FindFirstMatching<W>(path, data, IsSubfolder)).valid()) return true;
    // Here any entry will do, even a dot entry. An empty path makes the pattern "\*.*", which
    // lists the root; this is how the empty parent of a bare file name can pass as an existing
    // folder.
    return ScopedFindHandle(W::FindFirst(AllEntries<W>(path), data)).valid();
}

template <typename W>
bool FileExists(const typename W::String& path)
{
    typename W::FindData data{};
    return ScopedFindHandle(FindFirstMatching<W>(path, data, IsFileEntry)).valid();
}

template <typename W>
bool IsDirectoryEmpty(const typename W::String& path)
{
    // A missing folder is reported as not empty, so the failed searches below cannot be mistaken
    // for an empty listing.
    if (!DirectoryExists<W>(path)) return false;
    typename W::FindData data{};
    // Each search admits one kind of entry, so both must come back without a match. The dot
    // entries pass neither filter and do not count.
    return !ScopedFindHandle(FindFirstMatching<W>(AllEntries<W>(path), data, IsFileEntry)).valid() &&
           !ScopedFindHandle(FindFirstMatching<W>(AllEntries<W>(path), data, IsSubfolder)).valid();
}

// Climbs until it meets an existing folder, then creates the missing levels on the way back down,
// since the platform call makes only one level. For "C:\a\b\c" with only "C:\a" present it makes
// "C:\a\b" and then "C:\a\b\c". A failure stops the deeper levels but keeps those already made.
template <typename W>
bool CreateDirectoryTree(const typename W::String& folder)
{
    if (DirectoryExists<W>(folder)) return true;
    const auto parent = ParentPath<W>(folder);
    if (!parent.empty() && !CreateDirectoryTree<W>(parent)) return false;
    return W::MakeDirectory(folder);
}

template <typename W>
bool CreateFileWithFolders(const typename W::String& path)
{
    // An existing file is a success and is not opened at all.
    if (FileExists<W>(path)) return true;
    if (!CreateDirectoryTree<W>(ParentPath<W>(path))) return false;
    // Opened for reading and writing, created when missing, never truncated.
    const int fd = open(platform::NativePath(W::Bytes(path)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // Only the file's existence is wanted, so the descriptor is closed at once.
    close(fd);
    return true;
}

template <typename W>
bool DeleteFileIfExists(const typename W::String& path)
{
    // A missing file counts as success; false means that the platform refused to delete an
    // existing one.
    return FileExists<W>(path) ? W::Delete(path) : true;
}

// Declared ahead because EmptyDirectory and DeleteDirectoryTree call each other.
template <typename W>
bool DeleteDirectoryTree(const typename W::String& folder);

// A listed subfolder that is a symbolic link: the walks below remove or move the link itself and
// never descend through it, so nothing outside the tree is touched.
template <typename W>
bool IsLink(const typename W::String& path)
{
    struct stat st {};
    // lstat reports on the link itself, where stat would follow it to its target. When the query
    // fails the answer is false, and the caller handles the path as an ordinary folder.
    return lstat(platform::NativePath(W::Bytes(path)).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

template <typename W>
bool RemoveLink(const typename W::String& path)
{
    // Removes the link's own name and leaves its target alone.
    return unlink(platform::NativePath(W::Bytes(path)).c_str()) == 0;
}

// Deletes the files, then the subfolders, going on after a failure. The results of the single
// deletions are dropped because the final listing decides: whatever could not be removed is still
// there and makes the answer false. A missing folder gives false, unlike in DeleteDirectoryTree.
template <typename W>
bool EmptyDirectory(const typename W::String& folder)
{
    if (!DirectoryExists<W>(folder)) return false;
    ForEachEntry<W>(folder, IsFileEntry, [](const auto& file) { DeleteFileIfExists<W>(file); });
    ForEachEntry<W>(folder, IsSubfolder,
                    [](const auto& sub) { IsLink<W>(sub) ? RemoveLink<W>(sub) : DeleteDirectoryTree<W>(sub); });
    return IsDirectoryEmpty<W>(folder);
}

template <typename W>
bool DeleteDirectoryTree(const typename W::String& folder)
{
    // A folder that is already gone counts as deleted.
    if (!DirectoryExists<W>(folder)) return true;
    // The platform call removes only an empty folder, so the contents must go first.
    if (!EmptyDirectory<W>(folder)) return false;
    return W::RemoveDirectory(folder);
}

template <typename W>
bool CopyFileWithFolders(const typename W::String& source, const typename W::String& destination)
{
    // Tested before any folder is created, so a missing source or a copy onto itself leaves the
    // disk unchanged.
    if (!FileExists<W>(source) || PathEquals<W>(source, destination)) return false;
    if (!CreateDirectoryTree<W>(ParentPath<W>(destination))) return false;
    return W::Copy(source, destination);
}

template <typename W>
bool CopyDirectoryTree(const typename W::String& source, const typename W::String& destination)
{
    if (!DirectoryExists<W>(source)) return false;
    // A destination inside the source would make the walk find its own output and copy it into
    // itself again and again.
    if (PathEquals<W>(source, destination) || InFolder<W>(destination, source)) return false;
    // Runs at each level of the recursion, so empty subfolders are reproduced too. An existing
    // destination is accepted and the trees are merged.
    if (!CreateDirectoryTree<W>(destination)) return false;
    int failures = 0;
    // Keeps only the last name of the source entry: with destination "D:\b", "C:\a\x.txt" maps to
    // "D:\b\x.txt".
    auto target = [&](const typename W::String& from) { return destination + W::Text("\\") + FileName<W>(from); };
    // Each failure adds one and the walk goes on, so a file that already exists at the destination
    // turns the result false without stopping the rest.
    ForEachEntry<W>(source, IsFileEntry, [&](const auto& file) { failures += !CopyFileWithFolders<W>(file, target(file)); });
    ForEachEntry<W>(source, IsSubfolder, [&](const auto& sub) { failures += !CopyDirectoryTree<W>(sub, target(sub)); });
    return failures == 0;
}

// The caller supplies exists because files and folders are tested differently. Both paths must
// have the same parent, so this can change a name but not a location; two bare names both have the
// empty parent and qualify.
template <typename W>
bool RenameWithinFolder(const typename W::String& source, const typename W::String& destination, bool exists)
{
    if (!exists) return false;
    if (!PathEquals<W>(ParentPath<W>(source), ParentPath<W>(destination))) return false;
    return W::Move(source, destination);
}

template <typename W>
bool MoveFileWithFolders(const typename W::String& source, const typename W::String& destination)
{
    if (!FileExists<W>(source)) return false;
    // Equal paths may still differ in letter case, so the rename is tried to apply the new
    // spelling. Its result is ignored, as the file is already in place.
    if (PathEquals<W>(source, destination)) {
        RenameWithinFolder<W>(source, destination, true);
        return true;
    }
    if (!CreateDirectoryTree<W>(ParentPath<W>(destination))) return false;
    return W::Move(source, destination);
}

// Moves the contents entry by entry into a destination that may already exist, then removes the
// emptied source. The results of the single moves are not collected, because an entry that could
// not be moved stays in the source and is noticed at the end.
template <typename W>
bool MoveDirectoryTree(const typename W::String& source, const typename W::String& destination)
{
    if (!DirectoryExists<W>(source)) return false;
    if (PathEquals<W>(source, destination)) {
        RenameWithinFolder<W>(source, destination, true);
        return true;
    }
    // Refuses a destination inside the source, which would have to be moved into itself.
    if (InFolder<W>(destination, source) || !CreateDirectoryTree<W>(destination)) return false;
    auto target = [&](const typename W::String& from) { return destination + W::Text("\\") + FileName<W>(from); };
    ForEachEntry<W>(source, IsFileEntry, [&](const auto& file) { MoveFileWithFolders<W>(file, target(file)); });
    ForEachEntry<W>(source, IsSubfolder, [&](const auto& sub) {
        // A link is moved as one entry; walking through it would move files out of the folder it
        // points to.
        IsLink<W>(sub) ? W::Move(sub, target(sub)) : MoveDirectoryTree<W>(sub, target(sub));
    });
    // The emptiness test must come first: DeleteDirectoryTree clears a folder before removing it,
    // so without the test the entries that could not be moved would be deleted.
    return IsDirectoryEmpty<W>(source) && DeleteDirectoryTree<W>(source);
}

}  // namespace

std::string GetModulePathA(HMODULE module)
{
    char buffer[kPathBuffer] = {};
    const DWORD n = GetModuleFileNameA(module, buffer, kPathBuffer);
    // 0 means failure, and a count that reaches the buffer size means the path was cut. Both give
    // empty text rather than a partial path.
    return n == 0 || n >= kPathBuffer ? std::string() : std::string(buffer, n);
}

std::wstring GetModulePathW(HMODULE module)
{
    wchar_t buffer[kPathBuffer] = {};
    const DWORD n = GetModuleFileNameW(module, buffer, kPathBuffer);
    return n == 0 || n >= kPathBuffer ? std::wstring() : std::wstring(buffer, n);
}

std::string GetModulePathByNameA(const std::string& name)
{
    const HMODULE module = GetModuleHandleA(name.c_str());
    // A null handle must not be passed on, because GetModulePathA would then return the path of
    // the running executable instead of reporting an unknown module.
    return module ? GetModulePathA(module) : std::string();
}

std::wstring GetModulePathByNameW(const std::wstring& name)
{
    const HMODULE module = GetModuleHandleW(name.c_str());
    return module ? GetModulePathW(module) : std::wstring();
}

std::string GetTempFolderA()
{
    char buffer[kPathBuffer] = {};
    const DWORD n = GetTempPathA(kPathBuffer, buffer);
    // When the buffer is too small the call returns the length it needs, which is larger than the
    // buffer, so using n as the text length would read past the end.
    return n == 0 || n >= kPathBuffer ? std::string() : std::string(buffer, n);
}

std::wstring GetTempFolderW()
{
    wchar_t buffer[kPathBuffer] = {};
    const DWORD n = GetTempPathW(kPathBuffer, buffer);
    return n == 0 || n >= kPathBuffer ? std::wstring() : std::wstring(buffer, n);
}

std::string GetCurrentFolderA()
{
    char buffer[kPathBuffer] = {};
    const DWORD n = GetCurrentDirectoryA(kPathBuffer, buffer);
    return n == 0 || n >= kPathBuffer ? std::string() : std::string(buffer, n);
}

std::wstring GetCurrentFolderW()
{
    wchar_t buffer[kPathBuffer] = {};
    const DWORD n = GetCurrentDirectoryW(kPathBuffer, buffer);
    return n == 0 || n >= kPathBuffer ? std::wstring() : std::wstring(buffer, n);
}

bool SetCurrentFolderA(const std::string& path) { return SetCurrentDirectoryA(path.c_str()) != FALSE; }
bool SetCurrentFolderW(const std::wstring& path) { return SetCurrentDirectoryW(path.c_str()) != FALSE; }

std::string RemoveInvalidFileNameCharsA(const std::string& text) { return RemoveInvalidChars<Narrow>(text); }
std::wstring RemoveInvalidFileNameCharsW(const std::wstring& text) { return RemoveInvalidChars<Wide>(text); }
std::string GetParentPathA(const std::string& path) { return ParentPath<Narrow>(path); }
std::wstring GetParentPathW(const std::wstring& path) { return ParentPath<Wide>(path); }
std::string GetFileNameA(const std::string& path) { return FileName<Narrow>(path); }
std::wstring GetFileNameW(const std::wstring& path) { return FileName<Wide>(path); }
bool PathEqualsNoCaseA(const std::string& a, const std::string& b) { return PathEquals<Narrow>(a, b); }
bool PathEqualsNoCaseW(const std::wstring& a, const std::wstring& b) { return PathEquals<Wide>(a, b); }
bool IsInFolderA(const std::string& path, const std::string& folder) { return InFolder<Narrow>(path, folder); }
bool IsInFolderW(const std::wstring& path, const std::wstring& folder) { return InFolder<Wide>(path, folder); }

bool DirectoryExistsA(const std::string& path) { return DirectoryExists<Narrow>(path); }
bool DirectoryExistsW(const std::wstring& path) { return DirectoryExists<Wide>(path); }
bool FileExistsA(const std::string& path) { return FileExists<Narrow>(path); }
bool FileExistsW(const std::wstring& path) { return FileExists<Wide>(path); }
bool IsDirectoryEmptyA(const std::string& path) { return IsDirectoryEmpty<Narrow>(path); }
bool IsDirectoryEmptyW(const std::wstring& path) { return IsDirectoryEmpty<Wide>(path); }

// The pattern goes to the search as given, wildcards included. A valid handle arrives with its
// first match already in d, is stepped by the matching Next function, and must be closed with
// CloseFindHandle.
HANDLE FindFirstSubfolderA(const std::string& p, WIN32_FIND_DATAA& d) { return FindFirstMatching<Narrow>(p, d, IsSubfolder); }
HANDLE FindFirstSubfolderW(const std::wstring& p, WIN32_FIND_DATAW& d) { return FindFirstMatching<Wide>(p, d, IsSubfolder); }
bool FindNextSubfolderA(HANDLE h, WIN32_FIND_DATAA& d) { return FindNextMatching<Narrow>(h, d, IsSubfolder); }
bool FindNextSubfolderW(HANDLE h, WIN32_FIND_DATAW& d) { return FindNextMatching<Wide>(h, d, IsSubfolder); }
HANDLE FindFirstFileOnlyA(const std::string& p, WIN32_FIND_DATAA& d) { return FindFirstMatching<Narrow>(p, d, IsFileEntry); }
HANDLE FindFirstFileOnlyW(const std::wstring& p, WIN32_FIND_DATAW& d) { return FindFirstMatching<Wide>(p, d, IsFileEntry); }
bool FindNextFileOnlyA(HANDLE h, WIN32_FIND_DATAA& d) { return FindNextMatching<Narrow>(h, d, IsFileEntry); }
bool FindNextFileOnlyW(HANDLE h, WIN32_FIND_DATAW& d) { return FindNextMatching<Wide>(h, d, IsFileEntry); }
bool IsDotEntryA(const WIN32_FIND_DATAA& data) { return IsDot(data); }
bool IsDotEntryW(const WIN32_FIND_DATAW& data) { return IsDot(data); }
bool CloseFindHandle(HANDLE find) { return FindClose(find) != FALSE; }

bool CreateDirectoryTreeA(const std::string& folder) { return CreateDirectoryTree<Narrow>(folder); }
bool CreateDirectoryTreeW(const std::wstring& folder) { return CreateDirectoryTree<Wide>(folder); }
bool CreateFileWithFoldersA(const std::string& path) { return CreateFileWithFolders<Narrow>(path); }
bool CreateFileWithFoldersW(const std::wstring& path) { return CreateFileWithFolders<Wide>(path); }
bool DeleteFileIfExistsA(const std::string& path) { return DeleteFileIfExists<Narrow>(path); }
bool DeleteFileIfExistsW(const std::wstring& path) { return DeleteFileIfExists<Wide>(path); }
bool EmptyDirectoryA(const std::string& folder) { return EmptyDirectory<Narrow>(folder); }
bool EmptyDirectoryW(const std::wstring& folder) { return EmptyDirectory<Wide>(folder); }
bool DeleteDirectoryTreeA(const std::string& folder) { return DeleteDirectoryTree<Narrow>(folder); }
bool DeleteDirectoryTreeW(const std::wstring& folder) { return DeleteDirectoryTree<Wide>(folder); }
bool CopyFileWithFoldersA(const std::string& s, const std::string& d) { return CopyFileWithFolders<Narrow>(s, d); }
bool CopyFileWithFoldersW(const std::wstring& s, const std::wstring& d) { return CopyFileWithFolders<Wide>(s, d); }
bool CopyDirectoryTreeA(const std::string& s, const std::string& d) { return CopyDirectoryTree<Narrow>(s, d); }
bool CopyDirectoryTreeW(const std::wstring& s, const std::wstring& d) { return CopyDirectoryTree<Wide>(s, d); }
bool MoveFileWithFoldersA(const std::string& s, const std::string& d) { return MoveFileWithFolders<Narrow>(s, d); }
bool MoveFileWithFoldersW(const std::wstring& s, const std::wstring& d) { return MoveFileWithFolders<Wide>(s, d); }
bool MoveDirectoryTreeA(const std::string& s, const std::string& d) { return MoveDirectoryTree<Narrow>(s, d); }
bool MoveDirectoryTreeW(const std::wstring& s, const std::wstring& d) { return MoveDirectoryTree<Wide>(s, d); }
// The existence test fits the kind of entry: RenameFile refuses a folder and RenameFolder refuses
// a file, although both end in the same move call.
bool RenameFileA(const std::string& s, const std::string& d) { return RenameWithinFolder<Narrow>(s, d, FileExists<Narrow>(s)); }
bool RenameFileW(const std::wstring& s, const std::wstring& d) { return RenameWithinFolder<Wide>(s, d, FileExists<Wide>(s)); }
bool RenameFolderA(const std::string& s, const std::string& d) { return RenameWithinFolder<Narrow>(s, d, DirectoryExists<Narrow>(s)); }
bool RenameFolderW(const std::wstring& s, const std::wstring& d) { return RenameWithinFolder<Wide>(s, d, DirectoryExists<Wide>(s)); }
