/*
 * Builds the state of one simulated NVR as a complete made-up site. LabState starts from the
 * sample state, sets the id counters and then runs the Add helpers, each of which replaces a part
 * of it. Their order matters: cameras are dealt out among the groups already in the state, the
 * analysis is tied to the first camera, and the log takes its texts from cameras and groups. No
 * step here draws on chance or reads the clock; the time comes in as an argument.
 */
#include "SimLabData.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace nvrsim {

namespace {

constexpr std::array<const char*, 8> kGroupNames = {"Ground floor", "Outside", "First floor", "Car park",
                                                    "Warehouse", "Offices", "Roof", "Basement"};
constexpr std::array<const char*, 12> kCameraNames = {"Front door", "Gate", "Reception", "Car park east",
                                                      "Lobby", "Loading bay", "Corridor", "Fence north",
                                                      "Stairs", "Car park west", "Back door", "Fence south"};
constexpr std::array<const char*, 4> kAccountNames = {"operator", "guard", "manager", "night-shift"};

// Picks a name by position and numbers whatever lies past the table, counting from 1: index 11 of
// the camera names gives "Fence south", index 12 gives "Camera 13". Names thus stay distinct
// however large the site is.
template <size_t N>
std::string NameOf(const std::array<const char*, N>& names, uint32_t i, const char* more)
{
    return i < N ? names[i] : std::string(more) + " " + std::to_string(i + 1);
}

std::string IpText(uint32_t ip)
{
    // The address is in host order, so its top byte is the first number. Shifts bind tighter than
    // `&`, so each byte is masked after its shift.
    return std::to_string(ip >> 24) + "." + std::to_string(ip >> 16 & 0xFF) + "." + std::to_string(ip >> 8 & 0xFF) +
           "." + std::to_string(ip & 0xFF);
}

std::string Stamp(std::time_t when)
{
    // Formatting in UTC keeps the host's own zone out of the text; a caller that wants another
    // zone adds the offset first, as AddLog does. The 14 digits and their terminator fit the 16
    // bytes.
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &parts);
    return text;
}

// A camera's address on the lab's /24, apart from the lab's own hosts and NVRs.
uint32_t CameraAddress(uint32_t subnet, uint32_t i) { return subnet + 200 + i % 50; }

void AddGroups(SimNvrState& state, const SimLabSize& size)
{
    state.groups.clear();
    for (uint32_t i = 0; i < size.groups; ++i) {
        // Taking ids from the counter moves it on as well: two groups starting at 100 get 100 and
        // 101 and leave 102 for the next one.
        const uint32_t id = state.nextGroupId++;
        state.groups[id] = {id, 0, NameOf(kGroupNames, i, "Area")};
    }
}

void AddCameras(SimNvrState& state, uint32_t subnet, const SimLabSize& size)
{
    state.cameras.clear();
    std::vector<uint32_t> groups;
    for (const auto& [id, group] : state.groups)
        groups.push_back(id);
    for (uint32_t i = 0; i < size.cameras; ++i) {
        SimCamera camera;
        camera.id = state.nextCameraId++;
        // Deals the cameras out in turn: with groups 100 and 101, camera 1000 goes to 100, 1001 to
        // 101 and 1002 to 100 again. The test for no groups also prevents a division by zero.
        camera.group = groups.empty() ? 0 : groups[i % groups.size()];
        camera.name = NameOf(kCameraNames, i, "Camera");
        char serial[32];
        // Six letters and 14 padded digits make 20 characters, so camera 1000 gets
        // "LABCAM00000000001000". The uuid below is built from the last twelve, so a shorter
        // format must keep at least that many.
        std::snprintf(serial, sizeof serial, "LABCAM%014u", camera.id);
        camera.serial = serial;
        camera.ip = CameraAddress(subnet, i);
        camera.port = 80;
        camera.kind = 1;
        // One camera in five is offline, starting with the fifth; of the default six that is just
        // "Lobby".
        camera.online = i % 5 == 4 ? 0 : 1;
        state.cameras[camera.id] = camera;
    }
    if (state.cameras.empty())
        return;
    // The first camera speaks ONVIF: its service lives on its own address.
    SimCamera& onvif = state.cameras.begin()->second;
    // SimLabNvr looks at this value too: kinds 16 and 32 get the ONVIF stream configuration there.
    onvif.kind = 16;
    onvif.account = "onvif";
    onvif.accountPassword = "secret";
    onvif.uuid = "urn:uuid:5e1a0000-0000-4000-8000-" + std::string(onvif.serial.end() - 12, onvif.serial.end());
    onvif.url = "http://" + IpText(onvif.ip) + "/onvif/device_service";
    onvif.onvifType = 1;
}

// The first camera counts the people through its door: a detection area, a counting line and a
// scale rectangle, in ten-thousandths of the picture.
void AddAnalysis(SimNvrState& state)
{
    state.settings.analysis.clear();
    if (state.cameras.empty())
        return;
    SimAnalysis counting;
    // The shapes sit at fixed places in the words: the area's four corners in 1 to 8, the line's
    // two ends in 9 to 12 and the scale rectangle in 34 to 37. Words 13 to 33 keep their defaults.
    // The line, from 1000 to 9000 across, reaches past the area on both sides.
    counting.words[0] = 1;
    constexpr uint32_t kArea[] = {2000, 1500, 8000, 1500, 2000, 8500, 8000, 8500};  // corners 1, 2, 4, 3
    constexpr uint32_t kLine[] = {1000, 5500, 9000, 5500};
    constexpr uint32_t kScale[] = {4200, 3500, 5400, 6000};
    std::copy(std::begin(kArea), std::end(kArea), counting.words.begin() + 1);
    std::copy(std::begin(kLine), std::end(kLine), counting.words.begin() + 9);
    std::copy(std::begin(kScale), std::end(kScale), counting.words.begin() + 34);
    counting.lineMask = 1;
    counting.direction = 1;
    state.settings.analysis[state.cameras.begin()->first] = counting;
}

void AddAccounts(SimNvrState& state, const SimLabSize& size)
{
    state.settings.accounts.clear();
    for (uint32_t i = 0; i < size.accounts; ++i) {
        SimAccount account;
        account.type = 2;
        account.name = NameOf(kAccountNames, i, "user");
        account.password = "bGFiLXBhc3M=";  // Base64 of "lab-pass", as a client sends it
        account.level = i == 0 ? 2 : 3;
        account.assignWord = 0x1C0;
        // Clearing the accounts does not reset this counter, so the new ids carry on from where
        // the sample state left it.
        state.settings.accounts[state.settings.nextAccountId++] = account;
    }
}

void AddFoundCameras(SimNvrState& state, uint32_t subnet, const SimLabSize& size)
{
    // The NVR's own search finds two cameras not yet added, beyond those it holds.
    const uint32_t first = size.cameras;
    // With six cameras held, positions 6 and 7 are next: "Corridor" at .206 and "Fence north" at
    // .207. The second is of kind 16 and so carries a uuid and a service URL, like the ONVIF
    // camera above.
    state.settings.found = {
        {8, NameOf(kCameraNames, first, "Camera"), "LABFOUND000000000001", "", CameraAddress(subnet, first), 80, "",
         "", "", {}},
        {16, NameOf(kCameraNames, first + 1, "Camera"), "LABFOUND000000000002", "", CameraAddress(subnet, first + 1),
         80, "urn:uuid:5e1a0000-0000-4000-8000-f00000000002",
         "http://" + IpText(CameraAddress(subnet, first + 1)) + "/onvif/device_service", "", {}}};
}

void AddStorage(SimNvrState& state, uint8_t variant)
{
    if (variant == 2)
        state.settings.disks = {{"/srv/record/disk1", 1907729, 1, 2, 100, 0, 0},
                                {"/srv/record/disk2", 953869, 1, 2, 100, 0, 0}};
    else
        state.settings.disks = {{"sda", 1907729, 1, 1, 96, 38, 1234}, {"sdb", 953869, 0, 1, 100, 41, 0}};
}

// The first port is the NVR's own address; the second is not configured.
void AddNetwork(SimNvrState& state, uint32_t address)
{
    const uint32_t subnet = address & 0xFFFFFF00;
    // The list of interfaces stays as the sample has it; just address and mask are rewritten, and
    // zero in both marks a port without configuration.
    for (SimInterface& port : state.settings.interfaces) {
        port.address = port.port == 1 ? address : 0;
        port.mask = port.port == 1 ? 0xFFFFFF00 : 0;
    }
    state.settings.gateway = subnet + 1;
    state.settings.nameServer1 = subnet + 1;
    state.settings.routes = {{1, 1, subnet, 0xFFFFFF00, 0, 0}};
}

// Entries of the last days, newest last, each with the arguments its text names.
void AddLog(SimNvrState& state, const SimLabSize& size, std::time_t now)
{
    struct Entry {
        uint32_t type, event, source;
        int arguments;  // 0 none, 1 a camera, 2 a user, 3 a camera and its group
    };
    constexpr Entry kEntries[] = {
        {2, 0x02000001, 4, 0},  {2, 0x02000003, 4, 2},  {4, 0x04000007, 1, 1}, {16, 0x10000003, 1, 1},
        {8, 0x08000001, 1, 1},  {4, 0x04000001, 1, 1},  {2, 0x20000001, 1, 3}, {16, 0x10000004, 1, 1},
        {8, 0x08000005, 1, 1},  {2, 0x02000004, 4, 2},
    };
    std::vector<const SimCamera*> cameras;
    for (const auto& [id, camera] : state.cameras)
        cameras.push_back(&camera);
    state.settings.log.clear();
    // Entries lie half an hour apart, the last one 30 minutes before `now`; the default 60
    // therefore reach back 30 hours. Kinds and cameras cycle independently, so the same kind turns
    // up for different cameras.
    for (uint32_t i = 0; i < size.logs; ++i) {
        const Entry& kind = kEntries[i % std::size(kEntries)];
        SimLogEntry entry;
        // The NVR writes its log in its own zone's time.
        entry.time = Stamp(now + state.settings.zoneOffset * 60 - static_cast<std::time_t>(size.logs - i) * 1800);
        entry.type = kind.type;
        entry.event = kind.event;
        entry.source = kind.source;
        const SimCamera* camera = cameras.empty() ? nullptr : cameras[i % cameras.size()];
        entry.sourceId = camera != nullptr && kind.source == 1 ? camera->id : 0;
        const auto group = camera != nullptr ? state.groups.find(camera->group) : state.groups.end();
        // An entry whose text needs a camera or group that does not exist is left out, so the log
        // can be shorter than asked for. Without cameras just three of the ten kinds remain, which
        // makes 18 entries of 60.
        if (kind.arguments == 2)
            entry.text = "admin";
        else if (camera != nullptr && kind.arguments == 1)
            entry.text = camera->name;
        else if (camera != nullptr && kind.arguments == 3 && group != state.groups.end())
            entry.text = camera->name + "|+|" + group->second.name;
        else if (kind.arguments != 0)
            continue;
        state.settings.log.push_back(entry);
    }
}

}  // namespace

SimNvrState LabState(uint32_t address, uint8_t variant, const SimLabSize& size, std::time_t now)
{
    const uint32_t subnet = address & 0xFFFFFF00;
    SimNvrState state = SimNvrState::Sample();
    // The site's own numbering: its cameras from 1000, as the lab's media servers serve them.
    state.nextGroupId = 100;
    // Both counters must be set before the helpers below draw ids from them.
    state.nextCameraId = 1000;
    AddGroups(state, size);
    AddCameras(state, subnet, size);
    AddAnalysis(state);
    AddAccounts(state, size);
    AddFoundCameras(state, subnet, size);
    AddStorage(state, variant);
    AddNetwork(state, address);
    AddLog(state, size, now);
    state.settings.recordDays.clear();
    state.settings.analysisServer = subnet + 9;
    state.settings.clockSeconds = static_cast<uint32_t>(now);
    state.system.forwarding = {subnet + 9, 1935, 0, 0};
    return state;
}

}  // namespace nvrsim
