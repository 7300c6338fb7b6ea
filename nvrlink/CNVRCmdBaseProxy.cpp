#include "CNVRCmdBaseProxy.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <utility>
#include <string>
#include <vector>

#include "CNVRCmdBase.h"
#include "CNVRCmdBaseSink.h"
#include "CreateNVRCmdFunc.h"
#include "NVRCmdTrace.h"
#include "ReplyCodes.h"
#include "platform/net/Network.h"
#include "platform/time/clock.h"

namespace {

constexpr uint32_t kGiveUpMs = 180000;
constexpr uint16_t kCameraStatusReply = 81;
constexpr uint16_t kWriteImageReply = 129;

bool IsLoginPair(uint16_t request, uint16_t reply) { return (request == 1 && reply == 2) || (request == 3 && reply == 4); }
bool IsLoginRequest(uint16_t request) { return request == 1 || request == 3; }

}  // namespace

CNVRCmdBaseProxy::CNVRCmdBaseProxy(CNVRCmdBase& owner) : owner_(owner), headerCodec_(CreateNVRCmdFunc(0)) {}

// Pending codecs go with the map, unreported.
CNVRCmdBaseProxy::~CNVRCmdBaseProxy() {
    *alive_ = false;
    DestroyVTimer(timer_);
}

CNVRCmdBaseSink* CNVRCmdBaseProxy::SetSink(CNVRCmdBaseSink* sink) { return std::exchange(sink_, sink); }

uint16_t CNVRCmdBaseProxy::NextTransactionID() {
    transactionCounter_ = transactionCounter_ == 0xFFFF ? 1 : transactionCounter_ + 1;
    return transactionCounter_;
}

uint16_t CNVRCmdBaseProxy::SendCmd(uint16_t commandID, const void* request, NVRSendMode mode) {
    if (request == nullptr) return 0;
    std::shared_ptr<CNVRCmdFunc> codec = CreateNVRCmdFunc(commandID);
    if (!codec) return 0;
    const uint8_t* payload = nullptr;
    uint32_t length = 0;
    try {
        payload = codec->Encode(request, length);
    } catch (const std::exception&) {
        payload = nullptr;
    }
    if (payload == nullptr) return 0;
    const uint32_t segments = std::max<uint32_t>(1, (length + kNVRSegmentPayload - 1) / kNVRSegmentPayload);
    // SegmentTotal is one byte: a longer message could not be described, so it is refused.
    if (segments > kNVRMaxSegments) {
        NVRCmdTrace("SendCmd CMDID: " + std::to_string(commandID) + " Err, too long");
        return 0;
    }

    NVRCmdHeader header{};
    header.GroupCode = kNVRGroupCode;
    header.CommandID = commandID;
    header.SegmentTotal = static_cast<uint8_t>(segments);
    header.TransactionID = NextTransactionID();
    header.DeviceID = owner_.GetDeviceID();
    header.ClientID = owner_.GetClientID();
    header.DeviceVariant = owner_.GetDeviceVariant();

    std::array<uint8_t, kNVRHeaderSize + kNVRSegmentPayload> packet;
    // The segments leave together: nobody waits for an answer before the last of them is sent.
    const NetSendTogether together;
    for (uint32_t k = 1; k <= segments; ++k) {
        header.SegmentIndex = static_cast<uint8_t>(k);
        uint32_t headerLength = 0;
        const uint8_t* wire = headerCodec_->Encode(&header, headerLength);
        std::memcpy(packet.data(), wire, kNVRHeaderSize);
        const uint32_t offset = (k - 1) * kNVRSegmentPayload;
        const uint32_t chunk = std::min(length - offset, kNVRSegmentPayload);
        if (chunk != 0) std::memcpy(packet.data() + kNVRHeaderSize, payload + offset, chunk);
        if (!owner_.SendData(packet.data(), kNVRHeaderSize + chunk, mode)) return 0;
    }
    if (!AddPending(header, std::move(codec), request)) return 0;
    return header.TransactionID;
}

std::vector<std::pair<uint16_t, uint16_t>> CNVRCmdBaseProxy::Pending() const {
    std::vector<std::pair<uint16_t, uint16_t>> pending;
    for (const auto& [id, entry] : pending_) pending.emplace_back(id, entry.CommandID);
    return pending;
}

std::vector<std::pair<PendingCommand, const char*>> CNVRCmdBaseProxy::TakeGivenUp(uint16_t resent) {
    const uint32_t now = GetTickCount();
    std::vector<std::pair<PendingCommand, const char*>> givenUp;
    for (auto it = pending_.begin(); it != pending_.end();) {
        const PendingCommand& entry = it->second;
        const char* reason = nullptr;
        if (resent != 0 && entry.TransactionID == resent)
            reason = "Resend";
        else if (static_cast<uint32_t>(now - entry.sentTick) >= kGiveUpMs)  // wraps with the tick
            reason = "TimeOut";
        if (reason == nullptr) {
            ++it;
            continue;
        }
        givenUp.emplace_back(std::move(it->second), reason);
        it = pending_.erase(it);
    }
    return givenUp;
}

bool CNVRCmdBaseProxy::ReportGivenUp(const std::vector<std::pair<PendingCommand, const char*>>& givenUp,
                                     uint8_t variant) {
    const std::shared_ptr<bool> alive = alive_;
    for (const auto& [entry, reason] : givenUp) {
        if (!*alive) return false;
        NVRCmdTrace("SendCmd TransID: " + std::to_string(entry.TransactionID) + " CMDID: " +
                    std::to_string(entry.CommandID) + " Err, " + reason);
        if (sink_ != nullptr) {
            NVRCmdHeader header{};
            header.TransactionID = entry.TransactionID;
            header.DeviceVariant = variant;
            sink_->OnCmdResult(&owner_, &header, nullptr, entry.CommandID, entry.keptRequest);
        }
        // The endpoint stops waiting for a login step nobody answered, so that nothing takes
        // the login for still running.
        if (*alive && IsLoginRequest(entry.CommandID))
            owner_.OnLoginReply(entry.TransactionID, 0, nullptr, entry.CommandID, entry.keptRequest);
    }
    return *alive;
}

bool CNVRCmdBaseProxy::AddPending(const NVRCmdHeader& sent, std::shared_ptr<CNVRCmdFunc> codec, const void* request) {
    // Entries given up leave the map before the sink hears of them, so that the sink may
    // send again from its callback.
    if (!ReportGivenUp(TakeGivenUp(sent.TransactionID), sent.DeviceVariant)) return false;

    const void* kept = codec->KeepRequest(request);
    if (kept == nullptr) return false;
    pending_[sent.TransactionID] = PendingCommand{sent.TransactionID, sent.CommandID, std::move(codec), kept, GetTickCount()};
    ArmTimer();
    return true;
}

// Due when the oldest waiting request reaches the give-up time; stopped while none waits.
void CNVRCmdBaseProxy::ArmTimer() {
    if (pending_.empty()) {
        if (timer_ != nullptr) timer_->kill(timerId_);
        timerId_ = 0;
        timerDue_.reset();
        return;
    }
    const uint32_t now = GetTickCount();
    uint32_t due = kGiveUpMs;
    for (const auto& [id, entry] : pending_) {
        const uint32_t age = now - entry.sentTick;
        due = std::min(due, age >= kGiveUpMs ? 1u : kGiveUpMs - age);
    }
    // A timer that fires before the oldest request is due re-arms itself then: left as it is,
    // a request after request (a firmware upload's blocks) costs no trip to the timer thread.
    if (timerId_ != 0 && timerDue_ && static_cast<int32_t>(*timerDue_ - (now + due)) <= 0) return;
    if (timer_ == nullptr) timer_ = CreateVTimer();
    if (timer_ == nullptr) return;  // the next send still gives old requests up
    if (timerId_ == 0 || timer_->restart(timerId_, due) == 0) timerId_ = timer_->start(this, due);
    timerDue_ = now + due;
}

void CNVRCmdBaseProxy::on_timer(uint32_t) {
    timerDue_.reset();
    auto givenUp = TakeGivenUp(0);
    ArmTimer();
    ReportGivenUp(givenUp, owner_.GetDeviceVariant());
}

bool CNVRCmdBaseProxy::ReceiveData(const uint8_t* bytes, uint32_t length) {
    if (bytes == nullptr || length < kNVRHeaderSize) return false;
    NVRCmdHeader header{};
    try {
        const auto* decoded = static_cast<const NVRCmdHeader*>(headerCodec_->Decode(bytes, length));
        if (decoded == nullptr) return false;
        header = *decoded;  // a copy: a nested send must not disturb it
    } catch (const std::exception&) {
        return false;
    }
    if (header.GroupCode != kNVRGroupCode) {
        NVRCmdTrace("ReceiveData GroupCode Err");
        return false;
    }
    if (header.SegmentTotal == 0 || header.SegmentIndex == 0 || header.SegmentIndex > header.SegmentTotal) {
        NVRCmdTrace("ReceiveData Segment Err");
        return false;
    }
    if (owner_.GetDeviceID() == 0 && owner_.GetClientID() == 0 && owner_.GetHeaderByte1() == 0) {
        owner_.SetDeviceID(header.DeviceID);
        owner_.SetClientID(header.ClientID);
        owner_.SetHeaderByte1(header.HeaderByte1);
    }
    if (header.DeviceID != owner_.GetDeviceID()) {
        NVRCmdTrace("ReceiveData DeviceID Err");
        return false;
    }
    if (header.ClientID != owner_.GetClientID()) {
        NVRCmdTrace("ReceiveData ClientID Err");
        return false;
    }
    if (header.DeviceVariant != owner_.GetDeviceVariant()) owner_.SetDeviceVariant(header.DeviceVariant);
    return DispatchReply(header, bytes + kNVRHeaderSize, length - kNVRHeaderSize);
}

bool CNVRCmdBaseProxy::DispatchReply(const NVRCmdHeader& header, const uint8_t* payload, uint32_t length) {
    uint16_t requestCommandID = 0;
    const void* kept = nullptr;
    // Holds the request codec (and so the kept request) until dispatch ends, whatever a
    // nested send does to the map meanwhile.
    std::shared_ptr<CNVRCmdFunc> requestCodec;
    const auto found = pending_.find(header.TransactionID);
    if (found != pending_.end() && !IsExpectedReply(found->second.CommandID, header.CommandID)) {
        // Not the answer to this request: the sink hears of it, unparsed, and the request
        // (a login step too) still waits for its own reply.
        NVRCmdTrace("ReceiveData CMDID: " + std::to_string(header.CommandID) + " does not answer " +
                    std::to_string(found->second.CommandID));
        requestCodec = found->second.codec;
        if (sink_ != nullptr)
            sink_->OnCmdResult(&owner_, &header, nullptr, found->second.CommandID, found->second.keptRequest);
        return false;
    }
    if (found != pending_.end()) {
        requestCommandID = found->second.CommandID;
        kept = found->second.keptRequest;
        requestCodec = found->second.codec;
    } else if (header.CommandID != kCameraStatusReply && header.CommandID != kWriteImageReply) {
        NVRCmdTrace("ReceiveData TransactionID Lost");
        return false;
    }

    std::unique_ptr<CNVRCmdFunc> replyCodec = CreateNVRCmdFunc(header.CommandID);
    const void* reply = nullptr;
    if (replyCodec) {
        try {
            reply = replyCodec->Decode(payload, length);
        } catch (const std::exception&) {
            reply = nullptr;
        }
    }

    if (IsLoginPair(requestCommandID, header.CommandID))
        owner_.OnLoginReply(header.TransactionID, header.CommandID, reply, requestCommandID, kept);
    else if (sink_ != nullptr)
        sink_->OnCmdResult(&owner_, &header, reply, requestCommandID, kept);

    if (requestCodec && header.SegmentIndex == header.SegmentTotal) {
        // Looked up again: the sink may have given the entry up or reused its number.
        const auto again = pending_.find(header.TransactionID);
        if (again != pending_.end() && again->second.codec == requestCodec) pending_.erase(again);
    }
    return reply != nullptr;
}
