/*
 * Hands an argument vector to the installed hook if there is one, else to posix_spawnp with this
 * process's environment; a detached thread then waits for the child, so the caller learns of its
 * start but not its exit status.
 */
#include "platform/files/spawn.h"

#include <csignal>
#include <mutex>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

namespace {

std::mutex g_hook_lock;
SpawnHook g_hook;

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return false;
    {
        // Held while the hook runs: a hook that calls SpawnDetached or SetSpawnHook would
        // deadlock.
        std::lock_guard<std::mutex> lock(g_hook_lock);
        if (g_hook)
            return g_hook(argv);
    }
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    // The null ends the vector for posix_spawnp; the other pointers borrow argv's strings.
    pointers.push_back(nullptr);
    // This process ignores SIGPIPE; the program started expects the default, as from a shell.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without this flag the signal set above is ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, pointers[0], nullptr, &attributes, pointers.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        return false;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

void SetSpawnHook(SpawnHook hook)
{
    std::lock_guard<std::mutex> lock(g_hook_lock);
    g_hook = std::move(hook);
}

}  // namespace platform
