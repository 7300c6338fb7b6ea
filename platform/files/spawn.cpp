#include "platform/files/spawn.h"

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
        std::lock_guard<std::mutex> lock(g_hook_lock);
        if (g_hook)
            return g_hook(argv);
    }
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0)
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
