// The socket closer at program exit: a process-wide object made during the program (as the hub
// is) that still holds a search when the program ends unregisters it from a closer that must
// still exist then.

#include "CameraSearchMan/INVRLocalSearch.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct SearchHolder : CameraSearchMan::INVRLocalSearchSink {
    CameraSearchMan::INVRLocalSearch* search = nullptr;
    ~SearchHolder() { DestroyNVRLocalSearch(search); }
    void OnNVRFound(uint32_t) override {}
    void OnSearchProgress(uint32_t) override {}
    void OnSearchDone() override {}
    void OnSearchPacket(const uint8_t*, int32_t, uint32_t, uint16_t, int32_t) override {}
};

void ExitHoldingASearch()
{
    static SearchHolder holder;  // made on first use, destroyed at exit
    holder.search = CreateNVRLocalSearch(&holder);  // never started: no socket, no window
    std::exit(holder.search != nullptr ? 0 : 3);
}

TEST(SocketCloserExit, SearchHeldByAProcessWideObjectIsDestroyedCleanlyAtExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitHoldingASearch(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
