#pragma once
// What the group and camera pages share about their writes to the NVR: the ids they wait for,
// how a reply to a write reads, and the checks a group name passes before it is sent.

#include "CNVRCommand.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

struct NVRGroupRecord;

// The ids of a page's writes that wait for their replies. A page keeps every one, so a reply is
// never dropped because another request went out first, and the model stays equal to the NVR.
class PendingWrites {
public:
    void Add(uint16_t transactionID);
    // True, and the id forgotten, when the hub's last reply comes from the active NVR under one
    // of the ids.
    bool TakeLastReply();
    bool Empty() const { return ids_.empty(); }

private:
    std::set<uint16_t> ids_;
};

enum class WriteOutcome {
    WrongReply,  // the reply's code does not answer the request (a time-out report included)
    Unreadable,  // no parsed reply
    Refused,     // the NVR's result is not 0
    Done,
};

// Writes of groups and cameras are answered under their request code + 1.
WriteOutcome ReadWriteReply(const NVRLastReply& reply, uint32_t& result);
// The balloon of a reply that does not answer its write or cannot be read; empty for an answer.
std::wstring ReplyFaultText(WriteOutcome outcome);

inline constexpr uint32_t kOperateFailed = 1001;
// "Failed: " with the text of a result code.
std::wstring ApplyFailedText(uint32_t result);

inline constexpr size_t kGroupNameUnits = 20;
// A typed group name: empty when it may be sent (`utf8` then holds its bytes), else the text
// that refuses it: empty, longer than 20 UTF-16 units, or the name of any group of the model.
std::wstring CheckGroupName(const std::wstring& typed, std::string& utf8);

// Whether the group or any group below it holds a camera.
bool SubTreeHasCamera(const NVRGroupRecord& group);
