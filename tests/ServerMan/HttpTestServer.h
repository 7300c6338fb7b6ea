#pragma once

// A small HTTP server that a test starts in its own process on one 127.x address: it answers
// each GET with the next scripted body (or holds the answer back until released) and records
// the request paths.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rivozor::test {

class HttpTestServer {
public:
    // Listens on address (host order) at a free port.
    explicit HttpTestServer(uint32_t address);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    uint16_t Port() const { return port_; }
    // "http://127.a.b.c:port"
    std::string BaseUrl() const;
    // The bodies of the next answers, in order; without one, an empty body.
    void Script(const std::string& body);
    // Holds every answer back until Release (a server that never answers).
    void Hold();
    void Release();
    std::vector<std::string> Paths() const;

private:
    void Run();
    void Serve(int client);

    int listener_ = -1;
    uint32_t address_ = 0;
    uint16_t port_ = 0;
    std::thread thread_;
    mutable std::mutex lock_;
    std::condition_variable released_;
    std::deque<std::string> bodies_;
    std::vector<std::string> paths_;
    bool hold_ = false;
    bool stopping_ = false;
};

}  // namespace rivozor::test
