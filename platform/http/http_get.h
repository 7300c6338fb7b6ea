#pragma once
// One HTTP GET, in place of the system's URL fetching: the first bytes of the answer's body,
// whatever its status.
//
// Only http and https URLs are fetched; a URL without a scheme is refused rather than guessed.
// Host names resolve to IPv4 addresses only. Every socket is opened through the destination guard (net/destination_guard.h), redirects
// included. The system's proxy settings (the proxy variables of the environment) apply. A
// connection that does not come up within the connect time-out, or an answer that is not
// complete within the overall time-out, fails the fetch.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct HttpGetLimits {
    uint32_t connect_timeout_ms = 10000;
    uint32_t total_timeout_ms = 20000;
};

// Fills body with at most max_bytes of the answer's body (fewer when it is shorter) and
// returns true when an answer came; false, with body empty, when the URL was refused or the
// fetch failed or timed out.
bool HttpGet(const std::string& url, size_t max_bytes, std::string& body);

// The time-outs of every later fetch, for the whole process.
void SetHttpGetLimits(const HttpGetLimits& limits);
HttpGetLimits GetHttpGetLimits();

// Fixed answers for host names ("host:port:address" entries), so that a test can fetch a named
// URL from its own server without a name look-up. Empty restores the system's resolver.
void SetHttpResolveEntries(const std::vector<std::string>& entries);

}  // namespace platform
