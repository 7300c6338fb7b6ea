/*
 * Abstract access to one group by which callers read its ids, type, number and name, and can
 * change only the name.
 */
#pragma once

#include <cstdint>
#include <string>

namespace ServerMan {

// One camera group of a server.
class IGroupItem {
public:
    virtual ~IGroupItem() = default;
    virtual std::uint32_t GetId() const = 0;
    virtual std::uint32_t GetRemoteId() const = 0;
    virtual std::uint32_t GetType() const = 0;
    virtual std::uint32_t GetNumber() const = 0;
    virtual const std::wstring& GetName() const = 0;
    virtual void SetName(const wchar_t* name) = 0;
};

} // namespace ServerMan
