// A simulated directory server on the command line, for trying the client by hand:
//   dsim ADDRESS PORT [USER PASSWORD [DEVICES]]
// ADDRESS must be a loopback (127.x) address: the simulator never listens beyond this machine.
#include "DSimServer.h"
#include "platform/net/Network.h"
#include "platform/windows/application.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ADDRESS PORT [USER PASSWORD [DEVICES]]\n", argv[0]);
        return 2;
    }
    in_addr address{};
    if (inet_pton(AF_INET, argv[1], &address) != 1 || (ntohl(address.s_addr) >> 24) != 127) {
        std::fprintf(stderr, "dsim: %s is not a 127.x address\n", argv[1]);
        return 2;
    }
    platform::Application app(argc, argv, platform::Application::Kind::Core);
    NetworkInit();
    NetworkSetBindAddress(ntohl(address.s_addr));
    int code = 1;
    {
        dsim::State state;
        state.accounts[argc > 3 ? argv[3] : "user"] = argc > 4 ? argv[4] : "password";
        const unsigned devices = argc > 5 ? unsigned(std::strtoul(argv[5], nullptr, 10)) : 3;
        for (unsigned i = 0; i < devices; ++i) {
            char id[21];
            std::snprintf(id, sizeof id, "DSIM%016u", i + 1);
            state.devices.push_back({i + 1, "Device " + std::to_string(i + 1), id, 1});
        }
        dsim::DSimServer server(state);
        if (server.Start(uint16_t(std::atoi(argv[2]))) != 0) {
            std::printf("dsim: %s port %u\n", argv[1], server.Port());
            std::fflush(stdout);
            code = app.Exec();
        } else {
            std::fprintf(stderr, "dsim: cannot listen on %s port %s\n", argv[1], argv[2]);
        }
    }
    NetworkFini();
    return code;
}
