#pragma once
// The widest of the lines a view shows, kept as lines show and hide: each line's right end is
// added once when it shows and taken out when it hides, so that a view of n lines filled one
// line at a time measures n lines rather than the square of n.

#include <map>

namespace platform::ui {

class KeptWidest {
public:
    void Add(int right) { ++ends_[right]; }

    void Remove(int right)
    {
        const auto it = ends_.find(right);
        if (it != ends_.end() && --it->second == 0)
            ends_.erase(it);
    }

    void Clear() { ends_.clear(); }

    // 0 while no line shows.
    int Widest() const { return ends_.empty() ? 0 : ends_.rbegin()->first; }

private:
    std::map<int, int> ends_;  // a right end, and how many lines end there
};

}  // namespace platform::ui
