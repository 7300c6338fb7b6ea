/*
 * Stores what an item is told and reports to the owner only when the name or the state really
 * changes. The constructor, the alarm setters and SetAltName report nothing. The new value is
 * stored before the report, so a read made from inside it sees that value.
 */
#include "Server/ServerItem.h"

#include "IServerManInstImpSink.h"

namespace ServerMan {

namespace {

std::wstring Text(const wchar_t* text) { return text == nullptr ? std::wstring() : std::wstring(text); }

} // namespace

CServerItem::CServerItem(IServerManInstImpSink* owner, std::uint32_t id, std::int32_t sourceId, std::uint32_t type,
                         const wchar_t* name, const wchar_t* altName, std::uint32_t state, std::uint32_t flags)
    : owner_(owner), id_(id), sourceId_(sourceId), type_(type), state_(state), name_(Text(name)),
      altName_(Text(altName)), flags_(flags)
{
}

void CServerItem::SetName(const wchar_t* name, bool force)
{
    std::wstring text = Text(name);
    // Once a forced name has been stored, unforced ones are ignored.
    if (text == name_ || (!force && forcedRename_))
        return;
    if (force)
        forcedRename_ = true;
    name_ = std::move(text);
    owner_->ServerRename(id_);
}

bool CServerItem::SetAlarmFlag(std::uint32_t flag)
{
    if (flag > 1)
        return false;
    alarmFlag_ = flag;
    return true;
}

bool CServerItem::SetAlarmList(std::uint32_t count, const std::uint32_t* pairs)
{
    if (pairs == nullptr)
        count = 0;
    // Null pairs come here with count 0, an empty range. Otherwise count 3 copies 6 values.
    alarms_.assign(pairs, pairs + 2 * static_cast<std::size_t>(count));
    return true;
}

void CServerItem::SetAltName(const wchar_t* name) { altName_ = Text(name); }

void CServerItem::SetState(std::uint32_t state)
{
    if (state == state_)
        return;
    state_ = state;
    owner_->ServerStateChange(id_);
}

} // namespace ServerMan
