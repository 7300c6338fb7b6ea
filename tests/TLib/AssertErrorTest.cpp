/*
 * Pins the exact text of assertion reports and the way they are thrown. ReportOf turns the
 * exception from AssertFail into a string for comparison, while the last test goes through the
 * TLIB_ASSERT macro. Expected texts take the program path from GetModulePathA, since it differs
 * from machine to machine.
 */
#include "assert_error.h"

#include "FileSystem.h"

#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::string ReportOf(const char* expression, const char* file, uint32_t line)
{
    try {
        AssertFail(expression, file, line);
    } catch (const assert_error& e) {
        return e.what();
    }
    // Reached only if AssertFail comes back without throwing; the test is marked as failed and
    // gets an empty report.
    ADD_FAILURE() << "AssertFail returned";
    return {};
}

TEST(AssertError, ReportText)
{
    const std::string program = GetModulePathA(nullptr);
    ASSERT_FALSE(program.empty());
    const std::string report = ReportOf("ulIndex < m_doModalList.size()", "DialogPopup", 179);
    EXPECT_EQ(report, "Assertion failed!\n\nProgram: " + program +
                          "\nFile: DialogPopup\nLine: 179\n\nExpression: ulIndex < m_doModalList.size()\n\n");
    // Two line ends after the title, one each after program and file, two each after line and
    // expression: eight.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 8);
    EXPECT_EQ(report.find('\r'), std::string::npos);
}

TEST(AssertError, EdgeArguments)
{
    const std::string program = GetModulePathA(nullptr);
    // Null texts print as empty, and the largest line number must print unsigned, not as -1.
    const struct { const char* expression; const char* file; uint32_t line; std::string tail; } cases[] = {
        {nullptr, nullptr, 0, "\nFile: \nLine: 0\n\nExpression: \n\n"},
        {"x", "f", 4294967295u, "\nFile: f\nLine: 4294967295\n\nExpression: x\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportOf(c.expression, c.file, c.line), "Assertion failed!\n\nProgram: " + program + c.tail);
}

TEST(AssertError, UnreadableProgramPathLeavesTheLineEmpty)
{
    platform::SetProgramFolder("/" + std::string(300, 'p'));
    // Taken while the overlong folder is in force; the setting is put back before the comparison.
    const std::string report = ReportOf("x", "f", 1);
    platform::SetProgramFolder("");
    EXPECT_EQ(report, "Assertion failed!\n\nProgram: \nFile: f\nLine: 1\n\nExpression: x\n\n");
}

TEST(AssertError, CopiesKeepTheReportAndCheckMacroThrows)
{
    try {
        const int count = 0;
        TLIB_ASSERT(count > 1);
        FAIL() << "no throw";
    } catch (const assert_error& e) {
        const assert_error copy = e;
        EXPECT_STREQ(copy.what(), e.what());
        const std::string report = copy.what();
        // The macro reports the condition as written, with the name count and not its value.
        EXPECT_NE(report.find("\nExpression: count > 1\n\n"), std::string::npos) << report;
        EXPECT_NE(report.find("AssertErrorTest.cpp"), std::string::npos) << report;
        const std::runtime_error& base = copy;
        EXPECT_STREQ(base.what(), e.what());
    }
    EXPECT_NO_THROW(TLIB_ASSERT(1 + 1 == 2));
}

}  // namespace
