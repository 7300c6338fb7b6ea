#pragma once

#include <cstdint>

#include "NVRRecord.h"

namespace CameraSearchMan {

// Search mode bits given to Start.
enum NVRSearchMode : uint32_t {
    kSearchListen = 0,     // sockets open, nothing sent, every datagram handed on as a packet
    kSearchMulticast = 1,  // the request to the group at Start and every 2000 ms
    kSearchSweep = 2,      // the unicast sweep of each local /24
};

// Kinds of socket a packet arrived on.
enum SearchSocketKind : int32_t {
    kSocketOther = 0,
    kSocketMulticast = 1,
    kSocketSweep = 2,
};

// The owner of a search; every call comes on the thread that created the search.
class INVRLocalSearchSink {
public:
    virtual void OnNVRFound(uint32_t id) = 0;
    virtual void OnSearchProgress(uint32_t percent) = 0;
    virtual void OnSearchDone() = 0;
    // A datagram of a search socket that is not an accepted search answer; the sender in host order.
    virtual void OnSearchPacket(const uint8_t* data, int32_t length, uint32_t ip, uint16_t port, int32_t kind) = 0;

protected:
    ~INVRLocalSearchSink() = default;
};

class INVRLocalSearch {
public:
    virtual bool Start(uint32_t mode) = 0;
    virtual void Stop() = 0;
    virtual void Release() = 0;
    virtual bool IsRunning() = 0;
    virtual uint32_t GetProgress() = 0;
    // Null for an id not found in this search; the record lives until the next call.
    virtual const NVRRecord* GetRecord(uint32_t id) = 0;
    // Flags bit 0: to the request group from every multicast socket; bit 1: to ip from every
    // sweep socket. The last non-negative result, -1 when nothing was sent.
    virtual int32_t Send(const uint8_t* data, int32_t length, uint32_t ip, int32_t port, uint32_t flags) = 0;

protected:
    ~INVRLocalSearch() = default;
};

}  // namespace CameraSearchMan

CameraSearchMan::INVRLocalSearch* CreateNVRLocalSearch(CameraSearchMan::INVRLocalSearchSink* owner);
bool DestroyNVRLocalSearch(CameraSearchMan::INVRLocalSearch* search);
