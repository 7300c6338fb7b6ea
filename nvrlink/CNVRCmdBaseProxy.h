#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "CNVRCmdFunc.h"
#include "NVRCmdHeader.h"
#include "NVRSendMode.h"
#include "PendingCommand.h"

class CNVRCmdBase;
class CNVRCmdBaseSink;

// Numbers requests, cuts them into segments, remembers the ones waiting for an answer,
// matches replies to them and hands every result to the sink. Old requests expire only
// when a later request is sent; there is no timer.
class CNVRCmdBaseProxy {
public:
    explicit CNVRCmdBaseProxy(CNVRCmdBase& owner);
    ~CNVRCmdBaseProxy();
    CNVRCmdBaseProxy(const CNVRCmdBaseProxy&) = delete;
    CNVRCmdBaseProxy& operator=(const CNVRCmdBaseProxy&) = delete;

    CNVRCmdBaseSink* SetSink(CNVRCmdBaseSink* sink);
    uint16_t SendCmd(uint16_t commandID, const void* request, NVRSendMode mode);
    bool ReceiveData(const uint8_t* bytes, uint32_t length);

private:
    uint16_t NextTransactionID();
    bool AddPending(const NVRCmdHeader& sent, std::shared_ptr<CNVRCmdFunc> codec, const void* request);
    bool DispatchReply(const NVRCmdHeader& header, const uint8_t* payload, uint32_t length);

    CNVRCmdBase& owner_;
    CNVRCmdBaseSink* sink_ = nullptr;
    uint16_t transactionCounter_ = 0;
    std::unique_ptr<CNVRCmdFunc> headerCodec_;
    std::map<uint16_t, PendingCommand> pending_;
};
