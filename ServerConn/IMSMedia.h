/*
 * Splits media streaming into two interfaces: calls go out through IMSMedia and outcomes come back
 * through IMSMediaSink. Both sides name a stream by connection id and camera together, so neither
 * number alone identifies it. A camera's connection has to be opened before the stream requests,
 * since they travel on it. A true return therefore says nothing about the outcome; that is left to
 * the sink's events.
 */
#pragma once

// The media channel of a media-server client: per camera, its own media connection, the
// stream requests sent on it, and the media events. Requests answer true when the camera's
// media connection exists and the message was handed to it.

#include "ConnectionEndpoint.h"
#include "MediaFrameInfo.h"

#include <cstdint>

// Each end of the time range is split into seconds and a micros part, and both parts are needed to
// compare two times. The same record serves the two media opens and the playback open.
struct MSMediaOpenRecord {
    uint32_t streamKind = 0;
    uint8_t attribute = 0;
    uint8_t speed = 0;
    uint32_t fromSeconds = 0;
    uint32_t fromMicros = 0;
    uint32_t toSeconds = 0;
    uint32_t toMicros = 0;
};

// One point in time, split like the range ends above; the playback open takes it in addition to
// the range.
struct MSPositionRecord {
    uint32_t seconds = 0;
    uint32_t micros = 0;
};

struct MSValuePairRecord {
    uint32_t first = 0;
    uint32_t second = 0;
};

// The frame handed to OnMediaData: its bytes belong to the connection and live only for the call.
using MSMediaFrameRecord = ServerConn::MediaFrameInfo;

// Apart from the destructor everything is pure virtual, so an implementer has to supply a body
// even for events it ignores.
class IMSMediaSink {
public:
    virtual void OnMediaConnect(int32_t id, uint32_t camera, int32_t code) = 0;
    // Carries a reason for the connection, whereas OnMediaClosed below carries a code; the two
    // names differ by one letter and have the same parameter types.
    virtual void OnMediaClose(int32_t id, uint32_t camera, int32_t reason) = 0;
    virtual void OnResetBuffer(int32_t id, uint32_t camera, uint32_t value, int32_t code) = 0;
    virtual void OnMediaOpen(int32_t id, uint32_t camera, int32_t code) = 0;
    virtual void OnPlaybackOpen(int32_t id, uint32_t camera, int32_t code) = 0;
    virtual void OnReply99(int32_t id, uint32_t camera, int32_t code) = 0;
    virtual void OnMediaClosed(int32_t id, uint32_t camera, int32_t code) = 0;
    virtual void OnReply55(int32_t id, uint32_t camera, int32_t code) = 0;
    virtual void OnReply57(int32_t id, uint32_t camera, int32_t code) = 0;
    virtual void OnReply67(int32_t id, uint32_t camera, int32_t code) = 0;
    // Has no code, so a sink cannot tell success from failure here.
    virtual void OnPlaybackFinish(int32_t id, uint32_t camera) = 0;
    virtual void OnReply59(int32_t id, uint32_t camera, int32_t code) = 0;
    virtual void OnReply111(int32_t id, uint32_t camera, int32_t code) = 0;
    virtual void OnReply61(int32_t id, uint32_t camera, int32_t code) = 0;
    virtual void OnReply63(int32_t id, uint32_t camera, int32_t code) = 0;
    virtual void OnReply109(int32_t id, uint32_t camera, int32_t code) = 0;
    // The camera's stream kind: 4, 5 and 6 receive segmented frame lists, others single frames.
    virtual uint32_t GetMediaState(int32_t id, uint32_t camera) = 0;
    // To use a frame after returning, the sink has to copy its bytes first.
    virtual void OnMediaData(int32_t id, uint32_t camera, const MSMediaFrameRecord* frame) = 0;

protected:
    // Protected and non-virtual: code holding only a sink pointer cannot delete it, so the sink's
    // lifetime stays with its implementer.
    ~IMSMediaSink() = default;
};

class IMSMedia {
public:
    virtual const ServerConn::ConnectionEndpoint* GetMediaEndpoint(int32_t id, uint32_t camera) = 0;
    virtual const ServerConn::ConnectionEndpoint* GetMediaEndpointEx(int32_t id, uint32_t camera) = 0;
    // transport 1 TCP, 2 UDP preferred; the outcome comes as OnMediaConnect.
    virtual bool OpenMediaConnection(int32_t id, uint32_t camera, uint8_t transport, uint8_t realTime) = 0;
    // Acts on the connection itself, while RequestMediaClose is a request sent over it.
    virtual bool CloseMediaConnection(int32_t id, uint32_t camera) = 0;
    virtual bool RequestMediaOpen(int32_t id, uint32_t camera, const MSMediaOpenRecord& record, uint8_t flag) = 0;
    virtual bool RequestMediaOpenAlt(int32_t id, uint32_t camera, const MSMediaOpenRecord& record, uint8_t flag) = 0;
    virtual bool RequestPlaybackOpen(int32_t id, uint32_t camera, const MSMediaOpenRecord& record,
                                     const MSPositionRecord& position, uint8_t flag) = 0;
    virtual bool Request98(int32_t id, uint32_t camera, const MSValuePairRecord& values) = 0;
    virtual bool RequestMediaClose(int32_t id, uint32_t camera) = 0;
    virtual bool Request54(int32_t id, uint32_t camera) = 0;
    virtual bool Request56(int32_t id, uint32_t camera) = 0;
    virtual bool Request66(int32_t id, uint32_t camera) = 0;
    virtual bool Request58(int32_t id, uint32_t camera, uint8_t flag) = 0;
    virtual bool Request110(int32_t id, uint32_t camera, uint8_t flag) = 0;
    // Takes the speed by itself, in the same 8-bit width as the speed field of the open record.
    virtual bool Request60(int32_t id, uint32_t camera, uint8_t speed) = 0;
    virtual bool Request62(int32_t id, uint32_t camera, uint32_t value) = 0;
    virtual bool Request108(int32_t id, uint32_t camera, uint32_t value) = 0;
    virtual bool Request68(int32_t id, uint32_t camera, uint8_t value) = 0;
    virtual bool RequestMediaControlC0(int32_t id, uint32_t camera, uint32_t valueA, uint32_t valueB) = 0;
    virtual bool RequestResetBuffer(int32_t id, uint32_t camera, uint32_t size) = 0;
    virtual bool Request69(int32_t id, uint32_t camera, uint8_t flag) = 0;
    // Public and virtual, unlike the sink's, so deleting through this interface runs the
    // implementing class's destructor.
    virtual ~IMSMedia() = default;
    // The caller gets a pointer it can call but not delete.
    virtual IMSMediaSink* GetSink() = 0;
};
