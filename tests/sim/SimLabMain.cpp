// nvrsim --lab NVR...: one simulated NVR per NVR description, inside the lab namespace of scripts/netlab.
//   NVR = ADDRESS[,key=value...]; keys: id=HEX device id, serial=TEXT, name=TEXT,
//   password=TEXT, tcp=open|refuse|silent, udp=on|off, delay=MS (search socket answers),
//   silent=on|off, twin=NAME (a second NVR of that name, with its own device id and serial,
//   answers the search from the same address: two NVRs that claim one address), variant=N (the
//   device variant it reports, default 2; 1 and 3 keep their network settings in the client's
//   pages, 2 in the NVR's web interface); what it holds: a site of cameras=N (default 6) in
//   groups=N (2), accounts=N (2) and logs=N (60) entries,
//   cpu=HEX, memory=HEX, uptime=S (live figures), order=2.1.3 (configuration export segments in
//   this order), version=TEXT (firmware version it reports); its firmware upload: block=N (block
//   size, 0 and above 65535 included), resend=K (asks again from block K-1 the first time K
//   comes), pastend=on (names a block past the image), hold=on (a write reports progress until
//   released), silentafter=K (no answer to blocks after K), restart=on (restarts after writing,
//   with the image's version).
// Every ADDRESS must lie in RIVOZOR_LAB_SUBNET and belong to an interface of this namespace.
// Each NVR sends the lab's echo (SimLabEcho.h) back from its search sockets, behind its answers.
// Prints "nvrsim: ready N" once all listen, then takes commands on standard input, one a line:
//   drop ADDRESS | silent ADDRESS on|off | tcp ADDRESS open|refuse|silent | delay ADDRESS MS
//   | truncate ADDRESS CODE (replies of that code lose half their payload; 0 ends it)
//   | progress ADDRESS PERCENT | release ADDRESS (a held firmware write)
//   | hold ADDRESS on|off (its command answers are kept back until off, then sent in order)
//   | refuse ADDRESS CODE RESULT (requests of that code get only that result; 0 ends it)
//   | vanish ADDRESS (power lost: the address leaves the lab, then every socket of the NVR
//     closes, so that no FIN or reset reaches its peers) | return ADDRESS (power back)
// answers each with "nvrsim: LINE done" (or "failed"), and
//   query ADDRESS WHAT [NAME] with "nvrsim: LINE = VALUE" (what SimLabNvr::Query knows; NAME is
//     the rest of the line), and ends at the end of its input.
#include "SimLabMain.h"

#include "SimLabNvr.h"
#include "SimLabSubnet.h"
#include "platform/windows/application.h"
#include "platform/net/destination_guard.h"
#include "platform/windows/event_loop.h"
#include "platform/net/LocalAddresses.h"
#include "platform/net/Network.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using nvrsim::SimLabKnobs;
using nvrsim::SimLabNvr;

bool ParseAddress(const std::string& text, uint32_t& address)
{
    in_addr parsed{};
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1)
        return false;
    address = ntohl(parsed.s_addr);
    return true;
}

bool ParseTcp(const std::string& text, SimLabKnobs::Tcp& tcp)
{
    if (text == "open")
        tcp = SimLabKnobs::Tcp::Open;
    else if (text == "refuse")
        tcp = SimLabKnobs::Tcp::Refuse;
    else if (text == "silent")
        tcp = SimLabKnobs::Tcp::Silent;
    else
        return false;
    return true;
}

// A knob of what the NVR holds; false for an unknown key.
bool ParseStateKnob(const std::string& key, const std::string& value, SimLabKnobs& knobs)
{
    using nvrsim::SimNvrState;
    const unsigned long number = std::strtoul(value.c_str(), nullptr, key == "cpu" || key == "memory" ? 16 : 10);
    std::function<void(SimNvrState&)> change;
    if (key == "cpu")
        change = [number](SimNvrState& s) { s.system.cpuLoad = static_cast<uint16_t>(number); };
    else if (key == "memory")
        change = [number](SimNvrState& s) { s.system.memory = static_cast<uint32_t>(number); };
    else if (key == "uptime")
        change = [number](SimNvrState& s) { s.system.uptime = static_cast<uint32_t>(number); };
    else if (key == "version")
        change = [value](SimNvrState& s) { s.system.deviceCode = value; };
    else if (key == "order") {
        std::vector<uint8_t> order;
        std::istringstream items(value);
        for (std::string item; std::getline(items, item, '.');)
            order.push_back(static_cast<uint8_t>(std::strtoul(item.c_str(), nullptr, 10)));
        change = [order](SimNvrState& s) { s.settings.configSegmentOrder = order; };
    } else if (key == "block")
        change = [number](SimNvrState& s) { s.settings.firmware.blockSize = static_cast<uint32_t>(number); };
    else if (key == "resend")
        change = [number](SimNvrState& s) { s.settings.firmware.resendAtBlock = static_cast<int64_t>(number); };
    else if (key == "pastend")
        change = [on = value == "on"](SimNvrState& s) { s.settings.firmware.indexPastEnd = on; };
    else if (key == "hold")
        change = [on = value == "on"](SimNvrState& s) { s.settings.firmware.holdProgress = on; };
    else if (key == "silentafter")
        change = [number](SimNvrState& s) { s.settings.firmware.silentAfterBlock = static_cast<int64_t>(number); };
    else if (key == "restart")
        change = [on = value == "on"](SimNvrState& s) { s.settings.firmware.restartAfterWrite = on; };
    else
        return false;
    knobs.shape = [earlier = std::move(knobs.shape), change](SimNvrState& s) {
        if (earlier)
            earlier(s);
        change(s);
    };
    return true;
}

bool ParseSpec(const std::string& spec, size_t index, SimLabNvr::Identity& identity, SimLabKnobs& knobs)
{
    std::istringstream parts(spec);
    std::string part;
    std::getline(parts, part, ',');
    if (!ParseAddress(part, identity.address))
        return false;
    identity.deviceId = 0x00C0FF00u + static_cast<uint32_t>(index);
    // Characters 11 and 12 of the serial count in its number: one NVR, one number.
    char serial[32];
    std::snprintf(serial, sizeof serial, "SIMNVR00000%02zu0000000", index % 100);
    identity.serial = serial;
    identity.name = "sim-nvr-" + std::to_string(index + 1);
    identity.password = "admin";
    while (std::getline(parts, part, ',')) {
        const auto equals = part.find('=');
        if (equals == std::string::npos)
            return false;
        const std::string key = part.substr(0, equals);
        const std::string value = part.substr(equals + 1);
        if (key == "id")
            identity.deviceId = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 16));
        else if (key == "serial")
            identity.serial = value;
        else if (key == "name")
            identity.name = value;
        else if (key == "password")
            identity.password = value;
        else if (key == "twin")
            identity.twinName = value;
        else if (key == "variant")
            identity.variant = static_cast<uint8_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "cameras")
            identity.size.cameras = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "groups")
            identity.size.groups = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "accounts")
            identity.size.accounts = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "logs")
            identity.size.logs = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "tcp") {
            if (!ParseTcp(value, knobs.tcp))
                return false;
        } else if (key == "udp")
            knobs.udp = value == "on";
        else if (key == "delay")
            knobs.delayMs = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "silent")
            knobs.silent = value == "on";
        else if (!ParseStateKnob(key, value, knobs))
            return false;
    }
    return true;
}

// The commands of standard input: verb -> what it does to the NVR named, with the rest of the
// line; false when it could not be done.
using Command = std::function<bool(SimLabNvr&, const std::string& value)>;

const std::map<std::string, Command>& Commands()
{
    static const std::map<std::string, Command> commands = {
        {"drop", [](SimLabNvr& nvr, const std::string&) { nvr.Drop(); return true; }},
        {"silent", [](SimLabNvr& nvr, const std::string& value) { nvr.SetSilent(value == "on"); return true; }},
        {"tcp",
         [](SimLabNvr& nvr, const std::string& value) {
             SimLabKnobs::Tcp tcp;
             if (!ParseTcp(value, tcp))
                 return false;
             nvr.SetTcp(tcp);
             return true;
         }},
        {"delay",
         [](SimLabNvr& nvr, const std::string& value) {
             nvr.SetDelay(static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10)));
             return true;
         }},
        {"progress",
         [](SimLabNvr& nvr, const std::string& value) {
             nvr.ReportWriteProgress(static_cast<uint16_t>(std::strtoul(value.c_str(), nullptr, 10)));
             return true;
         }},
        {"release", [](SimLabNvr& nvr, const std::string&) { nvr.FinishWrite(); return true; }},
        {"hold",
         [](SimLabNvr& nvr, const std::string& value) {
             if (value != "on" && value != "off")
                 return false;
             nvr.HoldReplies(value == "on");
             return true;
         }},
        {"truncate",
         [](SimLabNvr& nvr, const std::string& value) {
             nvr.SetTruncatedReply(static_cast<uint16_t>(std::strtoul(value.c_str(), nullptr, 10)));
             return true;
         }},
        {"refuse",
         [](SimLabNvr& nvr, const std::string& value) {
             std::istringstream words(value);
             unsigned long code = 0, result = 0;
             if (!(words >> code >> result))
                 return false;
             nvr.SetRefusal(static_cast<uint16_t>(code), static_cast<uint32_t>(result));
             return true;
         }},
        {"vanish", [](SimLabNvr& nvr, const std::string&) { return nvr.Vanish(); }},
        {"return", [](SimLabNvr& nvr, const std::string&) { return nvr.Return(); }},
    };
    return commands;
}

// Answers every line naming an NVR of this lab with "nvrsim: LINE done", or "failed" when the
// command is unknown or could not be done.
void Apply(std::vector<std::unique_ptr<SimLabNvr>>& nvrs, const std::string& line)
{
    std::istringstream words(line);
    std::string verb, addressText, value;
    words >> verb >> addressText;
    std::getline(words >> std::ws, value);
    uint32_t address = 0;
    if (!ParseAddress(addressText, address))
        return;
    const auto command = Commands().find(verb);
    for (auto& nvr : nvrs) {
        if (nvr->GetIdentity().address != address)
            continue;
        if (verb == "query") {
            std::istringstream question(value);
            std::string what, name;
            question >> what;
            std::getline(question >> std::ws, name);
            std::printf("nvrsim: %s = %s\n", line.c_str(), nvr->Query(what, name).c_str());
            std::fflush(stdout);
            continue;
        }
        const bool done = command != Commands().end() && command->second(*nvr, value);
        std::printf("nvrsim: %s %s\n", line.c_str(), done ? "done" : "failed");
        std::fflush(stdout);
    }
}

}  // namespace

int RunSimLab(int argc, char** argv)
{
    platform::Application app(argc, argv, platform::Application::Kind::Core);
    // Nothing this simulator sends may leave the lab.
    platform::EnableDestinationGuard([](const std::string& message) {
        std::fprintf(stderr, "nvrsim: refused: %s\n", message.c_str());
    });
    NetworkInit();
    int code = 2;
    {
        std::vector<std::unique_ptr<SimLabNvr>> nvrs;
        bool ok = argc > 2;
        for (int i = 2; ok && i < argc; ++i) {
            SimLabNvr::Identity identity;
            SimLabKnobs knobs;
            std::string name;
            unsigned index = 0;
            ok = ParseSpec(argv[i], static_cast<size_t>(i - 2), identity, knobs) &&
                 simlab::InLabSubnet(identity.address) && platform::InterfaceOfAddress(identity.address, name, index);
            if (!ok) {
                std::fprintf(stderr, "nvrsim: %s is not an NVR of this lab\n", argv[i]);
                break;
            }
            nvrs.push_back(std::make_unique<SimLabNvr>(identity, knobs));
            ok = nvrs.back()->Start();
            if (!ok)
                std::fprintf(stderr, "nvrsim: %s cannot listen\n", argv[i]);
        }
        if (ok) {
            std::printf("nvrsim: ready %zu\n", nvrs.size());
            std::fflush(stdout);
            std::thread input([&nvrs] {
                for (std::string line; std::getline(std::cin, line);)
                    platform::PostToUiThread([&nvrs, line] { Apply(nvrs, line); });
                platform::PostToUiThread([] { platform::Application::Quit(0); });
            });
            code = app.Exec();
            input.join();
        }
    }
    NetworkSetBindAddress(0);
    NetworkFini();
    return code;
}
