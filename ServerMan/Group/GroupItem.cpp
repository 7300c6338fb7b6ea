/*
 * Holds a group's data and reports a changed name or type to the owner, which must outlive the
 * group; setting an equal value raises no event.
 */
#include "Group/GroupItem.h"

#include "IServerManInstImpSink.h"

namespace ServerMan {

CGroupItem::CGroupItem(std::uint32_t id, std::uint32_t remoteId, std::uint32_t type, std::uint32_t number,
                       const wchar_t* name, IServerManInstImpSink* owner)
    : owner_(owner), id_(id), remoteId_(remoteId), type_(type), number_(number), name_(name == nullptr ? L"" : name)
{
}

void CGroupItem::SetGroupName(const wchar_t* name)
{
    std::wstring text = name == nullptr ? std::wstring() : std::wstring(name);
    if (text == name_)
        return;
    name_ = std::move(text);
    // Reported after the store, so a receiver that reads the group back sees the new name.
    owner_->GroupRename(id_);
}

void CGroupItem::SetGroupType(std::uint32_t type)
{
    if (type == type_)
        return;
    type_ = type;
    owner_->GroupType(id_);
}

} // namespace ServerMan
