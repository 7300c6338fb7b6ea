/*
 * Declares the media side of the server connection as a thin adapter. A request arrives with a
 * connection id and a camera number, and the adapter holds no state for either. All it keeps is
 * two pointers, the server and the caller's sink. The sink is handed out through GetSink until
 * ForgetSink clears it, and from then on GetSink gives null.
 */
#pragma once

#include "IMSMedia.h"

class CMediaServer;
class CMediaServerImp;

// The media channel: forwards each request to the camera's media connection on the
// connection its id names.
class CMSMedia : public IMSMedia {
public:
    // Only stores the two pointers; nothing is called on either during construction.
    CMSMedia(CMediaServer* server, IMSMediaSink* sink) : m_pServer(server), m_pSink(sink) {}

    const ServerConn::ConnectionEndpoint* GetMediaEndpoint(int32_t id, uint32_t camera) override;
    const ServerConn::ConnectionEndpoint* GetMediaEndpointEx(int32_t id, uint32_t camera) override;
    bool OpenMediaConnection(int32_t id, uint32_t camera, uint8_t transport, uint8_t realTime) override;
    bool CloseMediaConnection(int32_t id, uint32_t camera) override;
    bool RequestMediaOpen(int32_t id, uint32_t camera, const MSMediaOpenRecord& record, uint8_t flag) override;
    bool RequestMediaOpenAlt(int32_t id, uint32_t camera, const MSMediaOpenRecord& record, uint8_t flag) override;
    bool RequestPlaybackOpen(int32_t id, uint32_t camera, const MSMediaOpenRecord& record,
                             const MSPositionRecord& position, uint8_t flag) override;
    bool Request98(int32_t id, uint32_t camera, const MSValuePairRecord& values) override;
    bool RequestMediaClose(int32_t id, uint32_t camera) override;
    bool Request54(int32_t id, uint32_t camera) override;
    bool Request56(int32_t id, uint32_t camera) override;
    bool Request66(int32_t id, uint32_t camera) override;
    bool Request58(int32_t id, uint32_t camera, uint8_t flag) override;
    bool Request110(int32_t id, uint32_t camera, uint8_t flag) override;
    bool Request60(int32_t id, uint32_t camera, uint8_t speed) override;
    bool Request62(int32_t id, uint32_t camera, uint32_t value) override;
    bool Request108(int32_t id, uint32_t camera, uint32_t value) override;
    bool Request68(int32_t id, uint32_t camera, uint8_t value) override;
    bool RequestMediaControlC0(int32_t id, uint32_t camera, uint32_t valueA, uint32_t valueB) override;
    bool RequestResetBuffer(int32_t id, uint32_t camera, uint32_t size) override;
    bool Request69(int32_t id, uint32_t camera, uint8_t flag) override;
    IMSMediaSink* GetSink() override { return m_pSink; }
    // The facade is going: nothing more reaches the caller.
    void ForgetSink() { m_pSink = nullptr; }

private:
    // A template so that each request can pass its own lambda without a std::function wrapper; the
    // id travels apart from the call.
    template <class Call>
    bool Forward(int32_t id, Call&& call);

    // Not owned: this class never deletes it, so the server has to outlive the requests made here.
    CMediaServer* m_pServer;
    // Not owned, and null after ForgetSink, so users of GetSink must test it.
    IMSMediaSink* m_pSink;
};
