/*
 * Answers the log requests from the entries in the state's settings: the days that have entries,
 * one page of the entries that pass the filters, and the number of days the log is kept. Each
 * handler returns its reply code with the packed payloads. Only SimSetLogReserve changes the
 * state.
 */
#include "SimLogCommands.h"

#include <set>

#include "SimBytes.h"

namespace nvrsim {

std::vector<SimReply> SimLogDays(SimNvrState& state, const Packet&) {
    std::set<std::string> days;
    // The first eight characters of the time are the day. The set drops repeats and sorts the
    // rest, and for year, month, day digits text order is date order.
    for (const SimLogEntry& e : state.settings.log) days.insert(e.time.substr(0, 8));
    std::vector<Packet> records;
    for (const std::string& day : days) records.push_back(SimWriter().Chars(day).Data());
    return {{105, PackRecords([](uint32_t n) { return SimWriter().Dword(0).Dword(n).Data(); }, records)}};
}

// Filters: a day range (inclusive), type and source bits, an event code, a source id in
// decimal; a zero filter or an empty source id lets everything through.
std::vector<SimReply> SimQueryLog(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const uint32_t first = r.Dword();
    const uint32_t count = r.Dword();
    const std::string from = r.Chars(8);
    const std::string to = r.Chars(8);
    const uint32_t types = r.Dword();
    const uint32_t event = r.Dword();
    const uint32_t sources = r.Dword();
    // Read only to reach the source id behind it.
    r.Dword();
    const std::string sourceId = r.DwordLengthText();
    if (sourceId.size() > 128) return {{107, {ResultOnly(kSimBadRequest)}}};
    std::vector<const SimLogEntry*> matches;
    for (const SimLogEntry& e : state.settings.log) {
        const std::string day = e.time.substr(0, 8);
        // Comparing as text is enough because both sides are eight digits. A range whose start
        // lies after its end matches nothing.
        if (day < from || day > to) continue;
        if (types != 0 && !(e.type & types)) continue;
        if (event != 0 && e.event != event) continue;
        if (sources != 0 && !(e.source & sources)) continue;
        // Compared as text, so "007" does not find source 7.
        if (!sourceId.empty() && std::to_string(e.sourceId) != sourceId) continue;
        matches.push_back(&e);
    }
    // The total counts all matches, not just this page, so the client can tell how many remain.
    const auto total = static_cast<uint32_t>(matches.size());
    std::vector<Packet> records;
    // Written as a difference because first + count can overflow: 10 + 0xFFFFFFFF wraps to 9 and
    // would give an empty page. A first beyond the total gives no records.
    for (uint32_t i = first; i < total && i - first < count; ++i) {
        const SimLogEntry& e = *matches[i];
        SimWriter w;
        w.Fixed(e.time, 14).Dword(e.type).Dword(e.event).Dword(e.source).Dword(e.sourceId).DwordLengthText(e.text);
        records.push_back(w.Data());
    }
    return {{107, PackRecords([total](uint32_t n) { return SimWriter().Dword(0).Dword(total).Dword(n).Data(); }, records)}};
}

std::vector<SimReply> SimGetLogReserve(SimNvrState& state, const Packet&) {
    return {{113, {SimWriter().Dword(0).Dword(state.settings.logReserveDays).Data()}}};
}

std::vector<SimReply> SimSetLogReserve(SimNvrState& state, const Packet& payload) {
    const uint32_t days = SimReader(payload).Dword();
    // Zero days is refused and the old value stays.
    if (days == 0) return {{115, {ResultOnly(kSimBadRequest)}}};
    state.settings.logReserveDays = days;
    return {{115, {ResultOnly(0)}}};
}

}  // namespace nvrsim
