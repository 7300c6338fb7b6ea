/*
 * A small HTTP server for tests that answers each request with the next scripted body and records
 * the path asked for. The constructor opens the listener and starts one thread, which serves
 * connections one after another. The test's thread and the server's thread share the bodies, the
 * paths and the flags under lock_. While the server is held, requests are still read and recorded,
 * but their answers wait for Release or the destructor.
 */
#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rivozor::test {

HttpTestServer::HttpTestServer(uint32_t address) : address_(address)
{
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(address);
    // Port 0 lets the system choose a free port, which getsockname reads back below for BaseUrl.
    local.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&local), sizeof(local));
    listen(listener_, 8);
    socklen_t length = sizeof(local);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&local), &length);
    port_ = ntohs(local.sin_port);
    thread_ = std::thread([this] { Run(); });
}

HttpTestServer::~HttpTestServer()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        hold_ = false;
    }
    released_.notify_all();
    // The thread must have ended before the listener closes, or Run could poll a closed
    // descriptor. Setting stopping_ and notifying also wakes a Serve that is holding an answer.
    thread_.join();
    close(listener_);
}

std::string HttpTestServer::BaseUrl() const
{
    in_addr address{htonl(address_)};
    return "http://" + std::string(inet_ntoa(address)) + ":" + std::to_string(port_);
}

void HttpTestServer::Script(const std::string& body)
{
    std::lock_guard guard(lock_);
    bodies_.push_back(body);
}

void HttpTestServer::Hold()
{
    std::lock_guard guard(lock_);
    hold_ = true;
}

void HttpTestServer::Release()
{
    {
        std::lock_guard guard(lock_);
        hold_ = false;
    }
    released_.notify_all();
}

std::vector<std::string> HttpTestServer::Paths() const
{
    std::lock_guard guard(lock_);
    return paths_;
}

void HttpTestServer::Run()
{
    for (;;) {
        {
            std::lock_guard guard(lock_);
            if (stopping_)
                return;
        }
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms limit brings the loop back to check stopping_ even when nobody connects.
        if (poll(&waiting, 1, 20) <= 0)
            continue;
        int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0)
            Serve(client);
    }
}

void HttpTestServer::Serve(int client)
{
    std::string request;
    char buffer[1024];
    // Reads up to the blank line that ends the headers. Two seconds of silence, a closed
    // connection or 64 KB of data also end the loop.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd waiting{client, POLLIN, 0};
        if (poll(&waiting, 1, 2000) <= 0)
            break;
        ssize_t got = recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        request.append(buffer, static_cast<size_t>(got));
    }
    // The path is the text between the first two spaces: "GET /a HTTP/1.1" gives "/a".
    size_t start = request.find(' ');
    size_t end = start == std::string::npos ? std::string::npos : request.find(' ', start + 1);
    std::string body;
    {
        std::unique_lock guard(lock_);
        if (end != std::string::npos)
            paths_.push_back(request.substr(start + 1, end - start - 1));
        // The wait gives up the lock, so Paths, Script and Release still work while an answer is
        // held.
        released_.wait(guard, [this] { return !hold_ || stopping_; });
        if (stopping_) {
            close(client);
            return;
        }
        // With no body left in the script, the answer is an empty one.
        if (!bodies_.empty()) {
            body = bodies_.front();
            bodies_.pop_front();
        }
    }
    std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size())
                         + "\r\nConnection: close\r\n\r\n" + body;
    // The client may have timed out and closed already; MSG_NOSIGNAL turns the SIGPIPE that would
    // end the process into an ignored error.
    send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    close(client);
}

}  // namespace rivozor::test
