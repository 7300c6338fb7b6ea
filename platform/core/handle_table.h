#pragma once
// The process's table of kernel objects behind HANDLE values.

#include "platform/core/win32_types.h"

#include <memory>

namespace platform::detail {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

class HandleTable {
public:
    static HANDLE Insert(std::shared_ptr<KernelObject> object);
    // Null for a handle that is not open.
    static std::shared_ptr<KernelObject> Find(HANDLE handle);
    static bool Close(HANDLE handle);

    template <typename T>
    static std::shared_ptr<T> FindAs(HANDLE handle)
    {
        return std::dynamic_pointer_cast<T>(Find(handle));
    }
};

}  // namespace platform::detail
