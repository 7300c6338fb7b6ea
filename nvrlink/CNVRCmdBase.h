#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "NVRRecord.h"
#include "NVRSendMode.h"

class CNVRCmdBaseProxy;
class CNVRCmdBaseSink;

// The abstract endpoint of one NVR: its non-virtual part sends requests and receives
// replies through the proxy; the concrete endpoint supplies identity, record, login
// and the packet path.
class CNVRCmdBase {
public:
    CNVRCmdBase();
    virtual ~CNVRCmdBase();
    CNVRCmdBase(const CNVRCmdBase&) = delete;
    CNVRCmdBase& operator=(const CNVRCmdBase&) = delete;

    virtual uint32_t GetDeviceID() = 0;
    virtual uint32_t GetClientID() = 0;
    virtual uint8_t GetHeaderByte1() = 0;
    virtual uint32_t GetIP() = 0;
    virtual uint16_t GetPort() = 0;
    virtual const NVRRecord* GetRecord() = 0;
    virtual uint8_t GetType() = 0;   // 0 found by the search, 1 added by address
    virtual uint8_t GetState() = 0;  // 0 failed, 1 connected, 2 closed, 3 connecting
    virtual void SetDeviceID(uint32_t id) = 0;
    virtual void SetClientID(uint32_t id) = 0;
    virtual void SetHeaderByte1(uint8_t value) = 0;
    virtual void SetIP(uint32_t ip) = 0;
    virtual void SetPort(uint16_t port) = 0;
    virtual void SetRecord(const NVRRecord& record) = 0;
    virtual void SetPassword(const std::string& password) = 0;
    virtual bool Login(const std::string& password) = 0;
    virtual bool CheckPassword(const std::string& password) = 0;
    virtual std::string GetDeviceCode() = 0;
    virtual void SetDeviceCode(const std::string& code) = 0;
    // Reply code 0, with no reply: the step was given up unanswered (after the sink heard of it).
    virtual void OnLoginReply(uint16_t transactionID, uint16_t replyCommandID, const void* reply,
                              uint16_t requestCommandID, const void* keptRequest) = 0;
    virtual bool SendData(const uint8_t* bytes, uint32_t length, NVRSendMode mode) = 0;

    // The transaction number of the request, 0 when it could not be encoded, sent or recorded.
    uint16_t SendCmd(uint32_t commandID, const void* request, NVRSendMode mode);
    // True when the packet was accepted and its payload decoded.
    bool ReceiveData(const uint8_t* bytes, uint32_t length);
    // Returns the previous sink.
    CNVRCmdBaseSink* SetSink(CNVRCmdBaseSink* sink);
    // The requests waiting for their replies: (transaction number, command), by number.
    std::vector<std::pair<uint16_t, uint16_t>> GetPendingRequests() const;

    uint8_t GetDeviceVariant() const { return deviceVariant_; }
    void SetDeviceVariant(uint8_t variant) { deviceVariant_ = variant; }

private:
    std::unique_ptr<CNVRCmdBaseProxy> proxy_;
    uint8_t deviceVariant_ = 0;
};
