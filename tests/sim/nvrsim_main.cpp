// A simulated NVR on the command line, for trying the client by hand:
//   nvrsim ADDRESS TCP-PORT UDP-PORT [CAMERAS [ADMIN-PASSWORD]]
// ADDRESS must be a loopback (127.x) address: the simulator never listens beyond this machine.
//   nvrsim --lab NVR...
// plays several NVRs on addresses of the network lab (see SimLabMain.cpp).
// NVRSIM_REPLY_DELAY_MS=N in the environment sends every reply N ms late, as a slow NVR would.
#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SimLabMain.h"
#include "SimNvr.h"
#include "SimNvrServer.h"
#include "platform/windows/application.h"
#include "platform/net/Network.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--lab") return RunSimLab(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ADDRESS TCP-PORT UDP-PORT [CAMERAS [ADMIN-PASSWORD]]\n", argv[0]);
        return 2;
    }
    in_addr address{};
    if (inet_pton(AF_INET, argv[1], &address) != 1 || (ntohl(address.s_addr) >> 24) != 127) {
        std::fprintf(stderr, "nvrsim: %s is not a 127.x address\n", argv[1]);
        return 2;
    }
    platform::Application app(argc, argv, platform::Application::Kind::Core);
    NetworkInit();
    NetworkSetBindAddress(ntohl(address.s_addr));
    int code = 1;
    {
        nvrsim::SimNvrState state = nvrsim::SimNvrState::Sample();
        if (argc > 4) state.AddSampleCameras(static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10)));
        if (argc > 5) state.adminPassword = argv[5];
        nvrsim::SimNvr nvr(state);
        nvrsim::SimNvrServer server(nvr);
        if (server.Start(static_cast<uint16_t>(std::atoi(argv[2])), static_cast<uint16_t>(std::atoi(argv[3])))) {
            std::printf("nvrsim: %s tcp %u udp %u\n", argv[1], server.TcpPort(), server.UdpPort());
            std::fflush(stdout);
            code = app.Exec();
        } else {
            std::fprintf(stderr, "nvrsim: cannot listen on %s\n", argv[1]);
        }
    }
    NetworkFini();
    return code;
}
