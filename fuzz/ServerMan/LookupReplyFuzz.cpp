// The host look-up service's answer is peer data: at most 256 bytes, cut at the first zero
// byte, widened from the locale's code page and parsed for a host and a port.
#include "Server/ServerAddressFunctions.h"

#include "TLib/CodePages.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string body(reinterpret_cast<const char*>(data), size < 256 ? size : 256);
    body.resize(std::min(body.find('\0'), body.size()));
    const std::wstring reply = ToWString(body);
    std::wstring host;
    std::uint16_t port = 0;
    const bool ok = ServerMan::ParseLookupReply(reply, host, port);
    // A parsed host is a part of the answer after its first four characters.
    if (ok && (reply.size() < 4 || host.size() > reply.size() - 4))
        std::abort();
    ServerMan::IsIPv4Text(host);
    ServerMan::IsIPv4Text(reply);
    ServerMan::EncodeLookupHost(reply);
    return 0;
}
