#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <type_traits>

namespace ServerMan {

// Carries one event's arguments to each sink of a broadcast.
template <class ISink>
class IServerManOperator {
public:
    virtual void Invoke(ISink* sink) = 0;

protected:
    ~IServerManOperator() = default;
};

// The operator of one event: the event's slot and its arguments, held by value on the stack.
template <class ISink, class... Args>
class CEventOperator final : public IServerManOperator<ISink> {
public:
    using Event = void (ISink::*)(Args...);

    CEventOperator(Event event, Args... args) : event_(event), args_(args...) {}

    void Invoke(ISink* sink) override
    {
        if (sink == nullptr)
            return;
        std::apply([this, sink](auto... values) { (sink->*event_)(values...); }, args_);
    }

private:
    Event event_;
    std::tuple<Args...> args_;
};

// The registered sinks of one manager, called in the order of their addresses. A sink may
// attach and detach sinks, itself included, and cause further broadcasts from inside an event.
// Detached sinks are erased only by a walk that is not nested in another, so a nested broadcast
// never pulls the entry from under the walk that called it.
template <class ISink>
class IServerManObservable : public ISink {
public:
    IServerManObservable() = default;
    IServerManObservable(const IServerManObservable&) = delete;
    IServerManObservable& operator=(const IServerManObservable&) = delete;
    virtual ~IServerManObservable() = default;

    void Attach(ISink* sink)
    {
        if (sink != nullptr)
            sinks_[sink] = true;
    }

    bool Detach(ISink* sink)
    {
        auto found = sinks_.find(sink);
        if (sink == nullptr || found == sinks_.end())
            return false;
        found->second = false;
        return true;
    }

    void Notify(IServerManOperator<ISink>& op)
    {
        ++walks_;
        for (auto entry = sinks_.begin(); entry != sinks_.end();) {
            if (entry->second)
                op.Invoke(entry->first);
            if (entry->second || walks_ > 1) {
                ++entry;
            } else {
                entry = sinks_.erase(entry);
            }
        }
        --walks_;
    }

protected:
    template <class... Args>
    void Broadcast(void (ISink::*event)(Args...), std::type_identity_t<Args>... args)
    {
        CEventOperator<ISink, Args...> op(event, args...);
        Notify(op);
    }

private:
    std::map<ISink*, bool, std::less<>> sinks_;
    int walks_ = 0;
};

} // namespace ServerMan
