/*
 * Declares the search object that stands between the owner's sink and the window side. It
 * implements the public search interface towards the owner and the sink interface towards
 * CNVRLocalSearchImp, whose events it filters.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "INVRLocalSearch.h"
#include "INVRLocalSearchImpSink.h"

namespace CameraSearchMan {

class CNVRLocalSearchImp;

// The search object behind INVRLocalSearch: the NVRs found since the last Start, keyed by the
// number of their serial, each announced once per search.
class CNVRLocalSearch : public INVRLocalSearch, public INVRLocalSearchImpSink {
public:
    explicit CNVRLocalSearch(INVRLocalSearchSink* owner);
    virtual ~CNVRLocalSearch();
    CNVRLocalSearch(const CNVRLocalSearch&) = delete;
    CNVRLocalSearch& operator=(const CNVRLocalSearch&) = delete;

    bool Start(uint32_t mode) override;
    void Stop() override;
    void Release() override;
    bool IsRunning() override { return running_; }
    uint32_t GetProgress() override { return progress_; }
    const NVRRecord* GetRecord(uint32_t id) override;
    int32_t Send(const uint8_t* data, int32_t length, uint32_t ip, int32_t port, uint32_t flags) override;

    void OnRecord(const NVRRecord* record) override;
    void OnProgress(uint32_t percent) override;
    void OnDone() override;
    void OnPacket(const uint8_t* data, int32_t length, uint32_t ip, uint16_t port, int32_t kind) override;

private:
    // Null before the first successful Start and after Release; kept across Stop so that the next
    // Start reuses its window and sockets.
    std::unique_ptr<CNVRLocalSearchImp> imp_;
    bool running_ = false;
    // Not owned, and called without a null check, so it must be valid and outlive the search.
    INVRLocalSearchSink* owner_;
    // Made by the first successful GetRecord.
    std::unique_ptr<NVRRecord> recordBuffer_;
    std::map<uint32_t, NVRRecord> found_;
    uint32_t progress_ = 0;
};

}  // namespace CameraSearchMan
