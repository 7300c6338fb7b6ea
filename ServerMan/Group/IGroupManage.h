/*
 * Declares how group events are received and how groups are looked up. A listener implements
 * IGroupManageSink and registers it with IGroupManage, then uses the id in each event to query the
 * same manager. IGroupManageEx adds registration of group items and access to the item objects
 * behind the ids.
 */
#pragma once

#include <cstdint>
#include <string>

namespace ServerMan {

class IGroupItem;

// The application's group events, each naming the group by its id (never 0).
class IGroupManageSink {
public:
    virtual void Append(std::uint32_t groupId) = 0;
    virtual void PreRemove(std::uint32_t groupId) = 0;
    virtual void Remove(std::uint32_t groupId) = 0;
    virtual void Rename(std::uint32_t groupId) = 0;
    virtual void Move(std::uint32_t groupId) = 0;
    virtual void Type(std::uint32_t groupId) = 0;

protected:
    // Protected and not virtual, so nobody can delete a sink through this interface; its lifetime
    // stays with the implementer.
    ~IGroupManageSink() = default;
};

class IGroupManage {
public:
    virtual void RegisterSink(IGroupManageSink* sink) = 0;
    virtual bool UnregisterSink(IGroupManageSink* sink) = 0;
    virtual std::uint32_t GetGroupCount() const = 0;
    virtual bool HasGroup(std::uint32_t groupId) const = 0;
    virtual std::uint32_t GetGroupRemoteId(std::uint32_t groupId) const = 0;
    virtual std::uint32_t GetGroupServer(std::uint32_t groupId) const = 0;
    virtual std::uint32_t GetGroupTopServer(std::uint32_t groupId) const = 0;
    virtual std::uint32_t GetParentGroup(std::uint32_t groupId) const = 0;
    virtual std::uint32_t GetFirstSubGroup(std::uint32_t groupId) const = 0;
    virtual std::uint32_t GetNextGroup(std::uint32_t groupId) const = 0;
    virtual std::uint32_t GetPrevGroup(std::uint32_t groupId) const = 0;
    virtual std::uint32_t GetFirstGroupCamera(std::uint32_t groupId) const = 0;
    virtual std::uint32_t GetGroupType(std::uint32_t groupId) const = 0;
    virtual std::uint32_t GetGroupNumber(std::uint32_t groupId) const = 0;
    // Returns a reference, so an implementation needs a string that outlives the call even for an
    // unknown id.
    virtual const std::wstring& GetGroupName(std::uint32_t groupId) const = 0;
    virtual ~IGroupManage() = default;
};

class IGroupManageEx : public IGroupManage {
public:
    virtual void RegisterGroupItem(IGroupItem* item) = 0;
    virtual const IGroupItem* GetGroupItem(std::uint32_t groupId) const = 0;
    // Overload for callers that change the item, such as its name; a const manager yields only the
    // const one.
    virtual IGroupItem* GetGroupItem(std::uint32_t groupId) = 0;
};

} // namespace ServerMan
