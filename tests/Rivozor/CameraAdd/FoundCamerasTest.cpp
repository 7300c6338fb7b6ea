// The found-camera list into the queue, over the camera model the hub filled from nvrsim, and
// the pending requests of a sub-page.
#include "CNVRCameraList.h"
#include "CamAddPendingIds.h"
#include "CameraConfigCodecs.h"
#include "FoundCameras.h"
#include "PageFixture.h"

#include <cstring>

namespace {

struct Found {
    std::string name, serial, check, key;
};

// Name points into f instead of copying it, so f must outlive the entry. The fixed fields take at
// most 20, 16 and 8 bytes, and what a shorter string leaves stays zero, so a 19-character serial
// ends in a zero byte.
DynCameraEntry Entry(const Found& f) {
    DynCameraEntry e{};
    e.Kind = 8;
    e.Name = {static_cast<uint8_t>(f.name.size()), reinterpret_cast<const uint8_t*>(f.name.data())};
    std::memcpy(e.Serial, f.serial.data(), std::min<size_t>(f.serial.size(), 20));
    std::memcpy(e.PasswordDigest, f.check.data(), std::min<size_t>(f.check.size(), 16));
    std::memcpy(e.Field8, f.key.data(), std::min<size_t>(f.key.size(), 8));
    e.IP = 0x7F000201;
    e.Port = 80;
    return e;
}

class FoundCameras : public pagetest::PageFixture {};

TEST_F(FoundCameras, SegmentsQueueEachGoodCameraOnce) {
    const uint32_t onNvr = state.cameras.begin()->first;
    const std::string onNvrSerial = state.cameras.begin()->second.serial;
    // The explicit lengths keep the zero bytes inside both values; built from the bare literals,
    // check would be empty and key would stop after three bytes.
    const std::string check("\0\xb1?;\"GUO-\x8c\xdfp\xa4\xf0\x34\xb0", 16), key("K3y\0-116", 8);
    const Found first[] = {
        {"found-a", "FOUNDCAM000000000001", check, key},
        {"short", "FOUNDCAM00000000001", "", ""},     // 19 characters
        {"zero", "AAAAAAF26WABQAAAAAAA", "", ""},     // device number 0
        {"known", onNvrSerial, "", ""},
    };
    const Found second[] = {
        {"found-a again", "FOUNDCAM000000000001", "", ""},
        {"found-c", "FOUNDCAM000000000003", "", ""},
    };
    CPrepareCameraList queue;
    // The reply only points at the local entries, so they have to live until QueueFoundCameras
    // returns. One call stands for one segment, and queue carries over between calls.
    auto Queue = [&](const auto& list) {
        std::vector<DynCameraEntry> entries;
        for (const Found& f : list) entries.push_back(Entry(f));
        const GetDynCamListReply reply{0, static_cast<uint32_t>(entries.size()), entries.data()};
        return QueueFoundCameras(reply, model, queue);
    };
    // Record ids count only what is queued: found-a gets 1 and the known camera 2, while the short
    // serial and device number 0 use up no id. The repeat in the second segment is dropped too, so
    // found-c gets 3.
    EXPECT_EQ(Queue(first), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(Queue(second), (std::vector<uint32_t>{3}));
    const NVRCameraRecord& a = queue.GetRecord(1);
    EXPECT_EQ(a.Name, "found-a");
    EXPECT_EQ(a.Password, check) << "the check value keeps its leading zero";
    EXPECT_EQ(a.SearchData, key) << "the key keeps the bytes after its zero";
    EXPECT_EQ(a.ulCameraIDFromNVR, 0u);
    EXPECT_NE(a.DeviceNumber, 0u);
    // A camera already on the NVR is still queued, but carries its NVR id, where found-a has 0.
    EXPECT_EQ(queue.GetRecord(2).ulCameraIDFromNVR, onNvr);
}

TEST(PlacesLeft, NeverWrapsBelowZero) {
    EXPECT_EQ(PlacesLeft(32, 4), 28u);
    EXPECT_EQ(PlacesLeft(32, 32), 0u);
    // Plain unsigned subtraction would give 4294967295 here.
    EXPECT_EQ(PlacesLeft(32, 33), 0u);
}

TEST(CamAddPendingIds, ANewListingForgetsTheOldOneRowsStayUntilAnswered) {
    CamAddPendingIds ids;
    ids.ListingSent(5);
    ids.RowSent(6, 1);
    ids.RowSent(7, 2);
    // Replaces listing 5 but leaves rows 6 and 7 pending.
    ids.ListingSent(8);
    EXPECT_EQ(ids.Find(5), CamAddPendingIds::Kind::None) << "late segments of the old listing";
    EXPECT_EQ(ids.Find(8), CamAddPendingIds::Kind::Listing);
    uint32_t key = 0;
    EXPECT_EQ(ids.Find(7, &key), CamAddPendingIds::Kind::Row);
    EXPECT_EQ(key, 2u);
    EXPECT_TRUE(ids.Awaiting(1));
    ids.RowAnswered(6);
    EXPECT_FALSE(ids.Awaiting(1));
    EXPECT_EQ(ids.Find(6), CamAddPendingIds::Kind::None) << "a second reply to an answered row";
    EXPECT_EQ(ids.Find(0), CamAddPendingIds::Kind::None);
    // Row 7, with key 2, is still unanswered here, so Clear has both a listing and a row to drop.
    ids.Clear();
    EXPECT_EQ(ids.Find(8), CamAddPendingIds::Kind::None);
    EXPECT_FALSE(ids.Awaiting(2));
}

}  // namespace
