#pragma once
// Every read of a file through the line reader, by path, for the tests that hold a load to
// work and memory that grow with the file, never with a line or with the settings asked.

#include "platform/files/text_file_lines.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace shelltest {

class ReadCosts {
public:
    ReadCosts()
    {
        platform::SetTextReadObserver([this](const std::string& path, const platform::TextReadCost& cost) {
            std::lock_guard lock(m_mutex);
            m_costs[path].push_back(cost);
        });
    }
    ~ReadCosts() { platform::SetTextReadObserver({}); }
    ReadCosts(const ReadCosts&) = delete;
    ReadCosts& operator=(const ReadCosts&) = delete;

    // The one read of that file; fails the test when it was read other than once.
    platform::TextReadCost Only(const std::string& path)
    {
        std::lock_guard lock(m_mutex);
        const std::vector<platform::TextReadCost>& reads = m_costs[path];
        EXPECT_EQ(reads.size(), 1u) << path;
        return reads.empty() ? platform::TextReadCost{} : reads.front();
    }

    void Forget()
    {
        std::lock_guard lock(m_mutex);
        m_costs.clear();
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::vector<platform::TextReadCost>> m_costs;
};

}  // namespace shelltest
