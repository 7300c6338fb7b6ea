#pragma once
// A second copy of a program asks the running one to show itself, over a Unix-domain socket in
// the user's runtime folder: one fixed request and one fixed answer. Both sides accept only a
// peer of their own user (the kernel's word for it), whatever the folder's rights.

#include <functional>
#include <memory>
#include <string>

namespace platform {

// The running copy's side. While it lives, a connection of this user that sends the request
// has on_request called on the thread that made the listener, from its event loop, and gets the
// answer; anything else (another user, other bytes, more bytes, a peer silent for a second) is
// closed without effect. A socket or a regular file of this user's already at path (left by a
// copy that crashed) is replaced: who runs is the caller's to decide; anything else there is
// left and makes the listener fail. The file goes with the listener. Needs the toolkit's
// application.
class ShowRequestListener {
public:
    ShowRequestListener(const std::string& path, std::function<void()> on_request);
    ~ShowRequestListener();
    ShowRequestListener(const ShowRequestListener&) = delete;
    ShowRequestListener& operator=(const ShowRequestListener&) = delete;

    // False when the socket could not be made (path too long, the folder not writable, a file
    // of another kind or of another user in its place).
    bool Listening() const;
    // Why it does not listen, in a few words for a line ("a folder is in its place"); empty
    // while it listens.
    const std::string& Problem() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The second copy's side: connects to path, sends the request and waits for the answer, all
// within timeout_ms. True when the copy there, of this user, answered.
bool AskToShow(const std::string& path, int timeout_ms);

}  // namespace platform
