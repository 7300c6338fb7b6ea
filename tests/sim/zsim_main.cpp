// A simulated media server on the command line, for trying the client by hand:
//   zsim ADDRESS PORT FRAMES-DIR [USER PASSWORD]
// ADDRESS must be a loopback (127.x) address: the simulator never listens beyond this machine.
// It serves TCP and UDP on PORT and streams the fixtures of FRAMES-DIR (tests/ServerConn/frames).
#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "ZSimSample.h"
#include "ZSimServer.h"
#include "platform/net/Network.h"
#include "platform/windows/application.h"

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: %s ADDRESS PORT FRAMES-DIR [USER PASSWORD]\n", argv[0]);
        return 2;
    }
    in_addr address{};
    if (inet_pton(AF_INET, argv[1], &address) != 1 || (ntohl(address.s_addr) >> 24) != 127) {
        std::fprintf(stderr, "zsim: %s is not a 127.x address\n", argv[1]);
        return 2;
    }
    zsim::ZState state;
    try {
        state = zsim::SampleState(argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    if (argc == 6) {
        state.user = argv[4];
        state.password = argv[5];
    }
    platform::Application app(argc, argv, platform::Application::Kind::Core);
    NetworkInit();
    NetworkSetBindAddress(ntohl(address.s_addr));
    int code = 1;
    {
        zsim::ZSimServer server(state);
        if (server.Start(static_cast<uint16_t>(std::atoi(argv[2]))) != 0) {
            std::printf("zsim: %s port %u\n", argv[1], server.Port());
            std::fflush(stdout);
            code = app.Exec();
        } else {
            std::fprintf(stderr, "zsim: cannot listen on %s port %s\n", argv[1], argv[2]);
        }
    }
    NetworkFini();
    return code;
}
