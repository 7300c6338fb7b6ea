/*
 * Answers questions about paths and creates, deletes and opens files and folders, with one set of
 * templates serving both narrow and wide strings. The exported functions at the end are thin calls
 * that fix the string type. Text steps work on the path as the caller wrote it, and Native turns
 * it into the file system's form just before a system call. Creating walks upward through
 * ParentFolder until it meets an existing folder, then makes the missing levels on the way back;
 * deleting walks downward and removes a folder after its contents. No state is kept between calls.
 */
#include "AppPaths.h"

#include "FileSystem.h"
#include "VersionInfo.h"

#include "platform/files/files.h"
#include "platform/files/path_bytes.h"
#include "platform/files/spawn.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>



namespace {

// The limit is compared with the path's own length in characters, before Native converts it, so a
// wide path with non-ASCII characters is not charged for its extra bytes.
constexpr std::size_t kPathLimit = MAX_PATH;  // paths of this length or more are refused

// The file system's form of a path the program wrote.
std::string Native(const std::string& path) { return platform::NativePath(path); }
// Wide text becomes path bytes first, so both forms end in the same NativePath call.
std::string Native(const std::wstring& path) { return platform::NativePath(platform::PathBytes(path)); }

// A name from a listing in the path's form.
std::string FromNative(const std::string& name, const std::string&) { return name; }
// The unnamed second argument only selects the overload by string type; its value is not read.
std::wstring FromNative(const std::string& name, const std::wstring&) { return platform::PathText(name); }

template <typename String>
bool IsSeparator(typename String::value_type c)
{
    return c == '\\' || c == '/';
}

template <typename String>
String StripChars(const String& text)
{
    String result;
    for (auto c : text) {
        switch (c) {
        case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|': break;
        default: result += c;
        }
    }
    return result;
}

// One separator goes, not a run of them: "a//" becomes "a/", and "/" becomes the empty text, which
// FolderExists has to turn back into the root.
template <typename String>
String RemoveTrailing(const String& text)
{
    return !text.empty() && IsSeparator<String>(text.back()) ? text.substr(0, text.size() - 1) : text;
}

// "/a/b/" gives "/a". Both "/a" and a bare "a" give the empty text, so an empty result means that
// no folder is named above this one, be it the root or the current folder.
template <typename String>
String ParentFolder(const String& path)
{
    const String trimmed = RemoveTrailing(path);
    // The closing 0 ends the list: find_last_of takes the array as a null-terminated string.
    const typename String::value_type separators[] = {'\\', '/', 0};
    const auto at = trimmed.find_last_of(separators);
    return at == String::npos ? String() : trimmed.substr(0, at);
}

template <typename String>
bool FolderExists(const String& path)
{
    // Asked of the file system directly rather than by entering the folder, so the process's
    // current folder never changes under other threads.
    if (path.empty()) return false;
    std::string native = Native(RemoveTrailing(path));
    if (native.empty()) native.push_back('/');  // the root, written as a lone separator
    struct stat st {};
    // Search permission is part of the answer: a folder the process may not enter counts as
    // absent. stat follows links, so a link to a folder counts as a folder.
    return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(native.c_str(), X_OK) == 0;
}

template <typename String>
bool CanReadFile(const String& path)
{
    // Without O_NONBLOCK a named pipe would hold the open until a writer came.
    const int fd = open(Native(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Opening a folder read-only succeeds on POSIX systems, so the type has to be checked as well.
    // Asking the open descriptor, not the path, ties the answer to the very file that was opened.
    const bool file = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    close(fd);
    return file;
}

// For "/a/b/c" with only "/a" present, the call recurses to "/a/b", finds "/a" there, makes "/a/b"
// and then "/a/b/c". Each parent is shorter than its path, so the recursion ends. Levels already
// made stay in place when a later one fails.
template <typename String>
bool MakeFolderTree(const String& path)
{
    if (FolderExists(path)) return true;
    if (path.empty() || path.size() >= kPathLimit) return false;
    const String parent = ParentFolder(path);
    // An empty parent means there is nothing above to make, so "/a" or "a" goes straight to mkdir.
    if (!parent.empty() && !MakeFolderTree(parent)) return false;
    // The process's umask narrows the 0777.
    return mkdir(Native(RemoveTrailing(path)).c_str(), 0777) == 0;
}

template <typename String>
bool RemoveFile(const String& path)
{
    return CanReadFile(path) ? unlink(Native(path).c_str()) == 0 : true;
}

// Depth first: rmdir takes only an empty folder, so the contents must go before it. The listing
// stays open during the recursion, which costs one descriptor per level of depth.
template <typename String>
bool RemoveFolderTree(const String& path)
{
    if (!FolderExists(path)) return true;
    const String folder = RemoveTrailing(path);
    const std::string native = Native(folder);
    if (DIR* listing = opendir(native.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            // Following these two would lead back into the same folder or up into its parent.
            if (name == "." || name == "..") continue;
            String child = folder;
            child += '/';
            child += FromNative(name, child);
            struct stat st {};
            // lstat describes a link itself, where stat would describe its target. A link to a
            // folder therefore never reaches the recursion below, and unlink takes away just the
            // link. The path uses the name exactly as listed, without converting it to the
            // caller's string type and back.
            if (lstat((native + "/" + name).c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode))
                RemoveFolderTree(child);
            else if (S_ISLNK(st.st_mode))
                unlink((native + "/" + name).c_str());
            else
                RemoveFile(child);
        }
        closedir(listing);
    }
    // Results for single entries are not collected. Whatever could not be deleted keeps the folder
    // non-empty, so rmdir fails and its result speaks for the whole tree.
    return rmdir(native.c_str()) == 0;
}

template <typename String>
bool MakeFileWithFolders(const String& path)
{
    if (CanReadFile(path)) return true;
    if (path.empty() || path.size() >= kPathLimit) return false;
    if (!MakeFolderTree(ParentFolder(path))) return false;
    // There is no O_TRUNC, so a file that another process creates after the check above keeps its
    // content.
    const int fd = open(Native(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Starts the desktop's opener with the folder as its one argument.
bool StartFileManager(const std::string& folder) { return platform::SpawnDetached({"xdg-open", folder}); }

template <typename String>
bool OpenFolderInExplorer(const String& path)
{
    // The order matters: the file manager is not started when the folder neither exists nor can be
    // made.
    return MakeFolderTree(path) && StartFileManager(Native(RemoveTrailing(path)));
}

// Expects a bare file name: given "a.b/c" it would return "b/c", which is why the exported callers
// cut the path down first. "x.tar.gz" gives "gz", ".profile" gives "profile", and "name." gives
// the empty text.
template <typename String>
String FileExtension(const String& name)
{
    const auto dot = name.rfind('.');
    return dot == String::npos ? String() : name.substr(dot + 1);
}

// Being plain functions, these two also accept a value that merely converts to the string type,
// which the template's type deduction would not.
std::string WithoutTrailing(std::string text) { return RemoveTrailing(text); }
std::wstring WithoutTrailing(std::wstring text) { return RemoveTrailing(text); }

}  // namespace

std::string StripFileNameCharsA(const std::string& text) { return StripChars(text); }
std::wstring StripFileNameCharsW(const std::wstring& text) { return StripChars(text); }
std::string RemoveTrailingBackslashA(const std::string& text) { return RemoveTrailing(text); }
std::wstring RemoveTrailingBackslashW(const std::wstring& text) { return RemoveTrailing(text); }
std::string GetParentFolderA(const std::string& path) { return ParentFolder(path); }
std::wstring GetParentFolderW(const std::wstring& path) { return ParentFolder(path); }
bool FolderExistsA(const std::string& path) { return FolderExists(path); }
bool FolderExistsW(const std::wstring& path) { return FolderExists(path); }
bool CanReadFileA(const std::string& path) { return CanReadFile(path); }
bool CanReadFileW(const std::wstring& path) { return CanReadFile(path); }

std::string GetModuleFilePathA(HMODULE module) { return GetModulePathA(module); }
std::wstring GetModuleFilePathW(HMODULE module) { return GetModulePathW(module); }
std::string GetExePathA() { return GetModuleFilePathA(nullptr); }
std::wstring GetExePathW() { return GetModuleFilePathW(nullptr); }
std::string GetAppFolderA() { return GetParentFolderA(GetExePathA()); }
std::wstring GetAppFolderW() { return GetParentFolderW(GetExePathW()); }
std::string GetTempDirA() { return WithoutTrailing(GetTempFolderA()); }
std::wstring GetTempDirW() { return WithoutTrailing(GetTempFolderW()); }

// An empty module path ends here with an empty text, without a version lookup.
std::string GetModuleVerFieldA(HMODULE module, const std::string& field)
{
    const std::string path = GetModuleFilePathA(module);
    return path.empty() ? std::string() : GetVerInfoFieldA(path, field);
}

std::wstring GetModuleVerFieldW(HMODULE module, const std::wstring& field)
{
    const std::wstring path = GetModuleFilePathW(module);
    return path.empty() ? std::wstring() : GetVerInfoFieldW(path, field);
}

std::string GetModuleFileVersionA(HMODULE module) { return GetModuleVerFieldA(module, "FileVersion"); }
std::wstring GetModuleFileVersionW(HMODULE module) { return GetModuleVerFieldW(module, L"FileVersion"); }
std::string GetModuleLegalCopyrightA(HMODULE module) { return GetModuleVerFieldA(module, "LegalCopyright"); }
std::wstring GetModuleLegalCopyrightW(HMODULE module) { return GetModuleVerFieldW(module, L"LegalCopyright"); }
std::string GetModuleProductNameA(HMODULE module) { return GetModuleVerFieldA(module, "ProductName"); }
std::wstring GetModuleProductNameW(HMODULE module) { return GetModuleVerFieldW(module, L"ProductName"); }

bool MakeFolderTreeA(const std::string& path) { return MakeFolderTree(path); }
bool MakeFolderTreeW(const std::wstring& path) { return MakeFolderTree(path); }
bool RemoveFolderTreeA(const std::string& path) { return RemoveFolderTree(path); }
bool RemoveFolderTreeW(const std::wstring& path) { return RemoveFolderTree(path); }
bool MakeFileWithFoldersA(const std::string& path) { return MakeFileWithFolders(path); }
bool MakeFileWithFoldersW(const std::wstring& path) { return MakeFileWithFolders(path); }
bool RemoveFileA(const std::string& path) { return RemoveFile(path); }
bool RemoveFileW(const std::wstring& path) { return RemoveFile(path); }
bool OpenFolderInExplorerA(const std::string& path) { return OpenFolderInExplorer(path); }
bool OpenFolderInExplorerW(const std::wstring& path) { return OpenFolderInExplorer(path); }
std::string GetFileExtensionA(const std::string& path) { return FileExtension(GetFileNameA(path)); }
std::wstring GetFileExtensionW(const std::wstring& path) { return FileExtension(GetFileNameW(path)); }
