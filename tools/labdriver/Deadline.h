#pragma once
// A bound on one wait of the walk. A press that opens a modal popup returns only when the
// popup closes, and a popup that waits for an answer that never comes would hold the walk for
// ever: the deadline's timer runs from the event loop, inside any nested popup loop too.

#include "platform/time/clock.h"

#include <functional>
#include <string>
#include <vector>

namespace labdriver {

class Deadline {
public:
    // What runs when a deadline passes: it says what was waited for and ends the process.
    using Expiry = std::function<void(const std::string& what)>;
    static void SetExpiry(Expiry expiry);

    Deadline(std::string what, unsigned ms);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    // A wait inside a step that is bounded by its own lack of progress, not by the clock: the
    // deadlines running when it starts stand still while it lasts and then start again whole,
    // so that a slow but working wait does not use up the step's time.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        std::vector<Deadline*> held_;
    };

private:
    void Arm();
    void Disarm();

    std::string what_;
    unsigned ms_;
    platform::TimerId timer_ = 0;
};

}  // namespace labdriver
