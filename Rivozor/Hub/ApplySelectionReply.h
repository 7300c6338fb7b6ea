#pragma once

#include <cstdint>
#include <list>

#include "NVRGroupRecord.h"

class CNVRCameraList;
class CNVRCommand;

// What the selection page keeps between the segments of one group list reply: the groups whose
// parent has not arrived yet, offered again with each later segment.
struct SelectionFill {
    std::list<NVRGroupRecord> WaitingGroups;
};

enum class SelectionReply {
    Applied,      // the model or the system information took the reply (or it was none of the four)
    WrongReply,   // the reply code does not answer the request (also a request given up)
    Undecodable,  // no parsed reply
    Failed,       // the NVR's result code is not 0 (in Result)
};

struct SelectionOutcome {
    SelectionReply Status = SelectionReply::Applied;
    uint32_t Result = 0;
};

// Takes the hub's LastReply of the group list (5/6), camera list (7/8 or 131), camera states
// (80/81, or 81 unasked) or system information (50/51) into the camera model and the hub's
// NVRAbility, and announces the change (NotifyCameraList and NotifySystemInfo for states,
// NotifySystemInfo and the endpoint's device code for the system information). The caller has
// checked that the reply is of the active NVR and of its own transaction.
SelectionOutcome ApplySelectionReply(CNVRCommand& hub, CNVRCameraList& model, SelectionFill& fill);
