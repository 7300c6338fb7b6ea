/*
 * Answers version questions about a path by loading a block for it, querying the block and copying
 * the result out. The getters are thin entries to templates that take a width policy, Narrow or
 * Wide, which supplies the string type, the loader and the query. A field lookup needs two queries
 * in order, since the translation text read first is part of the path of the second. A getter
 * loads its own block and frees it on return, so nothing is shared between calls.
 */
#include "VersionInfo.h"

#include "CodePages.h"
#include "FileSystem.h"
#include "ProgramVersion.h"

#include "platform/files/path_bytes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path Normalised(std::string path)
{
    // On Linux a backslash is an ordinary file name character, so it has to become a separator
    // before the path is parsed: "bin\x\..\app" turns into "bin/app".
    std::replace(path.begin(), path.end(), '\\', '/');
    return std::filesystem::path(path).lexically_normal();
}

// Only the running executable carries version information: the record compiled into it.
bool IsRunningExecutable(const std::string& path)
{
    const std::string exe = GetModulePathA(nullptr);
    if (path.empty() || exe.empty()) return false;
    const auto a = Normalised(path), b = Normalised(exe);
    // Equal text settles it without touching the disk; otherwise equivalent() also matches a link
    // or a relative path to the same file, and with `ec` a file that cannot be reached gives false
    // instead of an exception.
    if (a == b) return true;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

// The narrow and the wide form share every step; these give each step in both widths.
struct Narrow
{
    using String = std::string;
    static String Ascii(const char* text) { return text; }
    static bool Query(const VersionBlock& b, const String& s, const void*& v, uint32_t& n) { return b.QueryA(s, v, n); }
    static std::unique_ptr<VersionBlock> Load(const String& path) { return LoadVerInfoA(path); }
    static String Translation(const void* v, uint32_t n) { return FormatTranslationA(v, n); }
    static String Text(const void* v) { return static_cast<const char*>(v); }
};

struct Wide
{
    using String = std::wstring;
    static String Ascii(const char* text) { return ToWString(text); }
    static bool Query(const VersionBlock& b, const String& s, const void*& v, uint32_t& n) { return b.QueryW(s, v, n); }
    static std::unique_ptr<VersionBlock> Load(const String& path) { return LoadVerInfoW(path); }
    static String Translation(const void* v, uint32_t n) { return FormatTranslationW(v, n); }
    static String Text(const void* v) { return static_cast<const wchar_t*>(v); }
};

template <typename W>
typename W::String TranslationOf(const VersionBlock& block)
{
    const void* value = nullptr;
    uint32_t length = 0;
    if (!W::Query(block, W::Ascii("\\VarFileInfo\\Translation"), value, length)) return {};
    return W::Translation(value, length);
}

template <typename W>
typename W::String Field(const typename W::String& path, const typename W::String& name)
{
    const auto block = W::Load(path);
    if (!block) return {};
    const auto translation = TranslationOf<W>(*block);
    if (translation.empty()) return {};
    const void* value = nullptr;
    uint32_t length = 0;
    // With translation "040904b0" and name "FileVersion" this is
    // "\StringFileInfo\040904b0\FileVersion".
    const auto subBlock = W::Ascii("\\StringFileInfo\\") + translation + W::Ascii("\\") + name;
    if (!W::Query(*block, subBlock, value, length) || !value || length == 0) return {};
    // The text is copied up to its null here, while `block` still owns the memory behind `value`.
    return W::Text(value);
}

template <typename W>
VS_FIXEDFILEINFO Fixed(const typename W::String& path)
{
    // Zeroed first, because each failure below simply falls through to the return.
    VS_FIXEDFILEINFO info{};
    const auto block = W::Load(path);
    const void* value = nullptr;
    uint32_t length = 0;
    if (block && W::Query(*block, W::Ascii("\\"), value, length) && value && length >= sizeof info)
        std::memcpy(&info, value, sizeof info);
    return info;
}

template <typename W>
typename W::String Translation(const typename W::String& path)
{
    const auto block = W::Load(path);
    return block ? TranslationOf<W>(*block) : typename W::String();
}

std::string TranslationText(const void* value, uint32_t length)
{
    if (!value || length < 4) return {};
    uint16_t words[2];
    // Copied rather than cast, since `value` may come from any caller and need not be aligned for
    // 16-bit access.
    std::memcpy(words, value, sizeof words);
    char text[16];
    std::snprintf(text, sizeof text, "%04x%04x", words[0], words[1]);
    return text;
}

}  // namespace

std::unique_ptr<VersionBlock> LoadVerInfoA(const std::string& path)
{
    return IsRunningExecutable(path) ? MakeProgramVersionBlock() : nullptr;
}

std::unique_ptr<VersionBlock> LoadVerInfoW(const std::wstring& path)
{
    // The wide loader only converts the path, so both widths share one decision about which file
    // has a block.
    return LoadVerInfoA(platform::PathBytes(path));
}

std::string FormatTranslationA(const void* value, uint32_t length) { return TranslationText(value, length); }
std::wstring FormatTranslationW(const void* value, uint32_t length) { return ToWString(TranslationText(value, length)); }

std::string GetVerInfoFieldA(const std::string& path, const std::string& field) { return Field<Narrow>(path, field); }
std::wstring GetVerInfoFieldW(const std::wstring& path, const std::wstring& field) { return Field<Wide>(path, field); }
VS_FIXEDFILEINFO GetFixedFileInfoA(const std::string& path) { return Fixed<Narrow>(path); }
VS_FIXEDFILEINFO GetFixedFileInfoW(const std::wstring& path) { return Fixed<Wide>(path); }
std::string GetVerInfoTranslationA(const std::string& path) { return Translation<Narrow>(path); }
std::wstring GetVerInfoTranslationW(const std::wstring& path) { return Translation<Wide>(path); }

// `name` is both pasted into the function names and turned into the field text: Comments yields
// GetVerInfoCommentsA with "Comments" and GetVerInfoCommentsW with L"Comments".
#define TLIB_VERSION_FIELD_GETTERS(name)                                                                 \
    std::string GetVerInfo##name##A(const std::string& path) { return GetVerInfoFieldA(path, #name); }   \
    std::wstring GetVerInfo##name##W(const std::wstring& path) { return GetVerInfoFieldW(path, L## #name); }
TLIB_VERSION_FIELD_GETTERS(Comments)
TLIB_VERSION_FIELD_GETTERS(CompanyName)
TLIB_VERSION_FIELD_GETTERS(FileDescription)
TLIB_VERSION_FIELD_GETTERS(FileVersion)
TLIB_VERSION_FIELD_GETTERS(InternalName)
TLIB_VERSION_FIELD_GETTERS(LegalCopyright)
TLIB_VERSION_FIELD_GETTERS(LegalTrademarks)
TLIB_VERSION_FIELD_GETTERS(OriginalFilename)
TLIB_VERSION_FIELD_GETTERS(PrivateBuild)
TLIB_VERSION_FIELD_GETTERS(ProductName)
TLIB_VERSION_FIELD_GETTERS(ProductVersion)
TLIB_VERSION_FIELD_GETTERS(SpecialBuild)
#undef TLIB_VERSION_FIELD_GETTERS
