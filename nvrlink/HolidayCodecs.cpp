#include "HolidayCodecs.h"

void SetHolidayInfoRequestFormat::Write(Rivozor::PayloadWriter& w, const Request& request) {
    w.U16(request.Count);
    for (uint32_t i = 0; i < request.Count; ++i) w.U16(request.Dates[i]);
}

void SetHolidayInfoRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept.Count = request.Count;
    kept.Dates = KeepList(request.Count, request.Dates, storage.entries);
}

void GetHolidayInfoReplyFormat::Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.Count = r.U16();
    reply.Dates = ReadList(uint32_t{reply.Count}, storage.entries, [&] { return r.U16(); });
}
