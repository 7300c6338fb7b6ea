/*
 * Routes alarm settings and queries to the server item with the given id. The item is looked up
 * anew on each call and nothing is cached here. For an unknown id, setters return false and
 * getters return zero or null.
 */
#include "Alarm/AlarmManage.h"

#include "Server/IServerItem.h"
#include "ServerManInst.h"

namespace ServerMan {

CAlarmManage::CAlarmManage(CServerManInst* instance)
    : instance_(instance), observable_(std::make_unique<CAlarmManageObservable>())
{
}

CAlarmManage::~CAlarmManage() = default;

bool CAlarmManage::SetAlarmFlag(std::uint32_t serverId, std::uint32_t flag)
{
    IServerItem* item = instance_->GetServerItem(serverId);
    return item != nullptr && item->SetAlarmFlag(flag);
}

std::uint32_t CAlarmManage::GetAlarmFlag(std::uint32_t serverId) const
{
    const IServerItem* item = instance_->GetServerItem(serverId);
    // Zero can also be the flag of a known server, so it does not prove that the id is unknown.
    return item == nullptr ? 0 : item->GetAlarmFlag();
}

bool CAlarmManage::SetAlarmList(std::uint32_t serverId, std::uint32_t count, const std::uint32_t* pairs)
{
    IServerItem* item = instance_->GetServerItem(serverId);
    return item != nullptr && item->SetAlarmList(count, pairs);
}

std::uint32_t CAlarmManage::GetAlarmCount(std::uint32_t serverId) const
{
    const IServerItem* item = instance_->GetServerItem(serverId);
    return item == nullptr ? 0 : item->GetAlarmCount();
}

const std::uint32_t* CAlarmManage::GetAlarmList(std::uint32_t serverId) const
{
    const IServerItem* item = instance_->GetServerItem(serverId);
    // The item's own pointer is passed on without a copy, so it must not be used after the item is
    // gone.
    return item == nullptr ? nullptr : item->GetAlarmList();
}

} // namespace ServerMan
