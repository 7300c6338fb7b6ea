// What a lab NVR answers its operator: the values a driver confirms after changing them
// through the client, and refusals that show a driver's checks can fail.
#include "SimLabNvr.h"

#include <functional>

namespace nvrsim {

namespace {

// The key is ignored and the match is exact, case included, so one template serves groups, cameras
// and accounts alike.
template <typename Map>
bool HasName(const Map& items, const std::string& name)
{
    for (const auto& [id, item] : items)
        if (item.name == name)
            return true;
    return false;
}

// The result points into the state's own map, so it holds only while that camera stays there. If
// two cameras share a name, the first in the map's order is taken.
const SimCamera* CameraNamed(const SimNvrState& state, const std::string& name)
{
    for (const auto& [id, camera] : state.cameras)
        if (camera.name == name)
            return &camera;
    return nullptr;
}

}  // namespace

// A refused request is answered in SimNvr::Answer and never reaches its handler, which is why it
// changes nothing. Clearing resets only refuseWith, so other settings of the same knob survive,
// and a code without a knob does not gain one.
void SimLabNvr::SetRefusal(uint16_t code, uint32_t result)
{
    if (result != 0)
        nvr_.knobs[code].refuseWith = result;
    else if (const auto found = nvr_.knobs.find(code); found != nvr_.knobs.end())
        found->second.refuseWith.reset();
}

// The tables are built once, on the first call. The name is ignored for the questions about the
// NVR as a whole.
std::string SimLabNvr::Query(const std::string& what, const std::string& name) const
{
    using Whole = std::function<std::string(const SimNvrState&)>;
    using OfCamera = std::function<std::string(const SimNvrState&, const SimCamera&)>;
    static const std::map<std::string, Whole> kWhole = {
        {"logdays", [](const SimNvrState& s) { return std::to_string(s.settings.logReserveDays); }},
        {"userlimit", [](const SimNvrState& s) { return std::to_string(s.system.userLimit); }},
        {"name", [](const SimNvrState& s) { return s.system.name; }},
        // The times of the log's entries (YYYYMMDDhhmmss), in the order the NVR answers them.
        {"logtimes",
         [](const SimNvrState& s) {
             std::string times;
             for (const SimLogEntry& entry : s.settings.log)
                 times += (times.empty() ? "" : " ") + entry.time;
             return times;
         }},
    };
    static const std::map<std::string, std::function<bool(const SimNvrState&, const std::string&)>> kExists = {
        {"group", [](const SimNvrState& s, const std::string& n) { return HasName(s.groups, n); }},
        {"camera", [](const SimNvrState& s, const std::string& n) { return HasName(s.cameras, n); }},
        {"account", [](const SimNvrState& s, const std::string& n) { return HasName(s.settings.accounts, n); }},
    };
    static const std::map<std::string, OfCamera> kOfCamera = {
        // The main stream's resolution code: bits 2-7 of its setting.
        {"resolution",
         [](const SimNvrState& s, const SimCamera& c) {
             // The shift binds tighter than the mask: 0x1C5 becomes 0x71 after the shift and 0x31
             // after the mask, so the answer is "49". A camera without a configuration gives "?",
             // just as an unknown one does.
             const auto config = s.settings.cameraConfig.find(c.id);
             return config == s.settings.cameraConfig.end() ? std::string("?")
                                                             : std::to_string(config->second.video[0] >> 2 & 0x3F);
         }},
        {"recordflags", [](const SimNvrState&, const SimCamera& c) { return std::to_string(c.policy.flags); }},
        {"analysis", [](const SimNvrState&, const SimCamera& c) { return std::to_string(c.analysis); }},
    };
    // This figure comes from the server, not from the state; without a server there are no links
    // to count.
    if (what == "links")
        return std::to_string(server_ ? server_->OpenLinks() : 0);
    if (const auto whole = kWhole.find(what); whole != kWhole.end())
        return whole->second(state_);
    if (const auto exists = kExists.find(what); exists != kExists.end())
        return exists->second(state_, name) ? "1" : "0";
    const auto ofCamera = kOfCamera.find(what);
    const SimCamera* camera = CameraNamed(state_, name);
    // Both lookups must succeed before either result is dereferenced.
    return ofCamera != kOfCamera.end() && camera != nullptr ? ofCamera->second(state_, *camera) : "?";
}

}  // namespace nvrsim
