// nvrsim --lab NVR...: one simulated NVR per NVR description, inside the lab namespace of scripts/netlab.
//   NVR = ADDRESS[,key=value...]; keys: id=HEX device id, serial=TEXT, name=TEXT,
//   password=TEXT, tcp=open|refuse|silent, udp=on|off, delay=MS (search socket answers),
//   silent=on|off, twin=NAME (a second NVR of that name, with its own device id and serial,
//   answers the search from the same address: two NVRs that claim one address).
// Every ADDRESS must lie in RIVOZOR_LAB_SUBNET and belong to an interface of this namespace.
// Prints "nvrsim: ready N" once all listen, then takes commands on standard input, one a line:
//   drop ADDRESS | silent ADDRESS on|off | tcp ADDRESS open|refuse|silent | delay ADDRESS MS
//   | truncate ADDRESS CODE (replies of that code lose half their payload; 0 ends it)
// and ends at the end of its input.
#include "SimLabMain.h"

#include "SimLabNvr.h"
#include "platform/windows/application.h"
#include "platform/net/destination_guard.h"
#include "platform/windows/event_loop.h"
#include "platform/net/LocalAddresses.h"
#include "platform/net/Network.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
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

// The lab's subnet "a.b.c.d/n" from the environment.
bool InLabSubnet(uint32_t address)
{
    const char* subnet = std::getenv("RIVOZOR_LAB_SUBNET");
    if (subnet == nullptr)
        return false;
    const std::string text = subnet;
    const auto slash = text.find('/');
    uint32_t base = 0;
    if (slash == std::string::npos || !ParseAddress(text.substr(0, slash), base))
        return false;
    const int length = std::atoi(text.c_str() + slash + 1);
    if (length < 8 || length > 32)
        return false;
    const uint32_t mask = length == 32 ? ~0u : ~(~0u >> length);
    return (address & mask) == (base & mask);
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
        else if (key == "tcp") {
            if (!ParseTcp(value, knobs.tcp))
                return false;
        } else if (key == "udp")
            knobs.udp = value == "on";
        else if (key == "delay")
            knobs.delayMs = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "silent")
            knobs.silent = value == "on";
        else
            return false;
    }
    return true;
}

void Apply(std::vector<std::unique_ptr<SimLabNvr>>& nvrs, const std::string& line)
{
    std::istringstream words(line);
    std::string verb, addressText, value;
    words >> verb >> addressText >> value;
    uint32_t address = 0;
    if (!ParseAddress(addressText, address))
        return;
    for (auto& nvr : nvrs) {
        if (nvr->GetIdentity().address != address)
            continue;
        SimLabKnobs::Tcp tcp;
        if (verb == "drop")
            nvr->Drop();
        else if (verb == "silent")
            nvr->SetSilent(value == "on");
        else if (verb == "tcp" && ParseTcp(value, tcp))
            nvr->SetTcp(tcp);
        else if (verb == "delay")
            nvr->SetDelay(static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10)));
        else if (verb == "truncate")
            nvr->SetTruncatedReply(static_cast<uint16_t>(std::strtoul(value.c_str(), nullptr, 10)));
        std::printf("nvrsim: %s done\n", line.c_str());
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
            ok = ParseSpec(argv[i], static_cast<size_t>(i - 2), identity, knobs) && InLabSubnet(identity.address) &&
                 platform::InterfaceOfAddress(identity.address, name, index);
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
