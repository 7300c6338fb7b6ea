/*
 * Composes the text of a failed assertion and throws it, so the report reaches a handler through
 * what().
 */
#include "assert_error.h"

#include "FileSystem.h"
#include "NumberText.h"

assert_error::assert_error(const std::string& report) : std::runtime_error(report) {}

assert_error::~assert_error() = default;

void AssertFail(const char* expression, const char* file, uint32_t line)
{
    std::string report = "Assertion failed!\n\n";
    report += "Program: " + GetModulePathA(nullptr) + "\n";
    // A null pointer must not reach std::string's constructor.
    report += "File: " + std::string(file ? file : "") + "\n";
    report += "Line: " + NumberToString(line, '0', 1, 10, 0) + "\n\n";
    report += "Expression: " + std::string(expression ? expression : "") + "\n\n";
    throw assert_error(report);
}
