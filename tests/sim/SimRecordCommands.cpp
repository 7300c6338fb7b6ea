/*
 * Answers the listing of a camera's recorded hours and their deletion. Hours are kept per camera
 * and day as a bit mask in the settings, so a deletion clears bits that a later listing no longer
 * shows. Raw rows set for a camera take the place of its recorded hours in the listing, and a
 * deletion leaves them as they are.
 */
#include "SimRecordCommands.h"

#include <iterator>
#include <optional>

#include "SimBytes.h"
#include "SimNvrState.h"

namespace nvrsim {

namespace {

constexpr size_t kDayText = 8;
constexpr size_t kTimeText = 14;

Packet DetailRow(const std::string& day, uint32_t mask) {
    return SimWriter().Fixed(day, kDayText).Dword(mask).Data();
}

// yyyymmddhh of a 14-digit time text yyyymmddhhmmss; nothing for anything else (a zero byte,
// a non-digit, an hour past 23).
std::optional<uint64_t> HourCode(const std::string& text) {
    // Fourteen digits need 64 bits. 20121220153000 / 10000 gives 2012122015, whose last two digits
    // are hour 15. Of the date and time parts only the hour is checked for range.
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    const uint64_t hourCode = value / 10000;
    if (hourCode % 100 > 23) return std::nullopt;
    return hourCode;
}

}  // namespace

std::vector<SimReply> SimRecordDetail(SimNvrState& state, const Packet& payload) {
    const uint32_t id = SimReader(payload).Dword();
    if (!state.cameras.count(id)) return {{89, {ResultOnly(kSimNotFound)}}};
    std::vector<Packet> rows;
    if (auto raw = state.settings.rawRecordDays.find(id); raw != state.settings.rawRecordDays.end()) {
        for (const auto& [day, mask] : raw->second) rows.push_back(DetailRow(day, mask));
    } else if (auto days = state.settings.recordDays.find(id); days != state.settings.recordDays.end()) {
        for (const auto& [day, mask] : days->second) rows.push_back(DetailRow(std::to_string(day), mask));
    }
    // With no rows this is still one segment, a head with count 0.
    return {{89, PackRecords([](uint32_t n) { return SimWriter().Dword(0).Dword(0).Dword(n).Data(); }, rows)}};
}

std::vector<SimReply> SimDeleteRecord(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const uint32_t id = r.Dword();
    const auto begin = HourCode(r.Chars(kTimeText));
    const auto end = HourCode(r.Chars(kTimeText));
    // The camera is checked before the times, so an unknown id answers kSimNotFound even when the
    // times are bad too.
    if (!state.cameras.count(id)) return {{91, {ResultOnly(kSimNotFound)}}};
    if (!begin || !end || *begin > *end) return {{91, {ResultOnly(kSimBadRequest)}}};
    auto& days = state.settings.recordDays[id];
    for (auto it = days.lower_bound(static_cast<uint32_t>(*begin / 100)); it != days.end() && it->first <= *end / 100;) {
        // Both end hours are included, and days in between lose hours 0 to 23. Deleting 2012122022
        // to 2012122101 clears hours 22 and 23 of the 20th and hours 0 and 1 of the 21st.
        const uint64_t first = it->first == *begin / 100 ? *begin % 100 : 0;
        const uint64_t last = it->first == *end / 100 ? *end % 100 : 23;
        for (uint64_t hour = first; hour <= last; ++hour) it->second &= ~(1u << hour);
        // A day with no hour left is removed, so it is not listed with an empty mask. The loop
        // header has no increment because erase already yields the next day.
        it = (it->second & 0xFFFFFFu) == 0 ? days.erase(it) : std::next(it);
    }
    return {{91, {SimWriter().Dword(0).Dword(0).Data()}}};
}

}  // namespace nvrsim
