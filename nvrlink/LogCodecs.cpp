#include "LogCodecs.h"

#include <algorithm>

#include "KeptText.h"

using Rivozor::PayloadReader;
using Rivozor::PayloadWriter;

std::optional<uint32_t> QueryLogRequestFormat::Size(const Request& request) {
    if (request.SourceIDLength > kLogSourceIDMax) return std::nullopt;
    return 44 + request.SourceIDLength;
}

void QueryLogRequestFormat::Write(PayloadWriter& w, const Request& request) {
    w.U32(request.First).U32(request.Count);
    w.Raw(request.From.Text, sizeof request.From.Text).Raw(request.To.Text, sizeof request.To.Text);
    w.U32(request.TypeFilter).U32(request.EventFilter).U32(request.SourceFilter).U32(request.Reserved);
    w.LongText(request.SourceID, request.SourceIDLength);
}

void QueryLogRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept = request;
    kept.SourceIDLength = std::min(request.SourceIDLength, kLogSourceIDMax);
    kept.SourceID = KeepText(request.SourceID, kept.SourceIDLength, storage.data());
}

void GetLogDaysReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.Count = r.U32();
    reply.Days = ReadList(reply.Count, storage.entries, [&] {
        LogDay day{};
        r.Raw(day.Text, sizeof day.Text);
        return day;
    });
}

void QueryLogReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.Total = r.U32();
    reply.Count = r.U32();
    reply.Entries = ReadList(reply.Count, storage.entries, [&] {
        NVRLogRecord e{};
        r.Raw(e.Time, sizeof e.Time);
        e.Type = r.U32();
        e.Event = r.U32();
        e.Source = r.U32();
        e.SourceID = r.U32();
        e.Text = storage.texts.ReadLong(r, e.TextLength, kLogTextMax);
        return e;
    });
}
