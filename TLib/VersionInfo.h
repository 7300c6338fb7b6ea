#pragma once

// Version information of an executable file. Linux executables carry no version resource, so the
// program compiles its own record in (ProgramVersion): the getters answer from it for the running
// executable, and for any other file behave as for a file without version information (empty
// texts, a record of zeros). Every function comes as a narrow (ANSI path and results) and a wide twin.

#include "VersionBlock.h"

#include <cstdint>
#include <memory>
#include <string>

// The version block of the file, or null when it has none.
std::unique_ptr<VersionBlock> LoadVerInfoA(const std::string& path);
std::unique_ptr<VersionBlock> LoadVerInfoW(const std::wstring& path);

// The translation value (language, code page) as eight lower-case hex digits; empty when the pointer
// is null or the value is shorter than 4 bytes.
std::string FormatTranslationA(const void* value, uint32_t length);
std::wstring FormatTranslationW(const void* value, uint32_t length);

// One named text of the string table under the file's first translation; empty on any failure.
std::string GetVerInfoFieldA(const std::string& path, const std::string& field);
std::wstring GetVerInfoFieldW(const std::wstring& path, const std::wstring& field);
// The fixed record; all zeros on any failure.
VS_FIXEDFILEINFO GetFixedFileInfoA(const std::string& path);
VS_FIXEDFILEINFO GetFixedFileInfoW(const std::wstring& path);
std::string GetVerInfoTranslationA(const std::string& path);
std::wstring GetVerInfoTranslationW(const std::wstring& path);

// The named fields ("Comments", "CompanyName", ...): GetVerInfoFieldA/W with that name.
std::string GetVerInfoCommentsA(const std::string& path);
std::wstring GetVerInfoCommentsW(const std::wstring& path);
std::string GetVerInfoCompanyNameA(const std::string& path);
std::wstring GetVerInfoCompanyNameW(const std::wstring& path);
std::string GetVerInfoFileDescriptionA(const std::string& path);
std::wstring GetVerInfoFileDescriptionW(const std::wstring& path);
std::string GetVerInfoFileVersionA(const std::string& path);
std::wstring GetVerInfoFileVersionW(const std::wstring& path);
std::string GetVerInfoInternalNameA(const std::string& path);
std::wstring GetVerInfoInternalNameW(const std::wstring& path);
std::string GetVerInfoLegalCopyrightA(const std::string& path);
std::wstring GetVerInfoLegalCopyrightW(const std::wstring& path);
std::string GetVerInfoLegalTrademarksA(const std::string& path);
std::wstring GetVerInfoLegalTrademarksW(const std::wstring& path);
std::string GetVerInfoOriginalFilenameA(const std::string& path);
std::wstring GetVerInfoOriginalFilenameW(const std::wstring& path);
std::string GetVerInfoPrivateBuildA(const std::string& path);
std::wstring GetVerInfoPrivateBuildW(const std::wstring& path);
std::string GetVerInfoProductNameA(const std::string& path);
std::wstring GetVerInfoProductNameW(const std::wstring& path);
std::string GetVerInfoProductVersionA(const std::string& path);
std::wstring GetVerInfoProductVersionW(const std::wstring& path);
std::string GetVerInfoSpecialBuildA(const std::string& path);
std::wstring GetVerInfoSpecialBuildW(const std::wstring& path);
