/*
 * Reads version records through the wide and narrow helpers and checks that both forms agree. The
 * test executable itself is the file with a known record; a plain file, a missing one and an empty
 * path show that a failed lookup gives empty texts and a zeroed fixed record.
 */
#include "VersionInfo.h"

#include "CodePages.h"

#include "FileSystem.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionInfo, OwnExecutableCarriesTheCompiledInRecord)
{
    const std::wstring exe = ToWString(GetModulePathA(nullptr));
    EXPECT_EQ(GetVerInfoProductNameW(exe), L"Rivozor");
    EXPECT_FALSE(GetVerInfoFileVersionW(exe).empty());
    EXPECT_NE(GetVerInfoLegalCopyrightW(exe).find(L"Rivozor"), std::wstring::npos);
    EXPECT_EQ(GetVerInfoTranslationW(exe), L"040904b0");
    EXPECT_EQ(GetVerInfoCommentsW(exe), L"");  // present but empty

    const std::string narrow = GetModulePathA(nullptr);
    EXPECT_EQ(GetVerInfoFileVersionA(narrow), ToString(GetVerInfoFileVersionW(exe)));
    EXPECT_EQ(GetVerInfoTranslationA(narrow), "040904b0");
    const VS_FIXEDFILEINFO fixed = GetFixedFileInfoA(narrow);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_NE(fixed.dwFileVersionMS | fixed.dwFileVersionLS, 0u);
    EXPECT_EQ(GetVerInfoFieldA(narrow, "NoSuchField"), "");

    // The file version text and the fixed record tell the same version.
    const std::string expected = std::to_string(fixed.dwFileVersionMS >> 16) + "." +
                                 std::to_string(fixed.dwFileVersionMS & 0xFFFF) + "." +
                                 std::to_string(fixed.dwFileVersionLS >> 16) + "." +
                                 std::to_string(fixed.dwFileVersionLS & 0xFFFF);
    // Each DWORD packs two 16-bit parts, the high word first: 0x00010002 reads as "1.2".
    EXPECT_EQ(GetVerInfoFileVersionA(narrow), expected);
}

TEST(VersionInfo, OtherFilesHaveNone)
{
    TempTree t;
    t.file("other");
    for (const std::string& path : {t.path("other"), t.path("missing"), std::string()}) {
        EXPECT_EQ(LoadVerInfoA(path), nullptr);
        EXPECT_EQ(GetVerInfoProductNameA(path), "");
        EXPECT_EQ(GetVerInfoTranslationA(path), "");
        const VS_FIXEDFILEINFO fixed = GetFixedFileInfoA(path);
        EXPECT_EQ(fixed.dwSignature, 0u);
        EXPECT_EQ(fixed.dwFileVersionMS, 0u);
        EXPECT_EQ(GetVerInfoFileVersionW(ToWString(path)), L"");
    }
}

TEST(VersionInfo, TranslationText)
{
    const uint16_t value[2] = {0x0409, 0x04B0};
    // The second argument counts bytes. Four cover one pair, printed as two lower-case groups of
    // four hex digits; three are too few and give an empty text, and a larger count still yields a
    // single pair.
    EXPECT_EQ(FormatTranslationA(value, 4), "040904b0");
    EXPECT_EQ(FormatTranslationW(value, 8), L"040904b0");
    EXPECT_EQ(FormatTranslationA(value, 3), "");
    EXPECT_EQ(FormatTranslationA(nullptr, 4), "");
}

}  // namespace
