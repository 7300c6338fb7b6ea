/*
 * Passes group events on to the attached sinks: each override drops id 0 and otherwise broadcasts
 * the sink method of the same name through the base class, which calls the sinks in address order.
 */
#pragma once

#include "Group/IGroupManage.h"
#include "IServerManObservable.h"

namespace ServerMan {

// The base derives from IGroupManageSink, so raising an event is a plain call on this object.
class CGroupManageObservable final : public IServerManObservable<IGroupManageSink> {
public:
    void Append(std::uint32_t groupId) override
    {
        // Keeps the sinks' rule that an event's id is never 0.
        if (groupId == 0)
            return;
        Broadcast(&IGroupManageSink::Append, groupId);
    }
    void PreRemove(std::uint32_t groupId) override
    {
        if (groupId == 0)
            return;
        Broadcast(&IGroupManageSink::PreRemove, groupId);
    }
    void Remove(std::uint32_t groupId) override
    {
        if (groupId == 0)
            return;
        Broadcast(&IGroupManageSink::Remove, groupId);
    }
    void Rename(std::uint32_t groupId) override
    {
        if (groupId == 0)
            return;
        Broadcast(&IGroupManageSink::Rename, groupId);
    }
    void Move(std::uint32_t groupId) override
    {
        if (groupId == 0)
            return;
        Broadcast(&IGroupManageSink::Move, groupId);
    }
    void Type(std::uint32_t groupId) override
    {
        if (groupId == 0)
            return;
        Broadcast(&IGroupManageSink::Type, groupId);
    }
};

} // namespace ServerMan
