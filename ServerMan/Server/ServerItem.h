/*
 * Holds the data common to server items and answers the simple getters straight from its fields.
 * Connection work such as Reconnect is not handled here; a derived class moves the state through
 * SetState, which reports through the same owner as SetName.
 */
#pragma once

#include "Server/IServerItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ServerMan {

class IServerManInstImpSink;

// What every server item shares: identity, names, state, creation flags and alarm
// subscription; state and name changes are reported to the instance.
class CServerItem : public IServerItem {
public:
    CServerItem(IServerManInstImpSink* owner, std::uint32_t id, std::int32_t sourceId, std::uint32_t type,
                const wchar_t* name, const wchar_t* altName, std::uint32_t state, std::uint32_t flags);

    std::uint32_t GetId() const override { return id_; }
    std::int32_t GetSourceId() const override { return sourceId_; }
    const std::wstring& GetAltName() const override { return altName_; }
    std::uint32_t GetType() const override { return type_; }
    std::uint32_t GetState() const override { return state_; }
    void SetName(const wchar_t* name, bool force) override;
    const std::wstring& GetName() const override { return name_; }
    // Flags 9 is 8 + 1: TryPort80 and IsFlag3 are true, IsFlag1 and IsFlag2 are false.
    bool IsFlag1() const override { return (flags_ & 2) != 0; }
    bool TryPort80() const override { return (flags_ & 1) != 0; }
    bool IsFlag3() const override { return (flags_ & 8) != 0; }
    bool SetAlarmFlag(std::uint32_t flag) override;
    std::uint32_t GetAlarmFlag() const override { return alarmFlag_; }
    bool SetAlarmList(std::uint32_t count, const std::uint32_t* pairs) override;
    std::uint32_t GetAlarmCount() const override { return static_cast<std::uint32_t>(alarms_.size() / 2); }
    // The pointer is good until the next SetAlarmList, which may move the storage.
    const std::uint32_t* GetAlarmList() const override { return alarms_.empty() ? nullptr : alarms_.data(); }
    void SetAltName(const wchar_t* name) override;
    std::uint32_t GetFlags() const override { return flags_; }
    bool IsFlag2() const override { return (flags_ & 4) != 0; }

protected:
    // Reports ServerStateChange only when the state changes.
    void SetState(std::uint32_t state);
    IServerManInstImpSink* Owner() const { return owner_; }

private:
    // Not owned and used without a null check, so it must outlive every name or state change.
    IServerManInstImpSink* owner_;
    std::uint32_t id_;
    std::int32_t sourceId_;
    std::uint32_t type_;
    std::uint32_t state_;
    std::wstring name_;
    std::wstring altName_;
    // Set by a forced name that differs from the current one, and never cleared.
    bool forcedRename_ = false;
    std::uint32_t alarmFlag_ = 0;
    std::vector<std::uint32_t> alarms_; // count pairs
    std::uint32_t flags_;
};

} // namespace ServerMan
