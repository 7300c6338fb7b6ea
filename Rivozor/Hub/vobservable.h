#pragma once

#include <map>
#include <vector>

// One event call on one sink; built on the broadcaster's stack with the event's arguments.
template <class T>
class voperator {
public:
    virtual void operator()(T* sink) = 0;

protected:
    ~voperator() = default;
};

// The sinks of one interface T, called in ascending pointer order. A sink may attach or detach
// any sink (itself included) from inside its call, and a call may run a modal loop in which the
// same observable broadcasts again: an entry found detached is erased only once no walk of this
// observable runs any more, so no walk ever stands on a freed entry.
template <class T>
class vobservable : public T {
public:
    vobservable() = default;
    vobservable(const vobservable&) = delete;
    vobservable& operator=(const vobservable&) = delete;
    virtual ~vobservable() { sinks_.clear(); }

    void Advise(T* sink) { sinks_[sink] = true; }

    void Unadvise(T* sink)
    {
        if (auto it = sinks_.find(sink); it != sinks_.end())
            it->second = false;
    }

    void Broadcast(voperator<T>& call)
    {
        if (sinks_.empty())
            return;
        ++walks_;
        for (auto it = sinks_.begin(); it != sinks_.end();) {
            if (it->second)
                call(it->first);
            const bool attached = it->second;
            const auto current = it++;
            if (!attached)
                Erase(current);
        }
        if (--walks_ == 0)
            EraseDeferred();
    }

    // The map as the walks see it: sink -> attached.
    const std::map<T*, bool>& GetSinks() const { return sinks_; }

private:
    using Iterator = typename std::map<T*, bool>::iterator;

    void Erase(Iterator entry)
    {
        if (walks_ == 1)
            sinks_.erase(entry);
        else
            deferred_.push_back(entry->first);
    }

    // A sink attached again since a nested walk found it detached keeps its entry.
    void EraseDeferred()
    {
        std::vector<T*> deferred;
        deferred.swap(deferred_);
        for (T* sink : deferred)
            if (auto it = sinks_.find(sink); it != sinks_.end() && !it->second)
                sinks_.erase(it);
    }

    std::map<T*, bool> sinks_;
    std::vector<T*> deferred_;
    int walks_ = 0;
};
