/*
 * Finds the calling thread's count in one map shared by all threads, and starts or stops the
 * library while still holding the map's lock.
 */
#include "NetworkStartup.h"

#include "platform/net/Network.h"

#include <map>
#include <mutex>
#include <thread>

namespace ServerConn {

namespace {

struct StartupTable {
    std::mutex lock;
    std::map<std::thread::id, int> counts;
};

StartupTable& Table()
{
    static StartupTable table;
    return table;
}

}  // namespace

void NetworkAddRef()
{
    StartupTable& table = Table();
    const std::lock_guard<std::mutex> hold(table.lock);
    // A missing entry is created as 0, so a thread's first reference yields 1.
    if (++table.counts[std::this_thread::get_id()] == 1)
        NetworkInit();
}

void NetworkRelease()
{
    StartupTable& table = Table();
    const std::lock_guard<std::mutex> hold(table.lock);
    const auto found = table.counts.find(std::this_thread::get_id());
    if (found == table.counts.end())
        return;
    if (--found->second == 0) {
        table.counts.erase(found);
        NetworkFini();
    }
}

}  // namespace ServerConn
