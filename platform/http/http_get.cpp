/*
 * Fetches an http or https URL into a caller's string with libcurl, keeping at most a given number
 * of bytes. Limits and resolve entries are process-wide settings under one mutex; each fetch
 * copies them at its start, so a change reaches later fetches only. During the transfer libcurl
 * calls back twice over: to open a socket, where the destination is checked, and to deliver body
 * bytes, where the size cap is kept.
 */
#include "platform/http/http_get.h"

#include "platform/net/destination_guard.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace platform {

namespace {

std::mutex g_settings_lock;
HttpGetLimits g_limits;
std::vector<std::string> g_resolve_entries;

std::once_flag g_global_init;

struct BodySink {
    std::string* body = nullptr;
    size_t max_bytes = 0;
};

// Returning less than was offered makes libcurl end the transfer with CURLE_WRITE_ERROR. With a
// cap of 10 and 8 bytes held, a chunk of 5 adds 2 and returns 0; a chunk of 2 fills the body
// exactly and returns 2, so the transfer goes on.
size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<BodySink*>(user);
    size_t bytes = size * count;
    size_t room = sink->max_bytes - std::min(sink->max_bytes, sink->body->size());
    sink->body->append(data, std::min(room, bytes));
    // Once the body is full the transfer stops; the bytes we keep are all we wanted.
    return room >= bytes ? bytes : 0;
}

// Every socket libcurl opens passes the destination guard first.
curl_socket_t OpenGuardedSocket(void*, curlsocktype, curl_sockaddr* address)
{
    // The check sits here because redirects open sockets too, and the address is already resolved.
    // It is passed in host byte order.
    if (address->family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&address->addr);
        if (!CheckDestination(ntohl(in->sin_addr.s_addr)))
            return CURL_SOCKET_BAD;
    } else {
        return CURL_SOCKET_BAD; // fetches resolve to IPv4 only, which the guard can check
    }
    return socket(address->family, address->socktype, address->protocol);
}

bool HasHttpScheme(const std::string& url)
{
    auto starts = [&url](const char* prefix) {
        std::string_view p(prefix);
        if (url.size() < p.size())
            return false;
        // Only the URL's letters are lowered, so the prefixes must be given in lower case.
        return std::equal(p.begin(), p.end(), url.begin(),
                          [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
    };
    return starts("http://") || starts("https://");
}

}  // namespace

void SetHttpGetLimits(const HttpGetLimits& limits)
{
    std::lock_guard lock(g_settings_lock);
    g_limits = limits;
}

HttpGetLimits GetHttpGetLimits()
{
    std::lock_guard lock(g_settings_lock);
    return g_limits;
}

void SetHttpResolveEntries(const std::vector<std::string>& entries)
{
    std::lock_guard lock(g_settings_lock);
    g_resolve_entries = entries;
}

bool HttpGet(const std::string& url, size_t max_bytes, std::string& body)
{
    body.clear();
    if (!HasHttpScheme(url))
        return false;
    std::call_once(g_global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpGetLimits limits;
    curl_slist* resolve = nullptr;
    {
        // The lock covers the copying alone, so a slow transfer does not hold up the setters.
        std::lock_guard lock(g_settings_lock);
        limits = g_limits;
        for (const std::string& entry : g_resolve_entries)
            resolve = curl_slist_append(resolve, entry.c_str());
    }

    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        curl_slist_free_all(resolve);
        return false;
    }
    BodySink sink{&body, max_bytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect_timeout_ms));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total_timeout_ms));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "ServerMan");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OpenGuardedSocket);
    if (resolve != nullptr)
        curl_easy_setopt(curl, CURLOPT_RESOLVE, resolve);

    CURLcode result = curl_easy_perform(curl);
    // A write error with the body exactly at the cap is the stop WriteBody asked for, and counts
    // as success.
    bool full = result == CURLE_WRITE_ERROR && body.size() == max_bytes;
    curl_easy_cleanup(curl);
    // libcurl does not copy this list, so it is freed only after the transfer.
    curl_slist_free_all(resolve);
    if (result != CURLE_OK && !full) {
        body.clear();
        return false;
    }
    return true;
}

}  // namespace platform
