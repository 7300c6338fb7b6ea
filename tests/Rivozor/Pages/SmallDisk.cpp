/*
 * Puts a small tmpfs over a folder so that a test meets a disk with room, a full one or a
 * read-only one. Lay reads the folder's files into memory, mounts, writes them back and then sets
 * the state; Lift, which the destructor also calls, takes the mount off. folder_ is empty while no
 * disk is laid, which is how one object keeps to one disk at a time.
 */
#include "SmallDisk.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace pagetest {

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

constexpr unsigned long kFlags = MS_NOSUID | MS_NODEV;

}  // namespace

void SmallDisk::Lay(const std::filesystem::path& folder, DiskState state, const std::string& left_out,
                    const std::vector<std::pair<std::filesystem::path, std::string>>& written)
{
    ASSERT_EQ(geteuid(), 0u) << "a mount namespace of its own needs root";
    ASSERT_TRUE(folder_.empty()) << "one disk at a time";
    std::vector<std::pair<std::filesystem::path, std::string>> kept;
    // Has to come before the mount, which hides these files. Subfolders are not carried over.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && (left_out.empty() || !entry.path().filename().string().starts_with(left_out)))
            kept.emplace_back(entry.path(), ReadAll(entry.path()));
    }
    ASSERT_EQ(unshare(CLONE_NEWNS), 0);
    // Private propagation keeps the mount below from spreading to the namespace this one was
    // copied from.
    ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
    const char* size = state == DiskState::Room ? "size=64m,mode=0755" : "size=1m,mode=0755";
    ASSERT_EQ(mount("rivozor-small", folder.c_str(), "tmpfs", kFlags, size), 0);
    // Set as soon as the mount stands, so that Lift removes it even when a later assertion fails.
    folder_ = folder;
    for (const auto& [path, bytes] : kept)
        WriteAll(path, bytes);
    for (const auto& [path, bytes] : written)
        WriteAll(path, bytes);
    if (state == DiskState::Full) {
        const int filler = open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(filler, 0);
        struct statvfs space {};
        ASSERT_EQ(fstatvfs(filler, &space), 0);
        // Takes all the space left: 200 free blocks of 4096 bytes make a file of 819200 bytes.
        ASSERT_EQ(fallocate(filler, 0, 0, static_cast<off_t>(space.f_bavail * space.f_frsize)), 0);
        ASSERT_EQ(fstatvfs(filler, &space), 0);
        close(filler);
        ASSERT_EQ(space.f_bavail, 0u) << "the disk is full";
    } else if (state == DiskState::ReadOnly) {
        ASSERT_EQ(mount("rivozor-small", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | kFlags, nullptr), 0);
        const int probe = open((folder / "probe").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const int why = errno;
        ASSERT_LT(probe, 0) << "root writes to the read-only disk";
        EXPECT_EQ(why, EROFS);
    }
}

void SmallDisk::Lift()
{
    // MNT_DETACH takes the mount off the folder even while files on it are open.
    if (!folder_.empty())
        umount2(folder_.c_str(), MNT_DETACH);
    folder_.clear();
}

}  // namespace pagetest
