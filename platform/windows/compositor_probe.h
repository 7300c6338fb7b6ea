#pragma once
// The program's own connection to the Wayland compositor the toolkit starts on, opened before the
// toolkit's and kept for the run: the toolkit shows its own to no one. The compositor's end
// closes both, though not at once: an ending process's connections close one by one, and the
// toolkit may meet the end on its own and go on to say what follows from it well before the end
// shows here. What tells that the compositor is still there is its answer to a request.
// The one request it needs is written on the socket itself rather than through the Wayland
// client library: it is asked from crash handlers, where that library's allocations may not run.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::detail {

class CompositorProbe {
public:
    // Connects to the compositor's socket at PATH, in place of any connection before; the
    // descriptor is -1 when nothing takes the connection.
    void Open(const std::string& path);
    void Close();
    int Descriptor() const { return fd_; }

    // Reads what the compositor wrote, after a poll gave REVENTS: true once that tells its end.
    // Async-signal-safe.
    bool EndedOn(short revents);

    // Asks the compositor for an answer and waits up to WAIT_MS: true when its end shows first;
    // false once it answers, or stays silent (a busy or stopped compositor is there). Not for
    // two threads at once. Async-signal-safe.
    bool GoneBeforeAnswer(long wait_ms);

private:
    void Take(const unsigned char* bytes, std::size_t count);

    int fd_ = -1;
    std::uint32_t next_callback_ = 2;  // the display is object 1; each request makes the next
    std::uint32_t answered_ = 0;       // the latest callback the compositor answered
    unsigned char header_[8] = {};
    std::size_t have_ = 0;  // of the header of the message being read
    std::size_t skip_ = 0;  // of its arguments, not needed
};

}  // namespace platform::detail
