/*
 * Cuts a camera URL by plain text search: the host:port piece is taken out first, then the
 * address, the port and the host test each read that piece, with no state kept between calls.
 */
#include "OnvifUrl.h"

#include "TLib/IPv4Text.h"

namespace {

constexpr uint16_t kDefaultPort = 80;

std::string Host(const std::string& hostPort) { return hostPort.substr(0, hostPort.find(':')); }

}  // namespace

bool GetUrlHostPort(const std::string& url, std::string& hostPort) {
    static const std::string kScheme = "http://";
    const size_t scheme = url.find(kScheme);
    const size_t start = scheme == std::string::npos ? 0 : scheme + kScheme.size();
    const size_t end = url.find('/', start);
    hostPort = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return !hostPort.empty();
}

uint32_t GetUrlIP(const std::string& url) {
    std::string hostPort;
    if (!GetUrlHostPort(url, hostPort)) return 0;
    const std::string host = Host(hostPort);
    // Bytes widened one by one: a dotted address is ASCII, and any other byte keeps the text invalid.
    const std::wstring wide(host.begin(), host.end());
    return IsValidIP(wide) ? TextToIP(wide) : 0;
}

uint16_t GetUrlPort(const std::string& url) {
    std::string hostPort;
    if (!GetUrlHostPort(url, hostPort)) return kDefaultPort;
    const size_t colon = hostPort.find(':');
    if (colon == std::string::npos) return kDefaultPort;
    size_t i = colon + 1;
    while (i < hostPort.size() && (hostPort[i] == ' ' || hostPort[i] == '\t')) ++i;
    uint32_t value = 0;
    size_t digits = 0;
    for (; i < hostPort.size() && hostPort[i] >= '0' && hostPort[i] <= '9'; ++i, ++digits) {
        value = value * 10 + static_cast<uint32_t>(hostPort[i] - '0');
        // Tested after each digit, so value is at most 65535 before the next multiply and cannot
        // wrap, however many digits follow.
        if (value > 0xFFFF) return kDefaultPort;
    }
    // Counting the digits tells ":0", which gives 0, from ":" alone, which gives 80.
    return digits == 0 ? kDefaultPort : static_cast<uint16_t>(value);
}

bool UrlHasHost(const std::string& url) {
    std::string hostPort;
    return GetUrlHostPort(url, hostPort) && !Host(hostPort).empty();
}
