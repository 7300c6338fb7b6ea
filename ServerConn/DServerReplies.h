#pragma once

// The directory replies of a session, each turned into one IDServerSink event with an array of
// plain records that the sink reads during the call.

#include "DServerRecords.h"

#include <cstdint>
#include <string>

namespace ServerConn {

class IDServerSink;

// Failure codes of the reply events.
enum DServerReplyFailure : int {
    kReplyFailDeviceList = 80,
    kReplyFail67 = 81,
    kReplyFailRoute = 82,
    kReplyFail88 = 83,
    kReplyFail100 = 84,
    kReplyFail102 = 85,
    kReplyFail118 = 86,
};

struct DServerReplyContext {
    uint32_t session = 0;
    IDServerSink* sink = nullptr;
    const ClientNetRecord* client = nullptr;  // copied into every route record
};

// True when the command is a directory reply (35, 67, 88, 100, 102, 110, 113, 118, 122, 123).
bool IsDServerReply(uint8_t command);
// Decodes the body of such a reply and reports it; does nothing without a sink.
void HandleDServerReply(uint8_t command, const uint8_t* body, uint32_t length, const DServerReplyContext& context);

// The 18 flag bytes of a reply-88 value, with the bytes that depend on another cleared.
std::array<uint8_t, 18> DServerFlagBytes(uint32_t bits);
// The state of a reply-118 value: 28 -> 113, 30 -> 114, 29 -> 115, 32 -> 116, else 112.
uint32_t DServerStatusState(uint32_t value);

}  // namespace ServerConn
