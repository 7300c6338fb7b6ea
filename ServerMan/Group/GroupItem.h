#pragma once

#include "Group/IGroupItem.h"

#include <cstdint>
#include <string>

namespace ServerMan {

class IServerManInstImpSink;

// A camera group of a server; its server item keeps it up to date through the setters.
class CGroupItem final : public IGroupItem {
public:
    CGroupItem(std::uint32_t id, std::uint32_t remoteId, std::uint32_t type, std::uint32_t number,
               const wchar_t* name, IServerManInstImpSink* owner);

    std::uint32_t GetId() const override { return id_; }
    std::uint32_t GetRemoteId() const override { return remoteId_; }
    std::uint32_t GetType() const override { return type_; }
    std::uint32_t GetNumber() const override { return number_; }
    const std::wstring& GetName() const override { return name_; }
    // Renaming goes through SetGroupName, which the group's server calls.
    void SetName(const wchar_t*) override {}

    void SetGroupName(const wchar_t* name);
    void SetGroupType(std::uint32_t type);
    void SetGroupNumber(std::uint32_t number) { number_ = number; }

private:
    IServerManInstImpSink* owner_;
    std::uint32_t id_;
    std::uint32_t remoteId_;
    std::uint32_t type_;
    std::uint32_t number_;
    std::wstring name_;
};

} // namespace ServerMan
