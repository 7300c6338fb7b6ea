/*
 * Maps handle values to shared objects under one mutex; closing a handle drops only the table's
 * reference, so earlier Find results stay valid.
 */
#include "platform/core/handle_table.h"

#include "platform/core/handles.h"
#include "platform/core/last_error.h"

#include <map>
#include <mutex>

namespace platform::detail {

namespace {

std::mutex g_mutex;
// Starts above zero, so the first handles are 0x1000 and 0x1004, never null.
uintptr_t g_next = 0x1000;

std::map<HANDLE, std::shared_ptr<KernelObject>>& Table()
{
    // Never deleted, so handles can still be closed during static destruction.
    static auto* table = new std::map<HANDLE, std::shared_ptr<KernelObject>>;
    return *table;
}

}  // namespace

HANDLE HandleTable::Insert(std::shared_ptr<KernelObject> object)
{
    std::lock_guard lock(g_mutex);
    auto handle = reinterpret_cast<HANDLE>(g_next);
    g_next += 4;
    Table().emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<KernelObject> HandleTable::Find(HANDLE handle)
{
    std::lock_guard lock(g_mutex);
    const auto it = Table().find(handle);
    return it == Table().end() ? nullptr : it->second;
}

bool HandleTable::Close(HANDLE handle)
{
    // Declared before the lock and so destroyed after it; an object's destructor may itself close
    // handles.
    std::shared_ptr<KernelObject> object;  // released outside the lock
    std::lock_guard lock(g_mutex);
    const auto it = Table().find(handle);
    if (it == Table().end())
        return false;
    object = std::move(it->second);
    Table().erase(it);
    return true;
}

}  // namespace platform::detail

BOOL CloseHandle(HANDLE handle)
{
    if (platform::detail::HandleTable::Close(handle))
        return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
