/*
 * Closes a find handle at most once, unless release has handed it over.
 */
#include "ScopedFindHandle.h"

#include "platform/files/files.h"

ScopedFindHandle::ScopedFindHandle(HANDLE handle) : handle_(handle) {}

ScopedFindHandle::~ScopedFindHandle()
{
    close();
}

void ScopedFindHandle::close()
{
    if (valid()) FindClose(handle_);
    // Makes a second close, such as the destructor's, do nothing.
    handle_ = INVALID_HANDLE_VALUE;
}

HANDLE ScopedFindHandle::release()
{
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
}
