/*
 * Builds critical sections on a heap-allocated recursive mutex, so the owning thread may enter
 * again and must leave as often. InitializeCriticalSection must come first, and no thread may hold
 * the section when it is deleted.
 */
#include "platform/threads/threads.h"

#include <mutex>

namespace {

std::recursive_mutex& Of(LPCRITICAL_SECTION section)
{
    return *static_cast<std::recursive_mutex*>(section->lock);
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    section->lock = new std::recursive_mutex;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section)
{
    delete &Of(section);
    section->lock = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    Of(section).lock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section)
{
    return Of(section).try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    Of(section).unlock();
}
