#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The exception of a failed assertion; its one datum is the report that AssertFail builds.
class assert_error : public std::runtime_error
{
public:
    explicit assert_error(const std::string& report);
    assert_error(const assert_error&) = default;
    assert_error& operator=(const assert_error&) = default;
    ~assert_error() override;
};

// Builds the report (program path, file, line, expression, each on its own line) and throws it as
// an assert_error. Null texts read as empty.
[[noreturn]] void AssertFail(const char* expression, const char* file, uint32_t line);

// The always-on invariant check of the window code.
#define TLIB_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : AssertFail(#condition, __FILE__, static_cast<uint32_t>(__LINE__)))
