#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "CNVRCmdFunc.h"
#include "NVRCmdHeader.h"
#include "NVRSendMode.h"
#include "PendingCommand.h"
#include "TLib/vtimer.h"

class CNVRCmdBase;
class CNVRCmdBaseSink;

// Numbers requests, cuts them into segments, remembers the ones waiting for an answer,
// matches replies to them and hands every result to the sink. A request unanswered for 180 s
// is given up by a timer of its own (and, as before, by the next send after that time); a
// reply whose code does not answer its request reaches the sink without a parsed reply and
// leaves the request waiting.
class CNVRCmdBaseProxy final : public vtimersink {
public:
    explicit CNVRCmdBaseProxy(CNVRCmdBase& owner);
    ~CNVRCmdBaseProxy();
    CNVRCmdBaseProxy(const CNVRCmdBaseProxy&) = delete;
    CNVRCmdBaseProxy& operator=(const CNVRCmdBaseProxy&) = delete;

    CNVRCmdBaseSink* SetSink(CNVRCmdBaseSink* sink);
    uint16_t SendCmd(uint16_t commandID, const void* request, NVRSendMode mode);
    bool ReceiveData(const uint8_t* bytes, uint32_t length);
    // (transaction number, command) of each request waiting for its reply.
    std::vector<std::pair<uint16_t, uint16_t>> Pending() const;
    void on_timer(uint32_t id) override;

private:
    // Takes out the requests given up: those as old as the give-up time, and the one whose
    // number a new request reuses (resent, 0 for none). Each with the reason to trace.
    std::vector<std::pair<PendingCommand, const char*>> TakeGivenUp(uint16_t resent);
    // Tells the sink of each (zero header but for the number); false when that destroyed us.
    bool ReportGivenUp(const std::vector<std::pair<PendingCommand, const char*>>& givenUp, uint8_t variant);
    void ArmTimer();

    uint16_t NextTransactionID();
    bool AddPending(const NVRCmdHeader& sent, std::shared_ptr<CNVRCmdFunc> codec, const void* request);
    bool DispatchReply(const NVRCmdHeader& header, const uint8_t* payload, uint32_t length);

    CNVRCmdBase& owner_;
    CNVRCmdBaseSink* sink_ = nullptr;
    uint16_t transactionCounter_ = 0;
    std::unique_ptr<CNVRCmdFunc> headerCodec_;
    std::map<uint16_t, PendingCommand> pending_;
    vtimer* timer_ = nullptr;
    uint32_t timerId_ = 0;
    std::optional<uint32_t> timerDue_;  // the tick the timer fires at, until it fires
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
