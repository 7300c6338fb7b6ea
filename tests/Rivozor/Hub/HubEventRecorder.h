/*
 * Keeps a log of the hub's broadcasts for tests to compare with what they expect. Construction
 * attaches the object to the hub once for each sink base and destruction detaches it again, so the
 * hub must outlive it. Notifications go through Add into one list and then to an optional
 * callback; command replies take a separate path, being copied from the hub's LastReply before
 * their own callback runs. Both callbacks run inside the broadcast, which lets a test react at
 * that very moment.
 */
#pragma once

// A listener on every hub observable that writes down each event it hears, in order.
#include "CNVRCommand.h"

#include <functional>
#include <string>
#include <vector>

namespace hubtest {

// Events without a result carry 0 and those without an endpoint carry null. The endpoint is
// compared by address only, so an event can still be checked after its endpoint is gone.
struct HubEvent {
    std::string name;
    int result = 0;
    CNVRCmdIntra* intra = nullptr;
    bool operator==(const HubEvent&) const = default;
};

class HubEventRecorder final : public CNVRIntraAppendSink,
                         public CNVRIntraRemoveSink,
                         public CNVRIntraConnectNVRSink,
                         public CNVRIntraAuthPasswordSink,
                         public CNVRCommandSink,
                         public CNVRActiveSink,
                         public CNVRPreActiveSink,
                         public CNVRSetActiveSink,
                         public CNVRCamAddActiveSink,
                         public CNVRCamAddNumActiveSink,
                         public CNVRUpdateSystemInfoSink,
                         public CUpdateNVRImageInfoSink {
public:
    explicit HubEventRecorder(CNVRCommand& hub) : hub_(hub) { Each(true); }
    ~HubEventRecorder() { Each(false); }

    void OnIntraAppend(CNVRCmdIntra* intra) override { Add("Append", 0, intra); }
    void OnIntraRemove(CNVRCmdIntra* intra) override { Add("Remove", 0, intra); }
    void OnIntraConnectNVR(int result, CNVRCmdIntra* intra) override { Add("Connect", result, intra); }
    void OnIntraAuthPassword(int result, CNVRCmdIntra* intra) override { Add("Auth", result, intra); }
    // Replies are not entered in events, so their order relative to the other notifications is not
    // recorded.
    void OnCommandReply() override
    {
        replies.push_back(hub_.LastReply);
        if (onReply)
            onReply();
    }
    void OnActive() override { Add("Active"); }
    void OnPreActive() override { Add("PreActive"); }
    void OnSetActive() override { Add("SetActive"); }
    void OnCamAddActive() override { Add("CamAddActive"); }
    void OnCamAddNumActive() override { Add("CamAddNumActive"); }
    void OnUpdateSystemInfo() override { Add("SystemInfo"); }
    void OnUpdateNVRImageInfo(CNVRCmdIntra* intra) override { Add("ImageInfo", 0, intra); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : events)
            names.push_back(e.name);
        return names;
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.name == name;
        return n;
    }

    std::vector<HubEvent> events;
    // The copies keep the pointers of LastReply, which are valid only during the broadcast.
    // Afterwards they can be compared with null but not followed.
    std::vector<NVRLastReply> replies;
    std::function<void()> onReply;
    // The argument refers to the element in events and holds until that vector grows or is
    // cleared.
    std::function<void(const HubEvent&)> onEvent;

private:
    // The event is stored before the callback runs, so Count and events already include it there.
    void Add(const char* name, int result = 0, CNVRCmdIntra* intra = nullptr)
    {
        events.push_back({name, result, intra});
        if (onEvent)
            onEvent(events.back());
    }

    // Attaching and detaching share one list, so the two cannot drift apart. A further sink needs
    // a base class, an override and a line here.
    void Each(bool attach)
    {
        // The sink type is deduced from the pointer, so each cast below selects both the
        // observable and the base subobject that is registered with it.
        const auto one = [&](auto* sink) {
            using Sink = std::remove_pointer_t<decltype(sink)>;
            if (attach)
                hub_.Advise<Sink>(sink);
            else
                hub_.Unadvise<Sink>(sink);
        };
        one(static_cast<CNVRIntraAppendSink*>(this));
        one(static_cast<CNVRIntraRemoveSink*>(this));
        one(static_cast<CNVRIntraConnectNVRSink*>(this));
        one(static_cast<CNVRIntraAuthPasswordSink*>(this));
        one(static_cast<CNVRCommandSink*>(this));
        one(static_cast<CNVRActiveSink*>(this));
        one(static_cast<CNVRPreActiveSink*>(this));
        one(static_cast<CNVRSetActiveSink*>(this));
        one(static_cast<CNVRCamAddActiveSink*>(this));
        one(static_cast<CNVRCamAddNumActiveSink*>(this));
        one(static_cast<CNVRUpdateSystemInfoSink*>(this));
        one(static_cast<CUpdateNVRImageInfoSink*>(this));
    }

    CNVRCommand& hub_;
};

}  // namespace hubtest
