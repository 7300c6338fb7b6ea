/*
 * Test doubles for both ends of the command transport. Outgoing packets reach SendData, which
 * passes them to a replaceable function; the default one copies them into a list and answers
 * sendOk. On the way back, login replies arrive at OnLoginReply and other results at the sink.
 * Both record what they get before calling an optional hook, so a test can check the lists
 * afterwards or act in the middle of a callback.
 */
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CNVRCmdBase.h"
#include "CNVRCmdBaseSink.h"

namespace nvrtest {

// An endpoint whose identity lives in a plain record and whose packets go to a function
// (a list in the transport tables, a socket in the exchange with the simulated NVR).
class TestEndpoint : public CNVRCmdBase {
public:
    struct LoginReply {
        uint16_t transactionID, replyCode, requestCode;
        bool parsed;
    };

    // The bytes are stored before sendOk is read, so a refused packet still appears in sent. The
    // default captures this, so a copied endpoint would go on recording into the original.
    std::function<bool(const uint8_t*, uint32_t, NVRSendMode)> send = [this](const uint8_t* b, uint32_t n, NVRSendMode) {
        sent.emplace_back(b, b + n);
        return sendOk;
    };
    std::function<void(const LoginReply&, const void* reply)> onLogin;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<LoginReply> logins;
    bool sendOk = true;
    NVRRecord record{};

    uint32_t GetDeviceID() override { return record.DeviceID; }
    uint32_t GetClientID() override { return record.ClientID; }
    uint8_t GetHeaderByte1() override { return record.HeaderByte1; }
    uint32_t GetIP() override { return record.IP; }
    uint16_t GetPort() override { return record.Port; }
    const NVRRecord* GetRecord() override { return &record; }
    uint8_t GetType() override { return 1; }
    uint8_t GetState() override { return 1; }
    void SetDeviceID(uint32_t id) override { record.DeviceID = id; }
    void SetClientID(uint32_t id) override { record.ClientID = id; }
    void SetHeaderByte1(uint8_t value) override { record.HeaderByte1 = value; }
    void SetIP(uint32_t ip) override { record.IP = ip; }
    void SetPort(uint16_t port) override { record.Port = port; }
    void SetRecord(const NVRRecord& r) override { record = r; }
    void SetPassword(const std::string&) override {}
    bool Login(const std::string&) override { return false; }
    bool CheckPassword(const std::string&) override { return false; }
    std::string GetDeviceCode() override { return {}; }
    void SetDeviceCode(const std::string&) override {}
    // The list keeps only whether the reply was decoded; a test that needs its contents must read
    // them inside onLogin.
    void OnLoginReply(uint16_t transactionID, uint16_t replyCode, const void* reply, uint16_t requestCode,
                      const void*) override {
        logins.push_back({transactionID, replyCode, requestCode, reply != nullptr});
        if (onLogin) onLogin(logins.back(), reply);
    }
    bool SendData(const uint8_t* bytes, uint32_t length, NVRSendMode mode) override { return send(bytes, length, mode); }
};

// Records every result; a hook may act from inside the callback.
class RecordingSink : public CNVRCmdBaseSink {
public:
    // The header is copied, but kept is the bare pointer from the callback: read through it only
    // inside the hook, and afterwards compare it with null at most.
    struct Result {
        NVRCmdHeader header;
        bool parsed;
        uint16_t requestCode;
        const void* kept;
    };
    std::vector<Result> results;
    std::function<void(const Result&, const void* reply)> hook;

    void OnCmdResult(CNVRCmdBase*, const NVRCmdHeader* header, const void* reply, uint16_t requestCode,
                     const void* kept) override {
        const Result result{*header, reply != nullptr, requestCode, kept};
        results.push_back(result);
        if (hook) hook(result, reply);  // a copy: the hook may add results
    }
};

}  // namespace nvrtest
