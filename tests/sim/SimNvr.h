#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SimNvrState.h"
#include "SimReply.h"

namespace nvrsim {

// Faults the simulated NVR can be told to commit in its replies.
struct SimFaults {
    bool wrongClientId = false;   // replies carry another ClientID
    bool segmentIndexZero = false;
    bool truncateReply = false;   // every reply packet loses the second half of its payload
    uint16_t truncateCode = 0;    // only the packets of replies with this code do
    bool noAnswer = false;
};

// What the simulated NVR does with one command code in place of its usual answer, so a page
// test can meet a refusal, silence, a wrong reply or a list cut short. Knobs of one code
// combine: a refusal is answered under the other reply code and cut like any reply.
struct SimCommandKnob {
    std::optional<uint32_t> refuseWith;  // answer "code + 1" with only this result; the state stays
    bool unanswered = false;             // say nothing at all
    std::optional<uint16_t> replyCode;   // answer under this reply code instead
    uint32_t recordsPerSegment = 0;      // list replies: at most this many records a segment (0: as fit)
    std::optional<size_t> payloadBytes;  // every segment's payload cut to this many bytes
};

// One client's conversation: login progress and requests still arriving in segments.
struct SimSession {
    std::array<uint8_t, 16> challenge{};
    bool challenged = false;
    bool loggedIn = false;
    std::map<uint16_t, std::vector<uint8_t>> partial;  // by TransactionID
};

// The NVR's side of the command protocol over a shared state: one request packet in,
// the reply packets out (and, after a record change, an unasked camera status).
class SimNvr {
public:
    explicit SimNvr(SimNvrState& state) : state_(state) {}

    std::vector<Packet> OnPacket(SimSession& session, const uint8_t* data, size_t size);

    SimFaults faults;
    // By request code.
    std::map<uint16_t, SimCommandKnob> knobs;
    // The payload of the last request of each code, as it arrived.
    std::map<uint16_t, std::vector<uint8_t>> lastPayloads;
    uint32_t deviceId = 0x00C0FFEE;
    uint32_t clientId = 0x00001234;
    uint8_t headerByte1 = 0x5A;
    uint8_t variant = 2;
    bool requireLogin = true;
    // Requests of these codes are refused with the given result code (a reply of code + 1
    // carrying nothing but it).
    std::map<uint16_t, uint32_t> refuse;
    // The command code of every whole request, in arrival order.
    std::vector<uint16_t> requests;
    // Result code of a refused login, and of a command before login.
    static constexpr uint32_t kRefused = kSimRefused;
    static constexpr uint32_t kNotFound = kSimNotFound;

    SimNvrState& State() { return state_; }
    // A reply sent unasked (transaction id 0), framed for the wire.
    std::vector<Packet> Unasked(const SimReply& reply) const { return Frame(reply, 0); }

private:
    using Reply = SimReply;

    std::vector<Reply> Answer(SimSession& session, uint16_t code, const std::vector<uint8_t>& payload);
    std::vector<Reply> Handle(SimSession& session, uint16_t code, const std::vector<uint8_t>& payload);
    std::vector<Packet> Frame(const Reply& reply, uint16_t transactionId) const;

    Reply Challenge(SimSession& session, const std::vector<uint8_t>& payload);
    Reply CheckResponse(SimSession& session, const std::vector<uint8_t>& payload);
    Reply GroupList() const;
    Reply CameraList(const std::vector<uint8_t>& payload) const;
    Reply AddGroup(const std::vector<uint8_t>& payload);
    Reply MoveGroup(const std::vector<uint8_t>& payload);
    Reply ModifyGroup(const std::vector<uint8_t>& payload);
    Reply DeleteGroup(const std::vector<uint8_t>& payload);
    Reply AddCamera(const std::vector<uint8_t>& payload);
    Reply MoveCamera(const std::vector<uint8_t>& payload);
    Reply ModifyCamera(const std::vector<uint8_t>& payload);
    Reply DeleteCamera(const std::vector<uint8_t>& payload);
    Reply GetPolicy(const std::vector<uint8_t>& payload) const;
    Reply SetPolicy(const std::vector<uint8_t>& payload, bool withLayout);
    Reply ControlRecord(const std::vector<uint8_t>& payload);
    Reply CameraStatus(const std::vector<uint8_t>& payload) const;
    Reply SysInfo() const;
    Reply ForgetPassword(const std::vector<uint8_t>& payload);
    Reply SetSysInfo(const std::vector<uint8_t>& payload);
    Reply SetDSVRInfo(const std::vector<uint8_t>& payload);
    Reply SetName(const std::vector<uint8_t>& payload);
    Reply ModifyAdminPassword(const std::vector<uint8_t>& payload);
    Reply SysFigures() const;
    Reply SysCmd(const std::vector<uint8_t>& payload);

    SimNvrState& state_;
};

}  // namespace nvrsim
