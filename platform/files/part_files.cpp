#include "platform/files/part_files.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <iterator>
#include <unistd.h>

namespace platform {

namespace {

// A slot's path is written while it is being noted and read while it is being removed, each by
// the one thread that took the slot into that state: the removal never reads a path half written
// or one written again for another file.
enum State : int { kFree, kNoting, kNoted, kRemoving };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};

Slot slots[32];

}  // namespace

void PartFileNote::Note(const char* path)
{
    Forget();
    const std::size_t length = std::strlen(path);
    if (length >= sizeof slots[0].path)
        return;
    for (int i = 0; i < static_cast<int>(std::size(slots)); ++i) {
        int free = kFree;
        if (!slots[i].state.compare_exchange_strong(free, kNoting, std::memory_order_acquire))
            continue;
        std::memcpy(slots[i].path, path, length + 1);
        slots[i].state.store(kNoted, std::memory_order_release);
        slot_ = i;
        return;
    }
}

void PartFileNote::Forget()
{
    if (slot_ < 0)
        return;
    int noted = kNoted;
    // Being removed, it stays so: the process ends.
    slots[slot_].state.compare_exchange_strong(noted, kFree, std::memory_order_release);
    slot_ = -1;
}

void RemovePartFiles()
{
    for (Slot& slot : slots) {
        int noted = kNoted;
        if (slot.state.compare_exchange_strong(noted, kRemoving, std::memory_order_acquire))
            ::unlink(slot.path);
    }
}

}  // namespace platform
