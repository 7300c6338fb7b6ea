/*
 * Answers questions about groups from two sources: the instance's tree for position (server,
 * parent, neighbours, first camera, count) and the map of registered items for a group's own data
 * (remote id, type, number, name). Items enter through RegisterGroupItem and leave through Remove,
 * and both tell the sinks after the map has changed. An id without an item gives 0, null, false or
 * an empty text.
 */
#include "Group/GroupManage.h"

#include "Group/IGroupItem.h"
#include "ServerManInst.h"
#include "ServerManTree.h"

namespace ServerMan {

CGroupManage::CGroupManage(CServerManInst* instance)
    : instance_(instance), observable_(std::make_unique<CGroupManageObservable>())
{
}

CGroupManage::~CGroupManage()
{
    // The events go first, then the map; clearing it drops the pointers but does not delete the
    // items, which their servers own.
    observable_.reset();
    groups_.clear();
}

std::uint32_t CGroupManage::GetGroupCount() const { return instance_->Tree().GetGroupCount(); }

IGroupItem* CGroupManage::GetGroupItem(std::uint32_t groupId)
{
    auto found = groups_.find(groupId);
    return found == groups_.end() ? nullptr : found->second;
}

const IGroupItem* CGroupManage::GetGroupItem(std::uint32_t groupId) const
{
    auto found = groups_.find(groupId);
    return found == groups_.end() ? nullptr : found->second;
}

std::uint32_t CGroupManage::GetGroupRemoteId(std::uint32_t groupId) const
{
    const IGroupItem* item = GetGroupItem(groupId);
    return item == nullptr ? 0 : item->GetRemoteId();
}

std::uint32_t CGroupManage::GetGroupServer(std::uint32_t groupId) const { return instance_->Tree().GetGroupServer(groupId); }

std::uint32_t CGroupManage::GetGroupTopServer(std::uint32_t groupId) const
{
    std::uint32_t server = instance_->Tree().GetGroupServer(groupId);
    if (server == 0)
        return 0;
    std::uint32_t root = instance_->Tree().GetRootServer(server);
    // A server without a root is its own top: server 7 with root 0 gives 7, with root 3 it gives
    // 3.
    return root != 0 ? root : server;
}

std::uint32_t CGroupManage::GetParentGroup(std::uint32_t groupId) const { return instance_->Tree().GetParentGroup(groupId); }
std::uint32_t CGroupManage::GetFirstSubGroup(std::uint32_t groupId) const { return instance_->Tree().GetFirstSubGroup(groupId); }
std::uint32_t CGroupManage::GetNextGroup(std::uint32_t groupId) const { return instance_->Tree().GetNextGroup(groupId); }
std::uint32_t CGroupManage::GetPrevGroup(std::uint32_t groupId) const { return instance_->Tree().GetPrevGroup(groupId); }
std::uint32_t CGroupManage::GetFirstGroupCamera(std::uint32_t groupId) const { return instance_->Tree().GetFirstGroupCamera(groupId); }

std::uint32_t CGroupManage::GetGroupType(std::uint32_t groupId) const
{
    const IGroupItem* item = GetGroupItem(groupId);
    return item == nullptr ? 0 : item->GetType();
}

std::uint32_t CGroupManage::GetGroupNumber(std::uint32_t groupId) const
{
    const IGroupItem* item = GetGroupItem(groupId);
    return item == nullptr ? 0 : item->GetNumber();
}

const std::wstring& CGroupManage::GetGroupName(std::uint32_t groupId) const
{
    const IGroupItem* item = GetGroupItem(groupId);
    // The reference points into the item or to empty_, so no temporary is returned; it must not be
    // kept beyond the item's life.
    return item == nullptr ? empty_ : item->GetName();
}

void CGroupManage::RegisterGroupItem(IGroupItem* item)
{
    if (item == nullptr)
        return;
    // A second item with the same id replaces the first, and Append is raised again.
    groups_[item->GetId()] = item;
    observable_->Append(item->GetId());
}

bool CGroupManage::SetGroupName(std::uint32_t groupId, const wchar_t* name)
{
    IGroupItem* item = GetGroupItem(groupId);
    if (item == nullptr)
        return false;
    item->SetName(name);
    // True says that the id was known and the name was handed to the item; what happens to it is
    // up to the item's SetName.
    return true;
}

void CGroupManage::Remove(std::uint32_t groupId)
{
    // The entry goes before the event, so a sink handling Remove no longer finds the item. An
    // unknown id erases nothing but is still announced.
    groups_.erase(groupId);
    observable_->Remove(groupId);
}

} // namespace ServerMan
