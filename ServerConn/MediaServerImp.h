#pragma once

// One session with a media server: a command connection and, per camera key, at most one media
// connection. It logs in on every connection it is handed, turns each whole message into one
// sink event, each channel request into one message, and receives each camera's media.
// How connections are made belongs to the subclasses.
//
// A sink may end the session (the facade deletes it) or close a camera's media inside any
// event: the object then stops at once and is freed when the outermost callback returns.

#include "ConnectionEndpoint.h"
#include "IMSCommand.h"
#include "IMSMedia.h"
#include "MSConnectionContext.h"
#include "MediaSegmentStore.h"
#include "MediaServerCompose.h"
#include "net/Network.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CMediaServerImp : public INetConnectionSink, public IMediaServerComposeSink, protected INetTimerSink {
public:
    // A log-in that gets no result in this time fails (code 4), so that a silent peer does not
    // leave the item waiting.
    static constexpr uint32_t kLoginTimeoutMs = 60000;

    explicit CMediaServerImp(const MSConnectionContext& context);
    ~CMediaServerImp() override;
    CMediaServerImp(const CMediaServerImp&) = delete;
    CMediaServerImp& operator=(const CMediaServerImp&) = delete;

    // INetConnectionSink
    int OnClose(int reason, INetConnection* connection) override;
    int OnReceiveMedia(const uint8_t* data, int length, INetConnection* connection) override;
    int OnReserved(void*) override { return 0; }
    int OnReceive(const uint8_t* data, int length, INetConnection* connection) override;

    virtual uint32_t GetConnectKind() = 0;
    virtual bool OpenMediaConnection(uint32_t camera, uint8_t transport, uint8_t flag) = 0;
    virtual bool CloseMediaConnection(uint32_t camera) = 0;
    virtual bool KeepMediaConnection(uint32_t camera, INetConnection* connection, bool loggedIn, uint32_t value);
    virtual bool IsSessionConnection(INetConnection* connection);
    virtual void OnCloseAll() {}
    virtual uint8_t GetClientType() = 0;
    virtual uint32_t GetSessionValue() = 0;
    virtual void StartLogin(INetConnection* connection, bool already, uint16_t version, uint32_t kind);
    virtual void OnReply38(uint32_t value, int32_t result) = 0;
    virtual std::string GetUser() = 0;
    virtual std::string GetPassword() = 0;
    virtual bool SetPassword(const char* password) = 0;

    // IMediaServerComposeSink
    void OnComposedMessage(const ServerConn::PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                           INetConnection* connection) override;

    // Called by the facade when it removes the session from inside one of its callbacks: closes
    // everything silently and frees the object when the callback returns. False when no
    // callback runs (the caller deletes it then).
    bool ReleaseInCallback();

    void SetCommandConnection(INetConnection* connection);
    void AddMediaConnection(uint32_t camera, uint8_t transport, INetConnection* connection, uint32_t loginValue,
                            uint8_t flagA, uint8_t flagB);
    void CloseMedia(uint32_t camera);
    void CloseAll();
    void FailLogin(int32_t result);
    void FailMediaConnection(uint32_t camera, int32_t result);

    bool HasCommandConnection() const { return m_pCommand != nullptr; }
    INetConnection* CommandConnection() const { return m_pCommand; }
    // The camera's media connection, null without one.
    INetConnection* MediaConnection(uint32_t camera) const;
    void SetMediaLoggedIn(uint32_t camera);
    bool HasMediaConnection(uint32_t camera) const { return m_media.count(camera) != 0; }
    uint16_t GetProtocolVersion() const { return m_protocolVersion; }
    uint32_t GetServerKind() const { return m_serverKind; }
    int32_t GetId() const { return m_context.id; }

    // Null when there is no such connection or the library cannot say.
    const ServerConn::ConnectionEndpoint* GetCommandEndpoint(bool ex);
    const ServerConn::ConnectionEndpoint* GetMediaEndpoint(uint32_t camera, bool ex);

    // Command-connection requests; false when there is no command connection.
    bool RequestCameraList();
    bool RequestRecTime(uint32_t count, const uint32_t* cameras);
    bool RequestRecHour(uint32_t a, uint32_t b, uint32_t c);
    bool RequestRecMinu(uint32_t camera, uint32_t day, int32_t hour, uint32_t value);
    bool RequestQuality(uint32_t camera);
    bool SendCameraCommand(uint32_t camera, const uint8_t* bytes, uint32_t length);
    bool RequestRecDate(uint32_t camera);
    bool RequestUpdateImage(uint32_t camera, uint32_t mode, const MSImageSourceRecord& source);
    bool RequestPresetSchedule(uint32_t camera, const ServerConn::MSPresetSchedule& schedule);
    bool Request43(uint32_t count, const ServerConn::MSPair* records);
    bool RequestRecordQuality(uint32_t camera);
    bool Request102(uint8_t value);
    bool RequestMSExInfo(uint32_t count, const uint32_t* cameras);
    bool Request106(uint32_t value);
    bool SendIntraCommand(uint32_t target, const uint8_t* bytes, uint32_t length);
    bool RequestMSDeviceInfo();
    bool RequestRedebugInfo(uint32_t camera);

    // Requests on a camera's media connection; false when the camera has none.
    bool RequestResetBuffer(uint32_t camera, uint32_t size);
    bool RequestMediaOpen(uint32_t camera, const MSMediaOpenRecord& record, uint8_t flag);
    bool RequestPlaybackOpen(uint32_t camera, const MSMediaOpenRecord& record, const MSPositionRecord& position,
                             uint8_t flag);
    bool RequestMediaClose(uint32_t camera);
    bool RequestMediaEmpty(uint32_t camera, uint8_t command);             // 54, 56, 66
    bool RequestMediaSwitch(uint32_t camera, uint8_t command, uint8_t flag);  // 58, 110
    bool RequestMediaByte(uint32_t camera, uint8_t command, uint8_t value);   // 60, 68
    bool RequestMediaValue(uint32_t camera, uint8_t command, uint32_t value);  // 62, 108
    bool Request69(uint32_t camera, uint8_t flag);
    bool Request98(uint32_t camera, const MSValuePairRecord& values);
    bool RequestMediaControlC0(uint32_t camera, uint32_t valueA, uint32_t valueB);

protected:
    // Marks a callback of the network library as running on this object.
    class CallbackScope {
    public:
        explicit CallbackScope(CMediaServerImp* owner);
        ~CallbackScope();
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;

    private:
        CMediaServerImp* m_pOwner;
    };

    // True once the session was ended from inside a callback: nothing more may be done.
    bool IsReleased() const { return m_bReleased; }
    // Keeps an object that a callback may still be running in until the outermost one returns.
    void Bury(std::shared_ptr<void> object);

    const MSConnectionContext& Context() const { return m_context; }

private:
    struct MediaConnRecord {
        uint8_t transport = 0;
        INetConnection* connection = nullptr;
        uint8_t flagA = 0;
        uint8_t flagB = 0;
        uint8_t loggedIn = 0;
        uint32_t loginValue = 0;
        CMediaSegmentStore segments;
        std::unique_ptr<CMediaServerCompose> compose;
    };

    using Handler = void (CMediaServerImp::*)(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t,
                                              INetConnection*);

    int OnTimer(uintptr_t parameter, INetTimer* timer) override;
    void FillHandlers();
    void StartLoginTimer(INetConnection* connection);
    void StopLoginTimer(INetConnection* connection);
    MediaConnRecord* FindMedia(uint32_t camera);
    bool CameraOf(INetConnection* connection, uint32_t& camera) const;
    template <class Send>
    bool SendOnCommand(Send&& send);
    template <class Send>
    bool SendOnMedia(uint32_t camera, Send&& send);
    void SendMediaAck(INetConnection* connection, uint32_t sequence, int32_t ack);
    void ReceiveFrame(uint32_t camera, const uint8_t* data, uint32_t length);
    void ReceiveSegment(uint32_t camera, INetConnection* connection, const uint8_t* data, uint32_t length);
    void DeliverSegmentedMedia(uint32_t camera, INetConnection* connection);
    const ServerConn::ConnectionEndpoint* FillEndpoint(std::unique_ptr<ServerConn::ConnectionEndpoint>& cache,
                                                       INetConnection* connection, bool ex);
    void DeliverFrame(uint32_t camera, INetConnection* connection, const ServerConn::MSMediaFrame& frame);

    // Log-in steps.
    void FinishCommandLogin();
    void OnChallenge(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnLoginResult(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    // Command-connection replies and notices.
    void OnServerOption(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnCameraList(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnDeviceInfo(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnDeviceAlarm(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnQuality(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnRedebugInfo(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnRecordQuality(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnRecTime(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnRecDate(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnRecHour(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnRecMinu(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnNotice35(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnLogAlarm(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnRelayCheck(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnCameraCommandReply(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnIntraCommandReply(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnPresetSchedule(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnReply103(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnReply44(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnLogItems(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnExInfo(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnReply107(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnUpdateImage(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnAnalyzeResult(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    // Media-connection replies.
    void OnResetBuffer(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);
    void OnMediaReply(const ServerConn::PacketHeaderB0&, const uint8_t*, uint32_t, INetConnection*);

    MSConnectionContext m_context;
    std::map<uint8_t, Handler> m_handlers;
    CMediaServerCompose m_compose;
    INetConnection* m_pCommand = nullptr;
    std::map<INetConnection*, uint32_t> m_connections;  // media connection -> camera key
    std::map<uint32_t, std::unique_ptr<MediaConnRecord>> m_media;
    uint16_t m_protocolVersion = 0xFFFF;
    uint32_t m_serverKind = 0;
    std::unique_ptr<ServerConn::ConnectionEndpoint> m_commandEndpoint;
    std::unique_ptr<ServerConn::ConnectionEndpoint> m_mediaEndpoint;
    INetTimer* m_pLoginTimer = nullptr;
    std::map<INetConnection*, uint64_t> m_loginStarted;  // connection -> clock at command 1
    std::vector<uint8_t> m_frameBuffer;
    int m_callbackDepth = 0;
    bool m_bReleased = false;
    std::vector<std::shared_ptr<void>> m_buried;
};
