#pragma once

// The library's state on one thread: how often NetworkInit was called, how many callbacks are
// running, and the objects destroyed while a callback ran, freed when the outermost one returns.

#include <QPointer>

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace platform::net {

// What a connection or listener of this thread tells of itself, for the count of messages on
// their way between two ends that both live here (LocalTraffic.h).
struct NetEnd {
    enum class Kind { kNone, kTcpConnection, kTcpListener, kUdpConnection };
    Kind kind = Kind::kNone;
    sockaddr_in local{};
    sockaddr_in peer{};      // a connection's
    uint64_t sent = 0;       // messages a connection took to send (UDP: data datagrams the system took)
    uint64_t delivered = 0;  // messages it read whole and passed to its sink (if it had one)
};

// Base of every object the library hands out; the thread's context knows the living ones.
class NetObject {
public:
    NetObject();
    virtual ~NetObject();
    NetObject(const NetObject&) = delete;
    NetObject& operator=(const NetObject&) = delete;
    // Stops the object for good without any callback: sockets closed, timers cancelled.
    virtual void Shutdown() = 0;
    // A connected TCP or UDP connection or a listening TCP acceptor; kNone for anything else.
    virtual NetEnd End() const { return {}; }
};

class NetContext {
public:
    // The calling thread's context; null when NetworkInit was not called on it. After the last
    // Fini inside a callback it stays until the outermost callback returns, stopped.
    static NetContext* Current();
    // Whether objects may be made: between NetworkInit and the matching last NetworkFini.
    bool Started() const { return init_count_ > 0; }
    static void Init();
    static void Fini();

    // Frees the object now, or when the outermost running callback has returned.
    void Bury(NetObject* object);

    // Runs call from the event loop, as a callback of this thread, unless alive has expired.
    void Post(std::weak_ptr<int> alive, std::function<void()> call);
    // Runs call when the outermost running callback returns, unless alive has expired by then;
    // at once when no callback runs.
    void AtCallbackEnd(std::weak_ptr<int> alive, std::function<void()> call);

    // Inside a NetSendTogether: keeps send for the end of the outermost one, unless alive has
    // expired by then, and returns true. Outside one: false, and send is the caller's to run.
    bool SendTogether(std::weak_ptr<int> alive, std::function<void()> send);
    void BeginSendTogether() { ++together_; }
    void EndSendTogether();

    // Keeps track of a QObject handed to the event loop to free, so that the last Fini frees
    // it should the loop not run again.
    void TrackDoomed(QObject* object);

    // The ends of the living objects, and a count of the messages sent and delivered on this
    // thread, which grows whenever traffic moves.
    std::vector<NetEnd> Ends() const;
    void CountMoved() { ++moved_; }
    uint64_t Moved() const { return moved_; }

    // Marks a callback of this thread as running while it lives.
    class Dispatch {
    public:
        Dispatch();
        ~Dispatch();
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;

    private:
        NetContext* context_;
    };

private:
    friend class NetObject;

    void FreeBuried();
    // Stops every object still alive, so that none calls back once the library has stopped.
    void ShutdownLive();

    NetContext();
    ~NetContext();

    QObject* anchor_;
    int init_count_ = 0;
    int depth_ = 0;
    std::vector<NetObject*> buried_;
    std::vector<std::pair<std::weak_ptr<int>, std::function<void()>>> at_end_;
    int together_ = 0;
    std::vector<std::pair<std::weak_ptr<int>, std::function<void()>>> sends_;
    std::unordered_set<NetObject*> live_;
    std::vector<QPointer<QObject>> doomed_;
    uint64_t moved_ = 0;
};

// A QObject is disconnected and handed to the event loop to free: it may be the one whose
// signal is running. A socket notifier is disabled at once, so its descriptor may be closed next.
void DeleteQObjectLater(QObject* object);

struct QObjectLaterDeleter {
    void operator()(QObject* object) const { DeleteQObjectLater(object); }
};

template <typename T>
using QObjectPtr = std::unique_ptr<T, QObjectLaterDeleter>;

}  // namespace platform::net
