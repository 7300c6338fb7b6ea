#pragma once
// A folder on a disk of its own, as a user's folder on a full or read-only disk is: a tmpfs laid
// over the folder in a mount namespace of the calling thread's own (the UI thread, which writes
// the program's files; other threads and processes see the folder as it is), holding copies of
// the folder's files. 64 MiB with room, 1 MiB otherwise. Needs root.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace pagetest {

enum class DiskState { Room, Full, ReadOnly };

class SmallDisk {
public:
    SmallDisk() = default;
    ~SmallDisk() { Lift(); }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Lays the disk over the folder with copies of its regular files, less those whose names
    // start with `left_out` (none when empty), adds the `written` files, then leaves room, fills
    // the disk to its last page or makes it read-only. Test failures say what went wrong.
    void Lay(const std::filesystem::path& folder, DiskState state, const std::string& left_out = {},
             const std::vector<std::pair<std::filesystem::path, std::string>>& written = {});
    // The folder as it was; nothing when no disk is laid.
    void Lift();

private:
    std::filesystem::path folder_;
};

}  // namespace pagetest
