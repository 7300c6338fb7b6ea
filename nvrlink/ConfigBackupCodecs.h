#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "CNVRCmdFunc_Reply.h"
#include "CNVRCmdFunc_Request.h"
#include "FixedFieldFormat.h"

// The NVR's whole configuration as an opaque block, read in segments and sent back whole.

using GetConfigRequest = EmptyRequest;

// Request 154, and each segment of reply 153 on its own.
struct ConfigBlob {
    uint32_t Length;
    const uint8_t* Data;  // null when Length is 0
};

// Reply 155: four bytes as received; no result code. The fourth is the status byte,
// not 0 when the NVR took the configuration.
using SetConfigReply = FixedField<4>;

inline uint8_t ConfigStatus(const SetConfigReply& reply) { return reply.Bytes[3]; }

// A blob that needs more than 255 segments cannot be described by the header: refused.
struct SetConfigRequestFormat {
    using Request = ConfigBlob;
    using Storage = std::vector<uint8_t>;
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.Raw(request.Data, request.Length); }
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

// Every byte of a segment is configuration; an empty segment is a blob of length 0.
struct GetConfigReplyFormat {
    using Reply = ConfigBlob;
    using Storage = std::vector<uint8_t>;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

using CNVRCmdFunc_GetConfig = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_GetConfig_Res = CNVRCmdFunc_Reply<GetConfigReplyFormat>;
using CNVRCmdFunc_SetConfig = CNVRCmdFunc_Request<SetConfigRequestFormat>;
using CNVRCmdFunc_SetConfig_Res = CNVRCmdFunc_Reply<FixedReplyFormat<4>>;
