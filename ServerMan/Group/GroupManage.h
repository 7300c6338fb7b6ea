/*
 * Declares the group manager, which is the application's source of group answers and also a
 * receiver of group events. Events arrive through the IGroupManageSink methods and go on through
 * the observable to the registered sinks. The map of items is the manager's own state, while the
 * group structure is read from the instance's tree.
 */
#pragma once

#include "Group/GroupManageObservable.h"
#include "Group/IGroupManage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ServerMan {

class CServerManInst;

// The instance's group manager: every group item that reported itself (owned by its server),
// answers about groups, and the group events.
class CGroupManage final : public IGroupManageEx, public IGroupManageSink {
public:
    // The instance is kept as a plain pointer and used by the tree queries, so it must outlive the
    // manager.
    explicit CGroupManage(CServerManInst* instance);
    ~CGroupManage() override;

    void RegisterSink(IGroupManageSink* sink) override { observable_->Attach(sink); }
    bool UnregisterSink(IGroupManageSink* sink) override { return observable_->Detach(sink); }
    std::uint32_t GetGroupCount() const override;
    // Looks at registered items, whereas GetGroupCount asks the tree, so the two need not agree at
    // every moment.
    bool HasGroup(std::uint32_t groupId) const override { return groupId != 0 && groups_.contains(groupId); }
    std::uint32_t GetGroupRemoteId(std::uint32_t groupId) const override;
    std::uint32_t GetGroupServer(std::uint32_t groupId) const override;
    std::uint32_t GetGroupTopServer(std::uint32_t groupId) const override;
    std::uint32_t GetParentGroup(std::uint32_t groupId) const override;
    std::uint32_t GetFirstSubGroup(std::uint32_t groupId) const override;
    std::uint32_t GetNextGroup(std::uint32_t groupId) const override;
    std::uint32_t GetPrevGroup(std::uint32_t groupId) const override;
    std::uint32_t GetFirstGroupCamera(std::uint32_t groupId) const override;
    std::uint32_t GetGroupType(std::uint32_t groupId) const override;
    std::uint32_t GetGroupNumber(std::uint32_t groupId) const override;
    const std::wstring& GetGroupName(std::uint32_t groupId) const override;
    void RegisterGroupItem(IGroupItem* item) override;
    const IGroupItem* GetGroupItem(std::uint32_t groupId) const override;
    IGroupItem* GetGroupItem(std::uint32_t groupId) override;
    bool SetGroupName(std::uint32_t groupId, const wchar_t* name);

    // RegisterGroupItem raises this event itself, so calling both for one group would announce it
    // twice.
    void Append(std::uint32_t groupId) override { observable_->Append(groupId); }
    // Leaves the map alone, so sinks can still read the group's data during this event.
    void PreRemove(std::uint32_t groupId) override { observable_->PreRemove(groupId); }
    void Remove(std::uint32_t groupId) override;
    void Rename(std::uint32_t groupId) override { observable_->Rename(groupId); }
    void Move(std::uint32_t groupId) override { observable_->Move(groupId); }
    void Type(std::uint32_t groupId) override { observable_->Type(groupId); }

private:
    CServerManInst* instance_;
    std::unique_ptr<CGroupManageObservable> observable_;
    // Not owned: an entry must be taken out through Remove before its server destroys the item, or
    // lookups would return a dangling pointer.
    std::map<std::uint32_t, IGroupItem*> groups_;
    // A member rather than a local, so that GetGroupName can return a reference to it.
    const std::wstring empty_;
};

} // namespace ServerMan
