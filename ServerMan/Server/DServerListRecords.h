#pragma once

// Entries of the four lists a directory server pages out to an account, kept past the event
// that delivered them, and the paged list that collects one of them.

#include <cstdint>
#include <string>
#include <vector>

namespace ServerMan {

struct DServerCameraEntry {
    std::uint32_t number = 0;
    std::wstring name;
    std::string deviceId;
};

struct DServerDeviceEntry {
    std::uint32_t id = 0; // the device's number on the directory server
    std::uint32_t deviceNumber = 0;
    std::wstring name;
    std::string deviceId;
    std::uint8_t online = 0;
};

struct DServerGroupEntry {
    std::uint32_t number = 0;
    std::uint32_t parent = 0; // 0: directly under the server
    std::wstring name;
    std::uint32_t order = 0;
    std::uint32_t type = 3;
};

struct DServerCameraGroupLink {
    std::uint32_t camera = 0;
    std::uint32_t group = 0;
};

template <class Entry>
struct DServerPagedList {
    std::uint32_t total = 0; // announced by the first page; 0 until then
    std::vector<Entry> entries;
    bool complete = false;
    bool applied = false;

    // Takes a page when it continues the list; false (nothing taken) otherwise.
    template <class Record, class Make>
    bool TakePage(std::uint32_t pageTotal, std::uint32_t start, std::uint32_t count, const Record* records,
                  Make&& make)
    {
        if (complete)
            return false;
        if (total == 0) {
            if (start != 0)
                return false;
            total = pageTotal;
        } else if (pageTotal != total || start != entries.size()) {
            return false;
        }
        for (std::uint32_t i = 0; records != nullptr && i < count; ++i)
            entries.push_back(make(records[i], i));
        complete = entries.size() >= total;
        return true;
    }
};

} // namespace ServerMan
