/*
 * Closes sockets on a background thread while at least one search is registered, and on the
 * caller's thread otherwise. Queue puts a handle in a shared set, which Run or CloseQueued swaps
 * out under the queue lock and closes with that lock released. The registry lock covers the search
 * set and the thread's start and stop, so callers never see a half-changed state.
 */
#include "SocketCloser.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace CameraSearchMan {

namespace {

class CSocketCloser {
public:
    static CSocketCloser& Instance()
    {
        static CSocketCloser closer;
        return closer;
    }

    ~CSocketCloser()
    {
        std::lock_guard registry(registryLock_);
        StopThread();
        CloseQueued();
    }

    // The registry lock is held throughout, so the thread cannot stop between the insert and the
    // choice below and leave the handle with nobody to close it.
    void Queue(SOCKET s)
    {
        std::lock_guard registry(registryLock_);
        {
            std::lock_guard queue(queueLock_);
            queue_.insert(s);
        }
        if (thread_.joinable())
            work_.notify_one();
        else
            CloseQueued();
    }

    void Register(const void* search)
    {
        std::lock_guard registry(registryLock_);
        searches_.insert(search);
        if (!thread_.joinable())
            StartThread();
    }

    void Unregister(const void* search)
    {
        std::lock_guard registry(registryLock_);
        searches_.erase(search);
        if (searches_.empty() && thread_.joinable()) {
            StopThread();
            CloseQueued();
        }
    }

    bool Running()
    {
        std::lock_guard registry(registryLock_);
        return thread_.joinable();
    }

private:
    void StartThread()
    {
        // An earlier StopThread left this true; without the reset a restarted thread would end at
        // its first empty queue.
        quit_ = false;
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // No thread: every close happens at once on the caller's thread.
        }
    }

    void StopThread()
    {
        if (!thread_.joinable())
            return;
        {
            // The flag changes under the lock Run waits with, so the wake cannot fall between its
            // test and its sleep.
            std::lock_guard queue(queueLock_);
            quit_ = true;
        }
        work_.notify_one();
        // The caller still holds the registry lock here, so Run must never take it, or this join
        // would deadlock.
        thread_.join();
    }

    void Run()
    {
        for (;;) {
            std::set<SOCKET> taken;
            {
                std::unique_lock queue(queueLock_);
                work_.wait(queue, [this] { return quit_ || !queue_.empty(); });
                // Quitting needs an empty queue too, so handles queued before the stop are still
                // closed by this thread.
                if (queue_.empty() && quit_)
                    return;
                taken.swap(queue_);
            }
            for (SOCKET s : taken)
                closesocket(s);
        }
    }

    void CloseQueued()
    {
        std::set<SOCKET> taken;
        {
            std::lock_guard queue(queueLock_);
            taken.swap(queue_);
        }
        for (SOCKET s : taken)
            closesocket(s);
    }

    std::recursive_mutex registryLock_;
    std::mutex queueLock_;
    std::condition_variable work_;
    std::set<SOCKET> queue_;
    std::set<const void*> searches_;
    std::thread thread_;
    bool quit_ = false;
};

// Made before the program starts, so that it outlives every object of the program that may
// still hold a search at exit (process-wide objects are made on first use, after this one).
[[maybe_unused]] CSocketCloser& madeAtStart = CSocketCloser::Instance();

}  // namespace

void QueueSocketClose(SOCKET s)
{
    CSocketCloser::Instance().Queue(s);
}

void RegisterLocalSearch(const void* search)
{
    CSocketCloser::Instance().Register(search);
}

void UnregisterLocalSearch(const void* search)
{
    CSocketCloser::Instance().Unregister(search);
}

bool SocketCloserRunning()
{
    return CSocketCloser::Instance().Running();
}

}  // namespace CameraSearchMan
