/*
 * Checks how a program path is split into drive, folder and file name, how other paths are
 * resolved against that folder, and how a pair of sizes becomes scale factors. The path tests run
 * tables of inputs and literal results, so separators are compared exactly as stored.
 */
#include "CNVRPath.h"
#include "CResolution.h"

#include <gtest/gtest.h>

namespace {

TEST(CNVRPath, SplitsTheModulePath)
{
    struct Case {
        const wchar_t* module;
        const wchar_t* drive;
        const wchar_t* folder;
        const wchar_t* file;
    };
    // The drive is the bare letter, empty for network and POSIX paths, and the folder has no
    // trailing separator. A name without any separator leaves the file name empty too, not just
    // the folder.
    const Case cases[] = {
        {L"C:\\Tools\\Setup.exe", L"C", L"C:\\Tools", L"Setup.exe"},
        {L"\\\\server\\share\\Setup.exe", L"", L"\\\\server\\share", L"Setup.exe"},
        {L"/opt/rivozor/bin/Rivozor", L"", L"/opt/rivozor/bin", L"Rivozor"},
        {L"Setup.exe", L"", L"", L""},
    };
    for (const Case& c : cases) {
        const vudo::CNVRPath path(c.module);
        EXPECT_EQ(path.get_module_path(), c.module);
        EXPECT_EQ(path.get_drive(), c.drive) << c.module;
        EXPECT_EQ(path.get_folder(), c.folder) << c.module;
        EXPECT_EQ(path.get_file_name(), c.file) << c.module;
    }
}

TEST(CNVRPath, ResolvesRelativePathsUnderTheProgramFolder)
{
    const vudo::CNVRPath windows(L"C:\\Tools\\Setup.exe");
    const vudo::CNVRPath posix(L"/opt/rivozor/bin/Rivozor");
    struct Case {
        const vudo::CNVRPath& base;
        const wchar_t* path;
        const wchar_t* resolved;
    };
    // A path with a drive, a double backslash or, on the POSIX base, a leading slash comes back
    // unchanged. The rest is appended after a backslash without tidying, so "\x" gives two
    // separators in a row. "ab:c" counts as relative because its colon is not the second
    // character.
    const Case cases[] = {
        {windows, L"D:\\x", L"D:\\x"},
        {windows, L"\\\\host\\share\\x", L"\\\\host\\share\\x"},
        {windows, L"x", L"C:\\Tools\\x"},
        {windows, L"", L"C:\\Tools\\"},
        {windows, L"ab:c", L"C:\\Tools\\ab:c"},
        {windows, L"\\x", L"C:\\Tools\\\\x"},
        {posix, L"RivozorCfg\\LangID.ini", L"/opt/rivozor/bin\\RivozorCfg\\LangID.ini"},
        {posix, L"/etc/x", L"/etc/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.base.resolve(c.path), c.resolved) << c.path;
}

TEST(CNVRPath, TheProcessPathNamesThisTestProgram)
{
    const vudo::INVRPath& path = vudo::get_path();
    EXPECT_EQ(path.get_file_name(), L"vudo_tests");
    EXPECT_EQ(path.get_folder() + L"/" + path.get_file_name(), path.get_module_path());
}

TEST(CResolution, ScalesOnlyWithBothSizes)
{
    vudo::CResolution resolution;
    EXPECT_EQ(resolution.get_x_scale(), 1.0);
    EXPECT_FALSE(resolution.set_actual_size(1600, 900));
    EXPECT_FALSE(resolution.set_design_size(0, 600));
    EXPECT_TRUE(resolution.set_design_size(800, 600));
    EXPECT_EQ(resolution.get_x_scale(), 1.0);
    EXPECT_EQ(resolution.get_y_scale(), 1.0);
    // The first accepted design size stays: the scales below are 1600 / 800 = 2.0 and 900 / 600 =
    // 1.5, where 400 x 300 would have given 4.0 and 3.0. A refused size with a zero in it does not
    // block a later valid one.
    EXPECT_FALSE(resolution.set_design_size(400, 300));
    EXPECT_FALSE(resolution.set_actual_size(1600, 0));
    EXPECT_TRUE(resolution.set_actual_size(1600, 900));
    EXPECT_EQ(resolution.get_x_scale(), 2.0);
    EXPECT_EQ(resolution.get_y_scale(), 1.5);
}

} // namespace
