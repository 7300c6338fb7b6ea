#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "CNVRCmdFunc_Reply.h"
#include "CNVRCmdFunc_Request.h"
#include "FixedFieldFormat.h"
#include "ListCodec.h"

// The NVR's event log: the days it has entries for, a query of one page of entries, and
// how many days it keeps them.

inline constexpr uint32_t kLogPageSize = 150;
inline constexpr uint32_t kLogSourceIDMax = 128;
inline constexpr uint32_t kLogTextMax = 128;

// "YYYYMMDD", no terminator.
struct LogDay {
    uint8_t Text[8];
};

struct GetLogDaysReply {
    uint32_t Result;
    uint32_t Count;
    const LogDay* Days;
};

// A source id longer than 128 bytes is refused.
struct QueryLogRequest {
    uint32_t First;  // (page - 1) * 150
    uint32_t Count;
    LogDay From;
    LogDay To;
    uint32_t TypeFilter;
    uint32_t EventFilter;
    uint32_t SourceFilter;
    uint32_t Reserved;
    uint32_t SourceIDLength;
    const uint8_t* SourceID;
};

struct NVRLogRecord {
    uint8_t Time[14];  // "YYYYMMDDhhmmss"
    uint32_t Type;
    uint32_t Event;
    uint32_t Source;
    uint32_t SourceID;
    uint32_t TextLength;
    const uint8_t* Text;  // arguments separated by "|+|"; null when empty
};

struct QueryLogReply {
    uint32_t Result;
    uint32_t Total;  // entries matching the filters
    uint32_t Count;  // entries in this reply
    const NVRLogRecord* Entries;
};

struct LogReserveDaysReply {
    uint32_t Result;
    uint32_t Days;
};

struct SetLogReserveDaysRequest {
    uint32_t Days;
};

using GetLogDaysRequest = EmptyRequest;
using GetLogReserveDaysRequest = EmptyRequest;
using SetLogReserveDaysReply = ResultReply;

struct QueryLogRequestFormat {
    using Request = QueryLogRequest;
    using Storage = std::array<uint8_t, kLogSourceIDMax>;
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct SetLogReserveDaysRequestFormat : PlainRequestFormat<SetLogReserveDaysRequest> {
    static std::optional<uint32_t> Size(const Request&) { return 4; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.U32(request.Days); }
};

struct GetLogDaysReplyFormat {
    using Reply = GetLogDaysReply;
    using Storage = ListStorage<LogDay>;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct LogRecordStorage {
    std::vector<NVRLogRecord> entries;
    TextBuffers texts;
};

struct QueryLogReplyFormat {
    using Reply = QueryLogReply;
    using Storage = LogRecordStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct LogReserveDaysReplyFormat {
    using Reply = LogReserveDaysReply;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&) {
        reply.Result = r.U32();
        if (reply.Result == 0) reply.Days = r.U32();
    }
};

using CNVRCmdFunc_GetLogDays = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_GetLogDays_Res = CNVRCmdFunc_Reply<GetLogDaysReplyFormat>;
using CNVRCmdFunc_QueryLog = CNVRCmdFunc_Request<QueryLogRequestFormat>;
using CNVRCmdFunc_QueryLog_Res = CNVRCmdFunc_Reply<QueryLogReplyFormat>;
using CNVRCmdFunc_GetLogReserveDays = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_GetLogReserveDays_Res = CNVRCmdFunc_Reply<LogReserveDaysReplyFormat>;
using CNVRCmdFunc_SetLogReserveDays = CNVRCmdFunc_Request<SetLogReserveDaysRequestFormat>;
using CNVRCmdFunc_SetLogReserveDays_Res = CNVRCmdFunc_ResultReply;
