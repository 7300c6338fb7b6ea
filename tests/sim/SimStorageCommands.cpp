/*
 * Serves the holidays, the configuration blob and the disk list from the shared settings. Commands
 * that change holidays or disks check the whole request first and only then write, so a refused
 * one leaves the settings as they were. Disks are addressed by name, and one unknown name refuses
 * the entire request.
 */
#include "SimStorageCommands.h"

#include <algorithm>

#include "SimBytes.h"

namespace nvrsim {

namespace {

// Reads a count and then that many length-prefixed names. The reader is left just behind them,
// where SimInitDisks goes on to read its option.
std::vector<std::string> ReadNames(SimReader& r) {
    const uint32_t n = r.Dword();
    std::vector<std::string> names;
    for (uint32_t i = 0; i < n; ++i) names.push_back(r.DwordLengthText());
    return names;
}

// An empty list counts as known, so a request without names succeeds and changes nothing.
bool AllKnown(const SimNvrState& state, const std::vector<std::string>& names) {
    return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
        return std::any_of(state.settings.disks.begin(), state.settings.disks.end(), [&](const SimDisk& d) { return d.name == name; });
    });
}

// Each higher layout appends to the one before: group and health from 1, temperature from 2, load
// in 3.
Packet DiskRow(const SimDisk& d, uint8_t layout) {
    SimWriter w;
    w.DwordLengthText(d.name).Dword(d.size).Byte(d.initialised);
    if (layout >= 1) w.Byte(d.group).Byte(d.health);
    if (layout >= 2) w.Byte(d.temperature);
    if (layout == 3) w.Word(d.load);
    return w.Data();
}

}  // namespace

std::vector<SimReply> SimGetHolidays(SimNvrState& state, const Packet&) {
    SimWriter w;
    w.Dword(0).Word(static_cast<uint16_t>(state.settings.holidays.size()));
    for (uint16_t date : state.settings.holidays) w.Word(date);
    return {{65, {w.Data()}}};
}

std::vector<SimReply> SimSetHolidays(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const uint16_t n = r.Word();
    std::vector<uint16_t> dates;
    for (uint16_t i = 0; i < n; ++i) {
        const uint16_t date = r.Word();
        // A date is month * 100 + day, so 1231 is 31 December and 1301 is refused. Days are not
        // matched to the month: 230 passes. Returning here drops the dates read so far and keeps
        // the stored ones.
        if (date / 100 < 1 || date / 100 > 12 || date % 100 < 1 || date % 100 > 31) return {{67, {ResultOnly(kSimBadRequest)}}};
        dates.push_back(date);
    }
    // unique removes only neighbours that are equal, so the sort must come first: 501, 101, 501
    // becomes 101, 501.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    state.settings.holidays = dates;
    return {{67, {ResultOnly(0)}}};
}

std::vector<SimReply> SimGetConfig(SimNvrState& state, const Packet&) { return {{153, PackBytes(state.settings.configBlob)}}; }

std::vector<SimReply> SimSetConfig(SimNvrState& state, const Packet& payload) {
    // The status byte is the fourth; a blob too short to carry its own status is refused.
    const bool taken = payload.size() > 3;
    // The payload is stored whole, its first four bytes included, so a later export returns
    // exactly what was sent.
    if (taken) state.settings.configBlob = payload;
    return {{155, {SimWriter().Byte(0).Byte(0).Byte(0).Byte(taken ? 1 : 0).Data()}}};
}

std::vector<SimReply> SimDiskList(SimNvrState& state, const Packet& payload) {
    // The lower of the layout asked for and the highest one this NVR has: a request for 3 at
    // diskLayout 1 is answered in layout 1 with reply 130.
    const uint8_t layout = std::min(SimReader(payload).Byte(), state.settings.diskLayout);
    // Layouts 2 and 3 share reply 132, so only that reply's head carries a layout byte to tell
    // them apart.
    const uint16_t code = layout == 0 ? 117 : layout == 1 ? 130 : 132;
    std::vector<Packet> records;
    for (const SimDisk& d : state.settings.disks) records.push_back(DiskRow(d, layout));
    return {{code, PackRecords(
                       [code, layout](uint32_t n) {
                           SimWriter w;
                           w.Dword(0).Dword(1).Dword(2);
                           if (code == 132) w.Byte(layout);
                           return w.Dword(n).Data();
                       },
                       records)}};
}

std::vector<SimReply> SimInitDisks(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const auto names = ReadNames(r);
    r.Dword();  // the quick-format option changes nothing here
    if (!AllKnown(state, names)) return {{119, {ResultOnly(kSimNotFound)}}};
    for (SimDisk& d : state.settings.disks)
        if (std::find(names.begin(), names.end(), d.name) != names.end()) d.initialised = 1;
    return {{119, {ResultOnly(0)}}};
}

std::vector<SimReply> SimUninstallDisks(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const auto names = ReadNames(r);
    if (!AllKnown(state, names)) return {{121, {ResultOnly(kSimNotFound)}}};
    auto& disks = state.settings.disks;
    // The remaining disks keep their order.
    disks.erase(std::remove_if(disks.begin(), disks.end(),
                               [&](const SimDisk& d) { return std::find(names.begin(), names.end(), d.name) != names.end(); }),
                disks.end());
    return {{121, {ResultOnly(0)}}};
}

}  // namespace nvrsim
