#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "CNVRCmdBase.h"
#include "INVRCmdCommandSink.h"
#include "INVRCmdCommandSink_MCast.h"
#include "INVRCmdConnectSink.h"
#include "TLib/vtimer.h"

class CNVRCmdConnect;
class INVRIntraMgrSink;
namespace CameraSearchMan {
class INVRLocalSearch;
}

// The one object per NVR through which the program talks to it: its record, the choice between
// its own connection and the search's multicast group, the login exchange (logged in again by
// itself after a reconnect), the enciphered password slot, and the offline wait of an NVR found
// by the search whose connection was lost.
class CNVRCmdIntra : public CNVRCmdBase,
                     public INVRCmdCommandSink,
                     public INVRCmdCommandSink_MCast,
                     public INVRCmdConnectSink,
                     public vtimersink {
public:
    static constexpr uint32_t kOfflineWaitMs = 30000;

    // type 0: found by the search, 1: added by address. A null record gives an all-zero one.
    CNVRCmdIntra(uint8_t type, const NVRRecord* record, CameraSearchMan::INVRLocalSearch* search,
                 INVRIntraMgrSink* owner);
    ~CNVRCmdIntra() override;

    uint32_t GetDeviceID() override { return record_.DeviceID; }
    uint32_t GetClientID() override { return record_.ClientID; }
    uint8_t GetHeaderByte1() override { return record_.HeaderByte1; }
    uint32_t GetIP() override { return record_.IP; }
    uint16_t GetPort() override { return record_.Port; }
    const NVRRecord* GetRecord() override { return &record_; }
    uint8_t GetType() override { return type_; }
    uint8_t GetState() override { return state_; }
    void SetDeviceID(uint32_t id) override { record_.DeviceID = id; }
    void SetClientID(uint32_t id) override { record_.ClientID = id; }
    void SetHeaderByte1(uint8_t value) override { record_.HeaderByte1 = value; }
    void SetIP(uint32_t ip) override { record_.IP = ip; }
    void SetPort(uint16_t port) override { record_.Port = port; }
    void SetRecord(const NVRRecord& record) override { record_ = record; }
    void SetPassword(const std::string& password) override;
    bool Login(const std::string& password) override;
    bool CheckPassword(const std::string& password) override;
    std::string GetDeviceCode() override { return deviceCode_; }
    void SetDeviceCode(const std::string& code) override { deviceCode_ = code; }
    void OnLoginReply(uint16_t transactionID, uint16_t replyCommandID, const void* reply, uint16_t requestCommandID,
                      const void* keptRequest) override;
    bool SendData(const uint8_t* bytes, uint32_t length, NVRSendMode mode) override;
    std::string GetPassword();

    // Starts the connection race; false (state unchanged) when nothing could start.
    bool Connect(uint32_t ipv4, uint16_t port);
    bool IsLoggedIn() const { return loggedIn_; }
    // The number of the login step in flight, 0 when none.
    uint16_t GetLoginTransaction() const { return loginTransaction_; }

    void OnCommandData(const uint8_t* bytes, uint32_t length, CNVRCmdConnect* connector) override;
    void OnMCastData(const uint8_t* bytes, uint32_t length, uint32_t ip, uint16_t port, int32_t kind) override;
    void OnConnectResult(int result, CNVRCmdConnect* connector) override;
    void OnConnectClosed(int reason, CNVRCmdConnect* connector) override;
    void on_timer(uint32_t id) override;

    // Kept here by the add-by-address dialog while its attempt runs.
    std::wstring statusText;
    std::string addressText;
    uint16_t portValue = 0;
    std::string passwordText;

private:
    void StopOfflineWait();
    // A login that ran over the search group belongs to no connection: once the NVR's own
    // connection stands, it runs again there, and only that run's outcome is reported.
    void MoveLoginToConnection();

    NVRRecord record_{};
    uint8_t type_;
    uint8_t state_ = 0;
    uint16_t loginTransaction_ = 0;
    bool loggedIn_ = false;
    bool loginOverGroup_ = false;
    // Steps of logins moved to the connection: their late answers are no one's any more.
    std::set<uint16_t> movedLoginSteps_;
    std::string password_;
    std::string deviceCode_;
    std::unique_ptr<CNVRCmdConnect> connector_;
    CameraSearchMan::INVRLocalSearch* search_;
    vtimer* offlineTimer_ = nullptr;
    uint32_t offlineTimerId_ = 0;
    INVRIntraMgrSink* owner_;
};
