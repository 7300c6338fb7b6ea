#pragma once

#include "platform/core/win32_types.h"

// Owns one find handle and closes it when it goes out of scope.
class ScopedFindHandle
{
public:
    explicit ScopedFindHandle(HANDLE handle = INVALID_HANDLE_VALUE);
    ~ScopedFindHandle();
    ScopedFindHandle(const ScopedFindHandle&) = delete;
    ScopedFindHandle& operator=(const ScopedFindHandle&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes the handle if it is valid and marks it invalid.
    void close();
    // Hands the handle over to the caller, who closes it; this object holds none afterwards.
    HANDLE release();

private:
    HANDLE handle_;
};
