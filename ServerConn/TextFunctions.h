#pragma once

#include <string>
#include <string_view>

namespace ServerConn {

// Lower-cases the ASCII letters A to Z and leaves every other byte as it is, whatever the
// process locale: the media-server log-in digest depends on it.
std::string LowerCaseString(std::string_view text);

}  // namespace ServerConn
