/*
 * Takes an IPv4 address off its network interface and puts it back by running the ip command.
 * Remove finds the address among the system's interfaces and remembers its prefix and device,
 * which Restore needs, so Remove has to come first.
 */
#include "SimLabAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <vector>

namespace nvrsim {

namespace {

// Waits for the command to finish and is true only when it exits with 0; a failed exec shows up as
// exit code 127.
bool RunIp(std::vector<std::string> args)
{
    args.insert(args.begin(), "ip");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::execvp("ip", argv.data());
        ::_exit(127);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool SimLabAddress::Remove()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_netmask == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        // address_ is in host byte order, hence the conversion.
        if (ntohl(address->sin_addr.s_addr) != address_)
            continue;
        const auto* mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask);
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
        cidr_ = std::string(text) + "/" + std::to_string(std::popcount(ntohl(mask->sin_addr.s_addr)));
        device_ = entry->ifa_name;
        break;
    }
    ::freeifaddrs(list);
    return !device_.empty() && RunIp({"addr", "del", cidr_, "dev", device_});
}

bool SimLabAddress::Restore()
{
    // Fails without running anything if Remove never found the address.
    return !device_.empty() && RunIp({"addr", "add", cidr_, "dev", device_});
}

}  // namespace nvrsim
