/*
 * Turns request packets into the reply packets of a simulated NVR. OnPacket checks the header,
 * gathers the segments of a request in the session and passes the whole payload to Answer, which
 * applies the knobs set for that code and calls Handle. Handle enforces the login and picks the
 * handler; codes it does not list go to HandleSettingsCommand. Frame then adds the headers and
 * applies the reply faults. The session holds the login and unfinished requests, while state_
 * holds groups, cameras and settings for all sessions. A login takes two requests in order,
 * Challenge and then CheckResponse.
 */
#include "SimNvr.h"

#include <cstdio>
#include <mbedtls/md.h>

#include <algorithm>
#include <random>

#include "SimBase64.h"
#include "SimBytes.h"
#include "SimSettingsCommands.h"

namespace nvrsim {

namespace {

// Each layout extends the one before: 0 ends after the URL, 1 adds the ONVIF type, 2 the first
// three RTMP texts and 3 the last three. The order of the writes is the wire format.
Packet CameraRecord(const SimCamera& c, uint32_t layout) {
    SimWriter w;
    w.Byte(c.kind).Dword(c.group).Dword(c.id).ByteLengthText(c.name).Fixed(c.serial, 20);
    w.Bytes(std::vector<uint8_t>(c.digest.begin(), c.digest.end()));
    w.Dword(c.ip).Word(c.port).Dword(c.server);
    w.ByteLengthText(c.account).ByteLengthText(c.accountPassword).ByteLengthText(c.uuid).ByteLengthText(c.url);
    if (layout >= 1) w.Byte(c.onvifType);
    if (layout >= 2)
        for (int i = 0; i < 3; ++i) w.DwordLengthText(c.rtmp[i]);
    if (layout == 3)
        for (int i = 3; i < 6; ++i) w.DwordLengthText(c.rtmp[i]);
    return w.Data();
}

// ReadPolicy reads these fields in the same order, so the two must change together. Only layout 1
// carries the event seconds.
Packet PolicyRecord(uint32_t id, const SimPolicy& p, uint8_t layout) {
    SimWriter w;
    w.Dword(id).Dword(p.retentionDays).Byte(p.mode).Byte(p.flags);
    w.Bytes(std::vector<uint8_t>(p.schedule.begin(), p.schedule.end()));
    if (layout == 1) w.Byte(p.preSeconds).Byte(p.postSeconds);
    return w.Data();
}

// The id comes back through a parameter because it is not part of the policy. With layout 0 the
// event seconds keep their defaults, and SetPolicy then puts the camera's own values back.
SimPolicy ReadPolicy(SimReader& r, uint8_t layout, uint32_t& id) {
    SimPolicy p;
    id = r.Dword();
    p.retentionDays = r.Dword();
    p.mode = r.Byte();
    p.flags = r.Byte();
    const auto schedule = r.Take(192);
    std::copy(schedule.begin(), schedule.end(), p.schedule.begin());
    if (layout == 1) {
        p.preSeconds = r.Byte();
        p.postSeconds = r.Byte();
    }
    return p;
}

Packet StatusRecord(const SimCamera& c) {
    return SimWriter().Dword(c.id).Dword(c.statusFlags).Dword(c.recordStatus).Byte(c.online).Byte(c.analysis).Fixed("", 10).Data();
}

// A list is a count followed by that many ids. The count comes from the packet, so the vector
// grows as ids are read instead of being reserved up front.
std::vector<uint32_t> ReadIds(SimReader& r) {
    const uint32_t n = r.Dword();
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < n; ++i) ids.push_back(r.Dword());
    return ids;
}

}  // namespace

// An empty result means that nothing is sent: the packet was not a valid one, the request is still
// incomplete, or a fault or knob suppresses the answer.
std::vector<Packet> SimNvr::OnPacket(SimSession& session, const uint8_t* data, size_t size) {
    try {
        SimReader r(data, size);
        if (r.Byte() != 0xB2) return {};
        r.Byte();
        const uint16_t code = r.Word();
        const uint8_t total = r.Byte();
        const uint8_t index = r.Byte();
        const uint16_t transactionId = r.Word();
        r.Take(12);  // device id, client id, variant, reserved
        // Segments are numbered from 1 to total.
        if (total == 0 || index == 0 || index > total) return {};
        // Segments are joined in the order they arrive, so the sender must keep them in sequence.
        // Of three segments, 1 and 2 are only stored and 3 completes the request. Transactions are
        // gathered apart and may interleave within a session.
        auto& gathered = session.partial[transactionId];
        const auto body = r.Take(r.Left());
        gathered.insert(gathered.end(), body.begin(), body.end());
        if (index < total) return {};
        // The payload is moved out first because gathered refers into the map entry that the next
        // line erases. Erasing lets the transaction number be used again.
        const std::vector<uint8_t> payload = std::move(gathered);
        session.partial.erase(transactionId);
        // Recorded before any fault or knob is applied, so a test can also see requests that got
        // no answer.
        lastPayloads[code] = payload;
        requests.push_back(code);
        if (faults.noAnswer) return {};
        std::vector<Packet> out;
        for (const Reply& reply : Answer(session, code, payload)) {
            // An unasked camera status carries a number that no request has.
            const auto framed = Frame(reply, reply.code == 81 && code != 80 ? 0 : transactionId);
            out.insert(out.end(), framed.begin(), framed.end());
        }
        return out;
    } catch (const ShortPacket&) {
        return {};  // a malformed request gets no answer
    }
}

// Makes one packet for each payload of the reply. The segment total is a single byte, so a reply
// must not have more than 255 payloads.
std::vector<Packet> SimNvr::Frame(const Reply& reply, uint16_t transactionId) const {
    std::vector<Packet> out;
    const auto total = static_cast<uint8_t>(reply.payloads.size());
    for (size_t k = 0; k < reply.payloads.size(); ++k) {
        SimWriter w;
        w.Byte(0xB2).Byte(headerByte1).Word(reply.code).Byte(total);
        w.Byte(faults.segmentIndexZero ? 0 : static_cast<uint8_t>(k + 1)).Word(transactionId);
        w.Dword(deviceId).Dword(faults.wrongClientId ? clientId + 1 : clientId).Byte(variant).Fixed("", 3);
        Packet payload = reply.payloads[k];
        // Only the payload is halved, rounded down: 9 bytes become 4. The header keeps its total
        // and index.
        if (faults.truncateReply || (faults.truncateCode != 0 && faults.truncateCode == reply.code))
            payload.resize(payload.size() / 2);
        w.Bytes(payload);
        out.push_back(w.Data());
    }
    // The configuration export in the order a test asked for (segment numbers from 1), each
    // segment keeping its own index.
    const std::vector<uint8_t>& order = state_.settings.configSegmentOrder;
    // The order takes effect only when it names as many segments as there are. For three segments,
    // 3, 1, 2 sends them in that order; with 3, 1, 4 the 4 is skipped, two remain, and the size
    // check below keeps the normal order.
    if (reply.code == 153 && order.size() == out.size()) {
        std::vector<Packet> sent;
        for (uint8_t index : order)
            if (index >= 1 && index <= out.size()) sent.push_back(out[index - 1]);
        if (sent.size() == out.size()) out = std::move(sent);
    }
    return out;
}

// The knobs apply in a fixed order: silence first, then the countdown, then a refusal or the real
// handler, and last the changes to the finished replies. A code without a knob goes straight to
// Handle.
std::vector<SimNvr::Reply> SimNvr::Answer(SimSession& session, uint16_t code, const std::vector<uint8_t>& p) {
    const auto found = knobs.find(code);
    if (found == knobs.end()) return Handle(session, code, p);
    SimCommandKnob& knob = found->second;
    if (knob.unanswered) return {};
    // Starting from 2, two requests are answered while the counter falls to 0, and later ones get
    // nothing until it is set again.
    if (knob.answerFirst) {
        if (*knob.answerFirst == 0) return {};
        --*knob.answerFirst;
    }
    std::vector<Reply> replies;
    // A refusal skips Handle altogether, so the state stays unchanged and the login is not checked
    // either.
    if (knob.refuseWith) {
        // Every reply code is the request's + 1, except the extended policy write's, which shares 40.
        const uint16_t replyCode = code == 134 ? 40 : static_cast<uint16_t>(code + 1);
        replies = {{replyCode, {ResultOnly(*knob.refuseWith)}}};
    } else {
        // Has to exist before Handle runs, and ends with this block so that the setting does not
        // reach the next command.
        const ScopedRecordsPerSegment cut(knob.recordsPerSegment);
        replies = Handle(session, code, p);
    }
    for (Reply& reply : replies) {
        if (reply.code == 81 && code != 80) continue;  // the unasked status is not this command's reply
        if (knob.replyCode) reply.code = *knob.replyCode;
        // This only shortens: with a limit of 16, a payload of 40 bytes is cut to 16 and one of 10
        // stays. Frame adds the packet header later, so that stays whole.
        if (knob.payloadBytes)
            for (Packet& payload : reply.payloads) payload.resize(std::min(payload.size(), *knob.payloadBytes));
    }
    return replies;
}

// The login pair is handled before the login check, since otherwise no session could ever log in.
// The refusals of the refuse map come after that check, so a session that is not logged in does
// not see them.
std::vector<SimNvr::Reply> SimNvr::Handle(SimSession& session, uint16_t code, const std::vector<uint8_t>& p) {
    if (code == 1) return {Challenge(session, p)};
    if (code == 3) return {CheckResponse(session, p)};
    // Asked by someone who cannot log in: answered without a login.
    if (code == 92) return {ForgetPassword(p)};
    if (requireLogin && !session.loggedIn) return RefuseCommand(code);
    if (const auto refused = refuse.find(code); refused != refuse.end())
        return {{static_cast<uint16_t>(code + 1), {ResultOnly(refused->second)}}};
    switch (code) {
        case 5: return {GroupList()};
        case 7: return {CameraList(p)};
        case 11: return {AddGroup(p)};
        case 13: return {MoveGroup(p)};
        case 15: return {ModifyGroup(p)};
        case 17: return {DeleteGroup(p)};
        case 19: return {AddCamera(p)};
        case 21: return {MoveCamera(p)};
        case 23: return {ModifyCamera(p)};
        case 25: return {DeleteCamera(p)};
        case 37: return {GetPolicy(p)};
        case 39: return {SetPolicy(p, false)};
        case 134: return {SetPolicy(p, true)};
        case 41: {
            Reply done = ControlRecord(p);
            // The first word of the reply is its result; a failed switch changed nothing, so no
            // status follows it. In CameraStatus the payload made by ResultOnly(0) reads as a list
            // of zero ids, which selects all cameras.
            if (SimReader(done.payloads[0]).Dword() != 0) return {done};
            return {done, CameraStatus(ResultOnly(0))};  // the NVR tells of the change unasked
        }
        case 80: return {CameraStatus(p)};
        case 50: return {SysInfo()};
        case 52: return {SetSysInfo(p)};
        case 54: return {SetDSVRInfo(p)};
        case 76: return {SetName(p)};
        case 82: return {ModifyAdminPassword(p)};
        case 98: return {SysFigures()};
        case 122: return {SysCmd(p)};
        // What this class does not handle itself goes to the settings commands, which work on the
        // same state.
        default: return HandleSettingsCommand(state_, code, p);
    }
}

SimNvr::Reply SimNvr::Challenge(SimSession& session, const std::vector<uint8_t>& p) {
    SimReader r(p);
    (void)r.Fixed(20);  // the user; only "admin" exists, and the digest proves it
    std::random_device random;
    // Each request draws a new challenge and ends the session's login, so a client that asks again
    // must also answer again.
    for (auto& b : session.challenge) b = static_cast<uint8_t>(random());
    session.challenged = true;
    session.loggedIn = false;
    return {2, {Packet(session.challenge.begin(), session.challenge.end())}};
}

SimNvr::Reply SimNvr::CheckResponse(SimSession& session, const std::vector<uint8_t>& p) {
    SimReader r(p);
    const auto digest = r.Take(16);
    // The expected digest is the MD5 of "admin", the password and the raw challenge bytes. The
    // challenge is appended by range, so zero bytes in it count too.
    std::string input = "admin" + state_.adminPassword;
    input.append(session.challenge.begin(), session.challenge.end());
    std::vector<uint8_t> expected(16);
    mbedtls_md(mbedtls_md_info_from_type(MBEDTLS_MD_MD5),
               reinterpret_cast<const unsigned char*>(input.data()), input.size(), expected.data());
    // The flag refuses a response that no challenge came before, and must be read before the next
    // line clears it. After a wrong response the client has to ask for a new challenge.
    const bool ok = session.challenged && digest == expected;
    session.challenged = false;  // a challenge answers once
    session.loggedIn = ok;
    return {4, {ResultOnly(ok ? 0 : kRefused)}};
}

SimNvr::Reply SimNvr::GroupList() const {
    std::vector<Packet> records;
    for (const auto& [id, g] : state_.groups) records.push_back(SimWriter().Dword(g.id).Dword(g.parent).ByteLengthText(g.name).Data());
    return {6, PackRecords([](uint32_t n) { return SimWriter().Dword(0).Dword(n).Data(); }, records)};
}

SimNvr::Reply SimNvr::CameraList(const std::vector<uint8_t>& p) const {
    // The smallest of the layout asked for, 3 and the highest the NVR offers: asking for 5 where
    // cameraLayout is 2 gives 2.
    const uint32_t layout = std::min<uint32_t>({SimReader(p).Byte(), 3, state_.cameraLayout});
    std::vector<Packet> records;
    for (const auto& [id, c] : state_.cameras) records.push_back(CameraRecord(c, layout));
    // Layout 1 goes out with a high half of 0, which means layout 1 as well.
    const uint32_t status = layout <= 1 ? 0 : layout << 16;
    // Layout 0 has its own reply code. From layout 2 on, the status word carries the layout in its
    // high half, so layout 2 gives 0x00020000.
    return {static_cast<uint16_t>(layout == 0 ? 8 : 131),
            PackRecords([status](uint32_t n) { return SimWriter().Dword(status).Dword(n).Data(); }, records)};
}

SimNvr::Reply SimNvr::AddGroup(const std::vector<uint8_t>& p) {
    SimReader r(p);
    const uint32_t parent = r.Dword();
    const std::string name = r.ByteLengthText();
    // Parent 0 is the top level and needs no group of its own. The check comes before the id is
    // drawn, so a refused request uses none up.
    if (parent != 0 && !state_.groups.count(parent)) return {12, {ResultOnly(kNotFound)}};
    const uint32_t id = state_.nextGroupId++;
    state_.groups[id] = {id, parent, name};
    return {12, {SimWriter().Dword(0).Dword(id).Data()}};
}

SimNvr::Reply SimNvr::MoveGroup(const std::vector<uint8_t>& p) {
    SimReader r(p);
    const uint32_t id = r.Dword();
    const uint32_t parent = r.Dword();
    auto group = state_.groups.find(id);
    // Both ends are checked before the change; parent 0 moves the group to the top level.
    if (group == state_.groups.end() || (parent != 0 && !state_.groups.count(parent))) return {14, {ResultOnly(kNotFound)}};
    group->second.parent = parent;
    return {14, {ResultOnly(0)}};
}

SimNvr::Reply SimNvr::ModifyGroup(const std::vector<uint8_t>& p) {
    SimReader r(p);
    const uint32_t id = r.Dword();
    const std::string name = r.ByteLengthText();
    auto group = state_.groups.find(id);
    if (group == state_.groups.end()) return {16, {ResultOnly(kNotFound)}};
    group->second.name = name;
    return {16, {ResultOnly(0)}};
}

SimNvr::Reply SimNvr::DeleteGroup(const std::vector<uint8_t>& p) {
    SimReader r(p);
    const auto ids = ReadIds(r);
    // Everything to be erased is collected and checked first, so one unknown id or one camera in
    // the way leaves all groups in place. An id can occur twice when the request names a group and
    // one below it; the second erase then does nothing.
    std::vector<uint32_t> doomed;
    for (uint32_t id : ids) {
        if (!state_.groups.count(id)) return {18, {ResultOnly(kNotFound)}};
        const auto subTree = state_.SubTree(id);
        doomed.insert(doomed.end(), subTree.begin(), subTree.end());
    }
    // A group goes with every group below it, and only while none of them holds a camera.
    for (const auto& [cameraId, camera] : state_.cameras)
        if (std::find(doomed.begin(), doomed.end(), camera.group) != doomed.end()) return {18, {ResultOnly(kSimBadRequest)}};
    for (uint32_t id : doomed) state_.groups.erase(id);
    return {18, {ResultOnly(0)}};
}

SimNvr::Reply SimNvr::AddCamera(const std::vector<uint8_t>& p) {
    SimReader r(p);
    SimCamera c;
    c.kind = r.Byte();
    c.group = r.Dword();
    c.name = r.ByteLengthText();
    c.serial = r.Chars(20);
    const auto digest = r.Take(16);
    std::copy(digest.begin(), digest.end(), c.digest.begin());
    c.ip = r.Dword();
    c.port = r.Word();
    c.server = r.Dword();
    c.account = r.ByteLengthText();
    c.accountPassword = r.ByteLengthText();
    c.uuid = r.ByteLengthText();
    c.url = r.ByteLengthText();
    c.onvifType = r.Byte();
    // Unlike in MoveCamera, group 0 gets no exception here. The order of the checks decides which
    // error is told when several apply: group, then camera capacity, then ONVIF capacity.
    if (!state_.groups.count(c.group)) return {20, {ResultOnly(kNotFound)}};
    // Full is full also when more cameras are in use than the NVR says it can take.
    if (state_.cameras.size() >= state_.system.cameraCapacity) return {20, {ResultOnly(kCameraCapacity)}};
    // Only kinds 16 and 32 are held to the ONVIF capacity. The new camera is not stored yet, so
    // with a capacity of 4 and 4 in use it is refused.
    if ((c.kind == 16 || c.kind == 32) && state_.OnvifInUse() >= state_.system.onvifCapacity)
        return {20, {ResultOnly(kOnvifCapacity)}};
    // Drawn only after all checks, so refusals leave no gaps in the ids. The id also names the
    // stream: camera 7 gets "cam7".
    c.id = state_.nextCameraId++;
    c.rtmp = {"rtmp://127.0.0.1/live", "cam" + std::to_string(c.id), "", "", "", ""};
    state_.cameras[c.id] = c;
    SimWriter w;
    // The camera is already stored here, so the count includes it.
    w.Dword(0).Dword(c.id).Fixed(c.serial, 20).Dword(static_cast<uint32_t>(state_.cameras.size())).Dword(state_.OnvifInUse());
    for (const auto& text : c.rtmp) w.DwordLengthText(text);
    return {20, {w.Data()}};
}

SimNvr::Reply SimNvr::MoveCamera(const std::vector<uint8_t>& p) {
    SimReader r(p);
    const uint32_t group = r.Dword();
    const auto ids = ReadIds(r);
    if (group != 0 && !state_.groups.count(group)) return {22, {ResultOnly(kNotFound)}};
    // All ids are checked before any camera moves. This also matters for the next loop, where
    // operator[] would create an empty camera for an unknown id.
    for (uint32_t id : ids)
        if (!state_.cameras.count(id)) return {22, {ResultOnly(kNotFound)}};
    for (uint32_t id : ids) state_.cameras[id].group = group;
    return {22, {ResultOnly(0)}};
}

SimNvr::Reply SimNvr::ModifyCamera(const std::vector<uint8_t>& p) {
    SimReader r(p);
    const uint32_t id = r.Dword();
    // The packet carries all fields whatever the mask says, so each is read to keep the position
    // right; the mask then decides which are stored. The second mask lies between the third and
    // fourth RTMP texts.
    const uint8_t mask = r.Byte();
    const std::string name = r.ByteLengthText();
    const auto digest = r.Take(16);
    const uint32_t ip = r.Dword();
    const uint16_t port = r.Word();
    r.Dword();  // server address: not changed by this command
    const std::string account = r.ByteLengthText();
    const std::string accountPassword = r.ByteLengthText();
    r.ByteLengthText();  // UUID
    const std::string url = r.ByteLengthText();
    const uint8_t onvifType = r.Byte();
    std::array<std::string, 6> rtmp;
    for (int i = 0; i < 3; ++i) rtmp[i] = r.DwordLengthText();
    const uint32_t extMask = r.Dword();
    for (int i = 3; i < 6; ++i) rtmp[i] = r.DwordLengthText();
    auto found = state_.cameras.find(id);
    if (found == state_.cameras.end()) return {24, {ResultOnly(kNotFound)}};
    SimCamera& c = found->second;
    // The bits are independent: mask 0x05 changes the name, address and port and leaves everything
    // else alone.
    if (mask & 0x01) c.name = name;
    if (mask & 0x02) std::copy(digest.begin(), digest.end(), c.digest.begin());
    if (mask & 0x04) {
        c.ip = ip;
        c.port = port;
    }
    if (mask & 0x08) {
        c.account = account;
        c.accountPassword = accountPassword;
    }
    if (mask & 0x40) {
        c.url = url;
        c.onvifType = onvifType;
    }
    if (mask & 0x80) std::copy(rtmp.begin(), rtmp.begin() + 3, c.rtmp.begin());
    // The last three RTMP texts need a bit in each mask: 0x20 announces the second mask, and 0x10
    // in that one selects them.
    if ((mask & 0x20) && (extMask & 0x10)) std::copy(rtmp.begin() + 3, rtmp.end(), c.rtmp.begin() + 3);
    return {24, {ResultOnly(0)}};
}

SimNvr::Reply SimNvr::DeleteCamera(const std::vector<uint8_t>& p) {
    SimReader r(p);
    const auto ids = ReadIds(r);
    // One unknown id keeps all cameras. Unlike most refusals, this one still carries the counts,
    // which are then the unchanged ones.
    uint32_t result = 0;
    for (uint32_t id : ids)
        if (!state_.cameras.count(id)) result = kNotFound;
    if (result == 0)
        for (uint32_t id : ids) state_.cameras.erase(id);
    return {26, {SimWriter().Dword(result).Dword(static_cast<uint32_t>(state_.cameras.size())).Dword(state_.OnvifInUse()).Data()}};
}

SimNvr::Reply SimNvr::GetPolicy(const std::vector<uint8_t>& p) const {
    SimReader r(p);
    const auto ids = ReadIds(r);
    const uint8_t level = r.Byte();
    // The request can lower the layout but not raise it above what the NVR offers.
    const uint8_t layout = std::min(level, state_.policyLayout);
    std::vector<Packet> records;
    uint32_t result = 0;
    for (uint32_t id : ids) {
        auto found = state_.cameras.find(id);
        if (found == state_.cameras.end()) {
            // One unknown id fails the whole request, and the records gathered so far are not
            // sent.
            result = kNotFound;
            break;
        }
        records.push_back(PolicyRecord(id, found->second.policy, layout));
    }
    // The reply form follows what the NVR offers, not what was asked. Where policyLayout is 1, a
    // request for level 0 still gets code 133, with 0 as its layout byte.
    if (state_.policyLayout == 0) {
        if (result != 0) return {38, {ResultOnly(result)}};
        return {38, PackRecords([](uint32_t n) { return SimWriter().Dword(0).Dword(n).Data(); }, records)};
    }
    if (result != 0) return {133, {SimWriter().Byte(layout).Dword(result).Data()}};
    // Lets a test send a layout byte of its choice, with a result of 0 and no records.
    if (state_.strangePolicyForm) return {133, {SimWriter().Byte(*state_.strangePolicyForm).Dword(0).Dword(0).Data()}};
    return {133, PackRecords([layout](uint32_t n) { return SimWriter().Byte(layout).Dword(0).Dword(n).Data(); }, records)};
}

SimNvr::Reply SimNvr::SetPolicy(const std::vector<uint8_t>& p, bool withLayout) {
    SimReader r(p);
    // Request 39 has no layout byte and means layout 0; request 134 starts with one. Both are
    // answered with 40.
    const uint8_t layout = withLayout ? r.Byte() : 0;
    const uint32_t n = r.Dword();
    std::vector<std::pair<uint32_t, SimPolicy>> policies;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t id = 0;
        SimPolicy policy = ReadPolicy(r, layout, id);
        policies.emplace_back(id, policy);
    }
    // The policies are all read and their ids checked before the first is stored, so a refusal
    // changes no camera and operator[] below finds only cameras that exist.
    for (const auto& [id, policy] : policies)
        if (!state_.cameras.count(id)) return {40, {ResultOnly(kNotFound)}};
    for (const auto& [id, policy] : policies) {
        SimPolicy& kept = state_.cameras[id].policy;
        // Saved now because the assignment below overwrites them.
        const uint8_t pre = kept.preSeconds, post = kept.postSeconds;
        kept = policy;
        if (layout == 0) {  // layout 0 leaves the event seconds as they were
            kept.preSeconds = pre;
            kept.postSeconds = post;
        }
    }
    return {40, {ResultOnly(0)}};
}

SimNvr::Reply SimNvr::ControlRecord(const std::vector<uint8_t>& p) {
    SimReader r(p);
    const uint32_t n = r.Dword();
    std::vector<std::pair<uint32_t, uint8_t>> switches;
    for (uint32_t i = 0; i < n; ++i) {
        // Read in a statement of its own: C++ does not fix the order in which call arguments are
        // evaluated, so two reads inside one call could swap id and switch.
        const uint32_t id = r.Dword();
        switches.emplace_back(id, r.Byte());
    }
    for (const auto& [id, on] : switches)
        if (!state_.cameras.count(id)) return {42, {ResultOnly(kNotFound)}};
    // Start and stop change only the record-state word; the policy's mode stays as written.
    for (const auto& [id, on] : switches) state_.cameras[id].recordStatus = on ? 0 : kRecordStopped;
    return {42, {ResultOnly(0)}};
}

SimNvr::Reply SimNvr::CameraStatus(const std::vector<uint8_t>& p) const {
    SimReader r(p);
    const auto ids = ReadIds(r);
    std::vector<Packet> records;
    // An empty list asks for all cameras. Ids that do not exist are passed over without an error,
    // and the records follow the order of the map, not that of the request.
    for (const auto& [id, c] : state_.cameras)
        if (ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end()) records.push_back(StatusRecord(c));
    return {81, PackRecords([](uint32_t n) { return SimWriter().Dword(0).Word(3).Dword(n).Data(); }, records)};
}

SimNvr::Reply SimNvr::SysInfo() const {
    const SimSystem& s = state_.system;
    SimWriter w;
    w.Dword(0).Fixed(s.name, 60).Fixed(s.serial, 20);
    w.Dword(s.userLimit).Dword(s.cameraLimit).Dword(s.mediaPort).Dword(s.mobilePort).Dword(s.featureWord);
    w.Dword(s.dsvrSwitch).Dword(s.dsvrAddress).ByteLengthText(s.dsvrAccount).ByteLengthText(s.dsvrPassword);
    w.Dword(s.dsvrState).Word(0).Word(s.serverFeatures);
    // The cameras and ONVIF devices in use are counted from the current state, so they follow
    // additions and deletions by themselves.
    w.Dword(s.cameraCapacity).Dword(static_cast<uint32_t>(state_.cameras.size())).Dword(s.bitRateLimit);
    w.Fixed(s.deviceCode, 8).Dword(s.onvifCapacity).Dword(state_.OnvifInUse()).Dword(s.capabilities).Dword(s.analysisCameras);
    // Without forwarding the packet ends here, four values shorter.
    if (s.hasForwarding)
        for (uint32_t v : s.forwarding) w.Dword(v);
    return {51, {w.Data()}};
}

SimNvr::Reply SimNvr::SetSysInfo(const std::vector<uint8_t>& p) {
    SimReader r(p);
    const uint32_t n = r.Dword();
    SimSystem& s = state_.system;
    // Maps each key to the value it sets; a key that is not listed is refused. Key 15 is listed
    // only to pass that check, as its value is not stored.
    std::map<uint8_t, uint32_t*> settings = {{1, &s.userLimit},  {2, &s.cameraLimit},       {3, &s.dsvrSwitch},
                                             {5, &s.mediaPort},  {6, &s.mobilePort},        {9, &s.featureWord},
                                             {10, &s.forwarding[0]}, {11, &s.forwarding[1]}, {12, &s.forwarding[2]},
                                             {13, &s.forwarding[3]}, {15, &s.rtmpRefreshes}};
    std::vector<std::pair<uint8_t, uint32_t>> items;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t key = r.Byte();
        items.emplace_back(key, r.Dword());
    }
    // Stored before the check, so a test can see the items of a refused request too.
    s.lastSysInfoItems = items;
    for (const auto& [key, value] : items)
        if (!settings.count(key)) return {53, {ResultOnly(kNotFound)}};
    // Reached only when all keys are known. Items apply in the order sent, so the last one wins
    // when a key repeats.
    for (const auto& [key, value] : items) {
        if (key == 15) ++s.rtmpRefreshes;  // an action, not a value
        else *settings[key] = value;
    }
    return {53, {ResultOnly(0)}};
}

SimNvr::Reply SimNvr::SetDSVRInfo(const std::vector<uint8_t>& p) {
    SimReader r(p);
    SimSystem& s = state_.system;
    s.dsvrAddress = r.Dword();
    s.dsvrAccount = r.ByteLengthText();
    s.dsvrPassword = r.ByteLengthText();
    return {55, {ResultOnly(0)}};
}

// A new verification code for each request: "VC" and six digits, eight bytes, no terminator; or
// the code the state gives.
SimNvr::Reply SimNvr::ForgetPassword(const std::vector<uint8_t>& p) {
    const std::string user = SimReader(p).Fixed(20);
    // An unknown user gets eight zero bytes in place of a code.
    if (user != "admin") return {93, {Packet(8, 0)}};
    if (state_.verificationCode) {
        Packet given(8, 0);
        // Takes at most eight bytes; a shorter code keeps zeros behind it.
        std::copy_n(state_.verificationCode->begin(), std::min<size_t>(8, state_.verificationCode->size()), given.begin());
        return {93, {given}};
    }
    char code[9];
    // The counter rises first, so from 0 the first code is VC000001. The remainder keeps it to six
    // digits: after VC999999 comes VC000000. The ninth byte of the buffer holds the terminator,
    // which is not sent.
    std::snprintf(code, sizeof code, "VC%06u", static_cast<unsigned>(++state_.verificationCodes % 1000000));
    return {93, {Packet(code, code + 8)}};
}

SimNvr::Reply SimNvr::SetName(const std::vector<uint8_t>& p) {
    state_.system.name = SimReader(p).Fixed(60);
    return {77, {ResultOnly(0)}};
}

SimNvr::Reply SimNvr::ModifyAdminPassword(const std::vector<uint8_t>& p) {
    // The new password arrives as Base64 in a field of 60 bytes. If nothing comes out of decoding,
    // the old password stays. Sessions already logged in are not affected, since only
    // CheckResponse uses the password.
    const std::string password = SimBase64Decode(SimReader(p).Fixed(60));
    if (password.empty()) return {83, {ResultOnly(kRefused)}};
    state_.adminPassword = password;
    return {83, {ResultOnly(0)}};
}

SimNvr::Reply SimNvr::SysFigures() const {
    const SimSystem& s = state_.system;
    SimWriter w;
    w.Dword(0).Word(s.cpuLoad).Dword(s.memory).Dword(static_cast<uint32_t>(s.interfaces.size()));
    for (const auto& [kind, bandwidth] : s.interfaces) w.Byte(kind).Dword(bandwidth);
    // The disk figures depend on the interface count: when that is 0, the uptime follows it
    // directly.
    if (!s.interfaces.empty()) w.Dword(s.diskTotal).Dword(s.diskFree);
    w.Dword(s.uptime).DwordLengthText(s.version);
    for (uint8_t t : s.temperatures) w.Byte(t);
    return {99, {w.Data()}};
}

SimNvr::Reply SimNvr::SysCmd(const std::vector<uint8_t>& p) {
    SimReader r(p);
    const uint32_t command = r.Dword();
    // The length and the bytes of the argument are read past; no command here uses them.
    r.Take(r.Dword());
    if (command != 1 && command != 2 && command != 4) return {123, {ResultOnly(kNotFound)}};
    // Command 4 puts the sample state back but keeps the password, so clients can still log in
    // with it. Logins live in the sessions and survive as well. Commands 1 and 2 are only
    // recorded.
    if (command == 4) {
        const std::string password = state_.adminPassword;
        state_ = SimNvrState::Sample();
        state_.adminPassword = password;
    }
    // Set after the reset, which would otherwise wipe it.
    state_.system.lastSysCmd = command;
    return {123, {ResultOnly(0)}};
}

}  // namespace nvrsim
