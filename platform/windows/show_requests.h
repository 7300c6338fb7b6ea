#pragma once
// A second copy of a program asks the running one to show itself, over a Unix-domain socket in
// the user's runtime folder: one fixed request and one fixed answer. Both sides accept only a
// peer of their own user (the kernel's word for it), whatever the folder's rights.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace platform {

// What stands at a socket's path in its place, so that nobody can listen there: another
// user's file (of any kind), else a folder, a symbolic link, a named pipe or another file that
// is no socket.
struct InTheWay {
    enum class Kind { OtherUsersFile, Folder, SymbolicLink, NamedPipe, NotASocket };
    Kind kind = Kind::NotASocket;
    uid_t owner = 0;  // of OtherUsersFile
};

// In a few words for a line: "a folder", "a file of user 65534".
std::string Describe(const InTheWay& in_the_way);

// The running copy's side. While it lives, a connection of this user that sends the request
// has on_request called on the thread that made the listener, from its event loop, and gets the
// answer; anything else (another user, other bytes, more bytes, a peer silent for a second) is
// closed without effect. The socket takes its name already listening. What is at path before it
// is replaced only when it is stale: a regular file of this user's, or a socket of this user's
// that takes no connection (left by a copy that crashed), asked through the file itself so that
// what is removed is what was asked. A socket there that takes one is a copy's that runs, left
// (CopyListens); so is anything else, and the listener fails. The file goes with the listener,
// unless another has taken its name since. Needs the toolkit's application.
class ShowRequestListener {
public:
    ShowRequestListener(const std::string& path, std::function<void()> on_request);
    ~ShowRequestListener();
    ShowRequestListener(const ShowRequestListener&) = delete;
    ShowRequestListener& operator=(const ShowRequestListener&) = delete;

    // False when the socket could not be made (path too long, the folder not writable, a file
    // of another kind or of another user in its place, a copy listening there).
    bool Listening() const;
    // Why it does not listen, in a few words for a line ("a folder is in its place"); empty
    // while it listens.
    const std::string& Problem() const;
    // Whether it does not listen because a copy of this user listens at path.
    bool CopyListens() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// What a second copy found when it asked the running one to show itself.
struct ShowAnswer {
    enum class Kind {
        Shown,         // the copy there, of this user, answered
        Silent,        // a copy listens there and did not answer in time (stopped, busy)
        NotListening,  // nothing listens there, nor is anything in the way (no socket, or a stale one)
        InTheWay,      // nobody can listen there: in_the_way says what is in the socket's place
        PathTooLong,   // the path does not fit a socket's address: nobody can listen there
    };
    Kind kind = Kind::NotListening;
    std::optional<InTheWay> in_the_way;
};

// The second copy's side: connects to path, sends the request and waits for the answer, all
// within timeout_ms. A path where nothing listens is tried again until then, as a copy that
// has just taken its lock listens a moment later.
ShowAnswer AskToShow(const std::string& path, int timeout_ms);

}  // namespace platform
