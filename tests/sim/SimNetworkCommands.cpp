/*
 * Serves the network requests from the state's settings: interfaces, routes, time server, zone and
 * clock. The handlers that read send the stored values behind a result of 0. Those that write
 * answer with a bare result, where 0 means the change was stored and any other value names the
 * reason for refusal. Nothing here touches the network or clock of the machine it runs on.
 */
#include "SimNetworkCommands.h"

#include <algorithm>

#include "SimBytes.h"

namespace nvrsim {

namespace {

// The operation byte that opens a route request; SimOperateRoute refuses other values.
constexpr uint8_t kAdd = 1;
constexpr uint8_t kDelete = 2;

}  // namespace

std::vector<SimReply> SimGetNetwork(SimNvrState& state, const Packet&) {
    const SimSettings& s = state.settings;
    SimWriter w;
    w.Dword(0).Dword(static_cast<uint32_t>(s.interfaces.size()));
    // Without interfaces the reply ends after the count, so gateway and name servers are not sent.
    if (s.interfaces.empty()) return {{69, {w.Data()}}};
    for (const SimInterface& i : s.interfaces) {
        w.Byte(i.port).Byte(i.link).Bytes(std::vector<uint8_t>(i.mac.begin(), i.mac.end()));
        w.Dword(i.address).Dword(i.mask).Dword(i.value1).Dword(i.value2);
    }
    w.Dword(s.gateway).Dword(s.nameServer1).Dword(s.nameServer2);
    return {{69, {w.Data()}}};
}

std::vector<SimReply> SimSetNetwork(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const uint32_t n = r.Dword();
    // The changes go into a copy that is stored at the end, so an unknown port in a later record
    // leaves the earlier interfaces as they were.
    std::vector<SimInterface> interfaces = state.settings.interfaces;
    for (uint32_t k = 0; k < n; ++k) {
        const uint8_t port = r.Byte();
        const uint32_t address = r.Dword();
        const uint32_t mask = r.Dword();
        // These two values are skipped to reach the next record; the stored value1 and value2 stay
        // as they are.
        r.Dword();
        r.Dword();
        const auto i = std::find_if(interfaces.begin(), interfaces.end(), [port](const SimInterface& x) { return x.port == port; });
        if (i == interfaces.end()) return {{71, {ResultOnly(kSimNotFound)}}};
        i->address = address;
        i->mask = mask;
    }
    SimSettings& s = state.settings;
    s.gateway = r.Dword();
    s.nameServer1 = r.Dword();
    s.nameServer2 = r.Dword();
    s.interfaces = interfaces;
    return {{71, {ResultOnly(0)}}};
}

std::vector<SimReply> SimOperateRoute(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    SimRoute route;
    const uint8_t operation = r.Byte();
    route.port = r.Byte();
    route.address = r.Dword();
    route.mask = r.Dword();
    auto& routes = state.settings.routes;
    // Port, address and mask together identify a route, so two routes to one address may differ by
    // port or mask alone.
    const auto same = std::find_if(routes.begin(), routes.end(), [&](const SimRoute& x) {
        return x.port == route.port && x.address == route.address && x.mask == route.mask;
    });
    if (operation == kAdd) {
        if (same != routes.end()) return {{73, {ResultOnly(kSimBadRequest)}}};
        routes.push_back(route);
        return {{73, {ResultOnly(0)}}};
    }
    if (operation != kDelete) return {{73, {ResultOnly(kSimBadRequest)}}};
    if (same == routes.end()) return {{73, {ResultOnly(kSimNotFound)}}};
    // A fixed route can be listed but not deleted. The test for a missing route has to come first,
    // because this line dereferences the iterator.
    if (same->fixed) return {{73, {ResultOnly(kSimBadRequest)}}};
    routes.erase(same);
    return {{73, {ResultOnly(0)}}};
}

std::vector<SimReply> SimGetRoutes(SimNvrState& state, const Packet&) {
    std::vector<Packet> records;
    for (const SimRoute& x : state.settings.routes)
        records.push_back(SimWriter().Byte(x.port).Byte(x.fixed).Dword(x.address).Dword(x.mask).Dword(x.value1).Dword(x.value2).Data());
    return {{97, PackRecords([](uint32_t n) { return SimWriter().Dword(0).Dword(n).Data(); }, records)}};
}

std::vector<SimReply> SimSetTimeServer(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const std::string server = r.ByteLengthText();
    const std::string zone = r.ByteLengthText();
    // Both lengths are checked before either text is stored, so a refusal changes neither. Exactly
    // 100 bytes still passes.
    if (server.size() > 100 || zone.size() > 100) return {{75, {ResultOnly(kSimBadRequest)}}};
    state.settings.timeServer = server;
    state.settings.zone = zone;
    return {{75, {ResultOnly(0)}}};
}

std::vector<SimReply> SimGetTimeServer(SimNvrState& state, const Packet&) {
    const SimSettings& s = state.settings;
    SimWriter w;
    // The offset travels as 16 bits, so a negative one goes out in two's complement: -60 becomes
    // 0xFFC4. SimSetTimeServer does not change it.
    w.Dword(0).ByteLengthText(s.timeServer).Word(static_cast<uint16_t>(s.zoneOffset)).ByteLengthText(s.zone);
    return {{95, {w.Data()}}};
}

std::vector<SimReply> SimSetClock(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const uint32_t seconds = r.Dword();
    const uint32_t micros = r.Dword();
    // The PC sends all ones when its clock could not be read.
    if (seconds == 0xFFFFFFFF || micros >= 1000000) return {{101, {ResultOnly(kSimBadRequest)}}};
    // Kept as sent: SimGetClock returns this same pair, and nothing here moves it forward.
    state.settings.clockSeconds = seconds;
    state.settings.clockMicros = micros;
    return {{101, {ResultOnly(0)}}};
}

std::vector<SimReply> SimGetClock(SimNvrState& state, const Packet&) {
    return {{103, {SimWriter().Dword(0).Dword(state.settings.clockSeconds).Dword(state.settings.clockMicros).Data()}}};
}

}  // namespace nvrsim
