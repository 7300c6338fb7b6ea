#pragma once

#include <cstdint>
#include <optional>

#include "CNVRCmdFunc_Reply.h"
#include "CNVRCmdFunc_Request.h"
#include "FixedFieldFormat.h"
#include "ListCodec.h"

// The NVR's holidays, on which its recorders follow the holiday row of the schedule.

// month * 100 + day; no year travels.
using HolidayDate = uint16_t;

using GetHolidayInfoRequest = EmptyRequest;

struct SetHolidayInfoRequest {
    uint16_t Count;
    const HolidayDate* Dates;
};

struct GetHolidayInfoReply {
    uint32_t Result;
    uint16_t Count;
    const HolidayDate* Dates;  // null when there are none
};
using SetHolidayInfoReply = ResultReply;

struct SetHolidayInfoRequestFormat {
    using Request = SetHolidayInfoRequest;
    using Storage = ListStorage<HolidayDate>;
    static std::optional<uint32_t> Size(const Request& request) { return 2u + 2u * request.Count; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct GetHolidayInfoReplyFormat {
    using Reply = GetHolidayInfoReply;
    using Storage = ListStorage<HolidayDate>;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

using CNVRCmdFunc_GetHolidayInfo = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_GetHolidayInfo_Res = CNVRCmdFunc_Reply<GetHolidayInfoReplyFormat>;
using CNVRCmdFunc_SetHolidayInfo = CNVRCmdFunc_Request<SetHolidayInfoRequestFormat>;
using CNVRCmdFunc_SetHolidayInfo_Res = CNVRCmdFunc_ResultReply;
