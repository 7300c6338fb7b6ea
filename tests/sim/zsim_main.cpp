// A simulated media server on the command line, for trying the client by hand:
//   zsim ADDRESS PORT FRAMES-DIR [USER PASSWORD] [OPTION...]
// ADDRESS must be a loopback (127.x) address, or one of the network lab's (RIVOZOR_LAB_SUBNET,
// inside scripts/netlab): the simulator never listens beyond this machine. It serves TCP and
// UDP on PORT and streams the fixtures of FRAMES-DIR (tests/ServerConn/frames).
// Options (every other address a 127.x one, so nothing leaves the machine):
//   --port=N[:refuse|:silent]   listens on port N too; refuse closes what it takes at once,
//                               silent keeps it and answers nothing (also for PORT itself)
//   --dial=tcp|udp:ADDRESS:PORT[:VALUE[:CAMERA]]
//                               opens a connection to a client's media-connection listener
//                               and greets it with VALUE (default 1) and CAMERA (default 0)
//   --relay=ADDRESS:PORT        passes every connection on to the server there
//   --cameras=N[,N...]          its cameras are these numbers (as an NVR numbers its cameras,
//                               whose temporary media account logs in here)
//   --stream=FILE               streams this multi-frame fixture of FRAMES-DIR frame by frame,
//                               over and over (H.264 for .h264, else MPEG-4 Visual)
#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServerConn/FrameSplit.h"
#include "SimLabSubnet.h"
#include "ZSimMedia.h"
#include "ZSimSample.h"
#include "ZSimServer.h"
#include "platform/net/Network.h"
#include "platform/windows/application.h"

namespace {

std::optional<uint32_t> LoopbackAddress(const std::string& text)
{
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1 || (ntohl(address.s_addr) >> 24) != 127)
        return std::nullopt;
    return ntohl(address.s_addr);
}

std::vector<std::string> Fields(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string field; std::getline(in, field, ':');)
        out.push_back(field);
    return out;
}

uint32_t Number(const std::string& text, uint32_t most)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value > most)
        throw std::invalid_argument("zsim: not a number in range: " + text);
    return uint32_t(value);
}

uint32_t Address(const std::string& text)
{
    const auto address = LoopbackAddress(text);
    if (!address)
        throw std::invalid_argument("zsim: " + text + " is not a 127.x address");
    return *address;
}

// The cameras of the state renumbered (and repeated or cut) to the numbers listed.
void Renumber(const std::vector<std::string>& numbers, zsim::ZState& state)
{
    std::vector<zsim::ZCamera> cameras;
    for (size_t i = 0; i < numbers.size(); ++i) {
        zsim::ZCamera camera = state.cameras[i % state.cameras.size()];
        camera.number = Number(numbers[i], 0xFFFFFFFF);
        camera.serial = "SN-" + numbers[i];
        cameras.push_back(camera);
    }
    state.cameras = std::move(cameras);
}

void Stream(const std::string& framesDir, const std::string& name, zsim::ZState& state)
{
    if (name.empty() || name.find('/') != std::string::npos)
        throw std::invalid_argument("zsim: --stream takes a file name of the frames folder");
    const bool h264 = name.size() > 5 && name.compare(name.size() - 5, 5, ".h264") == 0;
    state.frames.clear();
    for (const auto& frame : servermsg_test::SplitFrames(zsim::ReadFile(framesDir + "/" + name), h264))
        state.frames.push_back(zsim::MakeFrame(h264 ? zsim::kTypeH264 : zsim::kTypeMpeg4, frame));
}

// Applies one --name=value option to the state and its knobs; extra ports are returned to be
// opened.
void ApplyOption(const std::string& option, const std::string& framesDir, zsim::ZState& state,
                 std::vector<uint16_t>& extraPorts)
{
    zsim::ZKnobs& knobs = state.knobs;
    const size_t equals = option.find('=');
    const std::string name = option.substr(0, equals);
    const std::vector<std::string> f = Fields(equals == std::string::npos ? "" : option.substr(equals + 1));
    if (name == "--port" && (f.size() == 1 || f.size() == 2)) {
        const auto port = uint16_t(Number(f[0], 65535));
        extraPorts.push_back(port);
        if (f.size() == 2 && f[1] == "refuse")
            knobs.ports[port] = zsim::ZPortMode::Refuse;
        else if (f.size() == 2 && f[1] == "silent")
            knobs.ports[port] = zsim::ZPortMode::Silent;
        else if (f.size() == 2)
            throw std::invalid_argument("zsim: unknown port mode " + f[1]);
    } else if (name == "--dial" && f.size() >= 3 && f.size() <= 5 && (f[0] == "tcp" || f[0] == "udp")) {
        zsim::ZDial dial;
        dial.udp = f[0] == "udp";
        dial.address = Address(f[1]);
        dial.port = uint16_t(Number(f[2], 65535));
        dial.value = f.size() > 3 ? Number(f[3], 0xFFFFFFFF) : 1;
        dial.camera = f.size() > 4 ? Number(f[4], 0xFFFFFFFF) : 0;
        knobs.dials.push_back(dial);
    } else if (name == "--relay" && f.size() == 2) {
        knobs.relayAddress = Address(f[0]);
        knobs.relayPort = uint16_t(Number(f[1], 65535));
    } else if (name == "--cameras" && f.size() == 1) {
        std::vector<std::string> numbers;
        std::stringstream in(f[0]);
        for (std::string number; std::getline(in, number, ',');)
            numbers.push_back(number);
        Renumber(numbers, state);
    } else if (name == "--stream" && f.size() == 1) {
        Stream(framesDir, f[0], state);
    } else {
        throw std::invalid_argument("zsim: unknown option " + option);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> positional, options;
    for (int i = 1; i < argc; ++i)
        (std::string(argv[i]).rfind("--", 0) == 0 ? options : positional).push_back(argv[i]);
    if (positional.size() != 3 && positional.size() != 5) {
        std::fprintf(stderr, "usage: %s ADDRESS PORT FRAMES-DIR [USER PASSWORD] [--port=N[:refuse|:silent]]\n"
                             "       [--dial=tcp|udp:ADDRESS:PORT[:VALUE[:CAMERA]]] [--relay=ADDRESS:PORT]\n"
                             "       [--cameras=N[,N...]] [--stream=FILE]\n",
                     argv[0]);
        return 2;
    }
    in_addr parsed{};
    const bool lab =
        inet_pton(AF_INET, positional[0].c_str(), &parsed) == 1 && simlab::InLabSubnet(ntohl(parsed.s_addr));
    const auto address = lab ? std::optional<uint32_t>(ntohl(parsed.s_addr)) : LoopbackAddress(positional[0]);
    if (!address) {
        std::fprintf(stderr, "zsim: %s is neither a 127.x address nor one of the lab's\n", positional[0].c_str());
        return 2;
    }
    zsim::ZState state;
    std::vector<uint16_t> extraPorts;
    try {
        state = zsim::SampleState(positional[2]);
        for (const std::string& option : options)
            ApplyOption(option, positional[2], state, extraPorts);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    if (positional.size() == 5) {
        state.user = positional[3];
        state.password = positional[4];
    }
    platform::Application app(argc, argv, platform::Application::Kind::Core);
    NetworkInit();
    NetworkSetBindAddress(*address);
    int code = 1;
    {
        zsim::ZSimServer server(state);
        const uint16_t port = server.Start(static_cast<uint16_t>(std::atoi(positional[1].c_str())));
        bool listening = port != 0;
        for (const uint16_t extra : extraPorts)
            if (listening && extra != port)
                listening = server.Listen(extra) != 0;
        if (listening) {
            std::printf("zsim: %s port %u\n", positional[0].c_str(), port);
            std::fflush(stdout);
            code = app.Exec();
        } else {
            std::fprintf(stderr, "zsim: cannot listen on %s port %s\n", positional[0].c_str(), positional[1].c_str());
        }
    }
    NetworkFini();
    return code;
}
