#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "CameraSearchMan/INVRLocalSearch.h"
#include "INVRIntraMgrSink.h"
#include "TLib/vtimer.h"

class CNVRCmdIntra;

// The NVRs the client knows: one endpoint per NVR found on the LAN, connected to port 8080 of
// the address that answered, plus at most one added by address. It owns the search and repeats
// it (every 30 s for four periods, then every 60 s), routes multicast packets of the command
// protocol to the endpoint of their device, and drops NVRs that go offline. The hub completes it.
class CNVRIntraManager : public CameraSearchMan::INVRLocalSearchSink, public INVRIntraMgrSink, public vtimersink {
public:
    static constexpr uint16_t kCommandPort = 8080;
    static constexpr uint32_t kShortPeriodMs = 30000;
    static constexpr uint32_t kLongPeriodMs = 60000;

    CNVRIntraManager();
    virtual ~CNVRIntraManager();
    CNVRIntraManager(const CNVRIntraManager&) = delete;
    CNVRIntraManager& operator=(const CNVRIntraManager&) = delete;

    void OnNVRFound(uint32_t id) override;
    void OnSearchProgress(uint32_t) override {}
    void OnSearchDone() override {}
    void OnSearchPacket(const uint8_t* data, int32_t length, uint32_t ip, uint16_t port, int32_t kind) override;

    // For the NVR added by address and held: keep not 0 and the device not listed, it joins
    // the list (1); otherwise it is given up (0) and destroyed once the current callbacks have
    // returned. Any other endpoint: nothing changes (0).
    virtual int AdoptUnicast(CNVRCmdIntra* endpoint, int keep);
    virtual CNVRCmdIntra* GetUnicastNVR() { return unicast_.get(); }
    virtual void OnAppend(CNVRCmdIntra* endpoint) = 0;
    // A listed NVR has left the list; its endpoint is destroyed after this call, from the
    // event loop. Listeners compare the pointer only.
    virtual void OnRemove(CNVRCmdIntra* endpoint) = 0;

    void Start();
    void Stop();
    virtual void StartSearch(uint32_t mode);
    void SearchNow();
    CNVRCmdIntra* ConnectByAddress(uint32_t ipv4, uint16_t port);
    std::vector<CNVRCmdIntra*> GetNVRList() const;
    CNVRCmdIntra* FindNVR(uint32_t deviceID) const;

    void OnOffline(CNVRCmdIntra* endpoint) override;
    void RestartSearch() override;
    void on_timer(uint32_t id) override;

    CameraSearchMan::INVRLocalSearch* GetSearch() const { return search_; }

private:
    bool EnsureSearch();
    void DestroyTimer();
    void DestroyRetired();
    void Retire(std::unique_ptr<CNVRCmdIntra> endpoint);

    CameraSearchMan::INVRLocalSearch* search_ = nullptr;
    std::unique_ptr<CNVRCmdIntra> unicast_;
    std::list<std::unique_ptr<CNVRCmdIntra>> list_;
    // Endpoints given up, destroyed from the event loop, never inside their own callbacks.
    std::vector<std::unique_ptr<CNVRCmdIntra>> retired_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    vtimer* timer_ = nullptr;
    uint32_t timerId_ = 0;
    int32_t ticks_ = 0;
};
