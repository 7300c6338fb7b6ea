#pragma once

#include <cstdint>
#include <string>

namespace ServerMan {

// The address and account of a server that the application adds. The manager and its items
// keep their own copies; an empty text stands for a text that was not given.
struct ServerLoginParam {
    std::wstring host; // dotted IPv4 text or a host name
    std::uint16_t port = 0;
    std::wstring user;
    std::wstring password;
};

} // namespace ServerMan
