/*
 * Answers the account requests against state.settings.accounts, a map from account id to account.
 * Each handler decodes its payload with SimReader, checks it and returns its reply code with the
 * packets to send; what it stores shows up in later list and lookup replies. A handler that
 * changes accounts reads its whole payload first, so a short one throws ShortPacket before
 * anything is altered. Refusals are ordinary replies carrying a result code, not exceptions.
 */
#include "SimAccounts.h"

#include "SimBytes.h"

#include <algorithm>

namespace nvrsim {

namespace {

// Passed to PackRecords as a function, because the count is filled in there: a zero result, then
// the number of records.
Packet Head(uint32_t count) { return SimWriter().Dword(0).Dword(count).Data(); }

// The pointer leads into the stored account, so writing through it changes the simulator's state;
// null means no such id.
SimAccount* Find(SimNvrState& state, uint32_t id) {
    const auto found = state.settings.accounts.find(id);
    return found == state.settings.accounts.end() ? nullptr : &found->second;
}

}  // namespace

std::vector<SimReply> SimAccountList(SimNvrState& state, const Packet&) {
    std::vector<Packet> records;
    for (const auto& [id, a] : state.settings.accounts)
        records.push_back(SimWriter().Dword(id).Byte(a.type).ByteLengthText(a.name).ByteLengthText(a.password).Byte(a.level).Data());
    // These records are already encoded and go out byte for byte after the built ones, with no
    // check of their layout.
    records.insert(records.end(), state.settings.rawAccountRecords.begin(), state.settings.rawAccountRecords.end());
    return {{10, PackRecords(Head, records)}};
}

std::vector<SimReply> SimAddAccount(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    SimAccount account;
    account.type = r.Byte();
    account.name = r.ByteLengthText();
    account.password = r.ByteLengthText();
    account.level = r.Byte();
    // Sizes are in bytes, not characters. A 20-byte name passes and a 21-byte one is refused; an
    // empty password is accepted, an empty name is not.
    if (account.name.empty() || account.name.size() > 20 || account.password.size() > 60) return {{28, {ResultOnly(kSimBadRequest)}}};
    // Names must be unique, compared exactly, so names differing only in case count as two
    // accounts.
    for (const auto& [id, a] : state.settings.accounts)
        if (a.name == account.name) return {{28, {ResultOnly(kSimBadRequest)}}};
    // Taken only once the checks have passed, so a refused request uses up no id. Deleting an
    // account does not give its id back.
    const uint32_t id = state.settings.nextAccountId++;
    state.settings.accounts[id] = account;
    return {{28, {SimWriter().Dword(0).Dword(id).Data()}}};
}

std::vector<SimReply> SimModifyAccount(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    SimAccount* account = Find(state, r.Dword());
    const uint8_t mask = r.Byte();
    const std::string password = r.ByteLengthText();
    const uint8_t level = r.Byte();
    if (account == nullptr) return {{30, {ResultOnly(kSimNotFound)}}};
    // Password and level are both on the wire whatever the mask says; the mask picks which are
    // kept. 0x12 changes both, 0x02 the password only, and 0 succeeds with no change.
    if (mask & 0x02) account->password = password;
    if (mask & 0x10) account->level = level;
    return {{30, {ResultOnly(0)}}};
}

std::vector<SimReply> SimDeleteAccounts(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const uint32_t n = r.Dword();
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < n; ++i) ids.push_back(r.Dword());
    // A pass of checks comes before the pass that erases: with ids 5 and 99 where 99 is unknown, 5
    // survives too. An id named twice is harmless, as the second erase finds nothing.
    for (uint32_t id : ids)
        if (!Find(state, id)) return {{32, {ResultOnly(kSimNotFound)}}};
    for (uint32_t id : ids) state.settings.accounts.erase(id);
    return {{32, {ResultOnly(0)}}};
}

std::vector<SimReply> SimAccountCameras(SimNvrState& state, const Packet& payload) {
    const SimAccount* account = Find(state, SimReader(payload).Dword());
    if (account == nullptr) return {{34, {ResultOnly(kSimNotFound)}}};
    std::vector<Packet> records;
    for (const auto& words : account->cameras) {
        SimWriter w;
        for (uint32_t word : words) w.Dword(word);
        records.push_back(w.Data());
    }
    return {{34, PackRecords(Head, records)}};
}

std::vector<SimReply> SimAssignAccount(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    SimAccount* account = Find(state, r.Dword());
    const uint32_t n = r.Dword();
    std::vector<std::array<uint32_t, 5>> cameras;
    // A count larger than the payload holds ends in ShortPacket, before any right is changed.
    for (uint32_t i = 0; i < n; ++i) {
        std::array<uint32_t, 5> words{};
        for (uint32_t& word : words) word = r.Dword();
        // The first of the five words is the camera id. One unknown camera refuses the whole
        // request.
        if (!state.cameras.count(words[0])) return {{36, {ResultOnly(kSimNotFound)}}};
        cameras.push_back(words);
    }
    if (account == nullptr) return {{36, {ResultOnly(kSimNotFound)}}};
    // Only the cameras named change; the account keeps its rights on the others.
    for (const auto& words : cameras) {
        // With rights held on cameras 1 and 2, a request naming 2 and 3 leaves 1 alone, replaces 2
        // in place and appends 3. If the request repeats a camera, its last entry wins.
        auto kept = std::find_if(account->cameras.begin(), account->cameras.end(),
                                 [&](const std::array<uint32_t, 5>& k) { return k[0] == words[0]; });
        if (kept != account->cameras.end())
            *kept = words;
        else
            account->cameras.push_back(words);
    }
    return {{36, {ResultOnly(0)}}};
}

std::vector<SimReply> SimSetAccountAssign(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    SimAccount* account = Find(state, r.Dword());
    const uint32_t word = r.Dword();
    if (account == nullptr) return {{136, {ResultOnly(kSimNotFound)}}};
    account->assignWord = word;
    return {{136, {ResultOnly(0)}}};
}

std::vector<SimReply> SimGetAccountAssign(SimNvrState& state, const Packet& payload) {
    const SimAccount* account = Find(state, SimReader(payload).Dword());
    // Both words travel whatever the result.
    if (account == nullptr) return {{138, {SimWriter().Dword(kSimNotFound).Dword(0).Data()}}};
    return {{138, {SimWriter().Dword(0).Dword(account->assignWord).Data()}}};
}

}  // namespace nvrsim
