/*
 * Hands out message numbers from a mutex-guarded map that lives as long as the process.
 */
#include "platform/windows/registered_messages.h"

#include <map>
#include <mutex>
#include <string>

namespace {

constexpr UINT kFirst = 0xC000;
constexpr UINT kLast = 0xFFFF;

}  // namespace

UINT RegisterWindowMessageW(LPCWSTR name)
{
    if (name == nullptr || *name == L'\0')
        return 0;
    static std::mutex lock;
    static std::map<std::wstring, UINT> numbers;
    std::lock_guard<std::mutex> guard(lock);
    const auto found = numbers.find(name);
    if (found != numbers.end())
        return found->second;
    // Names are never removed, so the map's size gives the next free number: 0xC000 for the first,
    // 0xC001 for the second.
    const UINT next = kFirst + static_cast<UINT>(numbers.size());
    if (next > kLast)
        return 0;
    numbers.emplace(name, next);
    return next;
}
