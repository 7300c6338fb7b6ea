/*
 * Exercises the queue of cameras waiting to be added: how keys are given out, looked up, walked
 * and erased. Fill builds one fixed queue of five records, and each table row runs an operation on
 * a fresh copy of it and compares a single number. Keys count up from 1 and are not reused after
 * Clear, which leaves 0 free to mean "not found".
 */
#include "Rivozor/CameraAdd/CPrepareCameraList.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Only the fields the queue's lookups compare can be set; the rest keep their defaults.
NVRCameraRecord Camera(std::string serial, uint32_t id = 0, std::string uuid = {}, std::string url = {},
                       uint32_t server = 0, std::string account = {}) {
    NVRCameraRecord r;
    r.SerialNumber = std::move(serial);
    r.ulCameraIDFromNVR = id;
    r.UUID = std::move(uuid);
    r.URL = std::move(url);
    r.DirectoryServer = server;
    r.AccountName = std::move(account);
    return r;
}

// run may change the queue before it returns the number to compare.
struct QueueCase {
    const char* what;
    std::function<uint32_t(CPrepareCameraList&)> run;
    uint32_t expected;
};

// Each case starts from the same queue: keys 1..5.
void Fill(CPrepareCameraList& q) {
    // Keys 1 and 3 share serial, UUID, URL, server and account but not the camera id. Key 2 has
    // the same account on another server, key 4 the same server with another account. Key 5
    // repeats the serial of key 4 in lower case.
    q.Add(Camera("AAAAAAF26WABQAAAAAA1", 7, "uuid-1", "http://127.0.0.1/onvif", 0x7F000001, "alice"));
    q.Add(Camera("AAAAAAF26WABQAAAAAA2", 9, "uuid-2", "", 0x7F000002, "alice"));
    q.Add(Camera("AAAAAAF26WABQAAAAAA1", 11, "uuid-1", "http://127.0.0.1/onvif", 0x7F000001, "alice"));
    q.Add(Camera("AAAAAAF26WABQAAAAAA3", 0, "", "", 0x7F000001, "bob"));
    q.Add(Camera("aaaaaaf26wabqaaaaaa3"));
}

// The result 32 packs two checks into one number: removing the source of keys 1 and 3 leaves 3
// records (3 * 10), the smallest key being 2. KeyAt takes a position from 0, so once key 2 is
// erased, position 1 holds key 3.
const QueueCase kCases[] = {
    {"after Clear the next key follows the last one given out",
     [](CPrepareCameraList& q) { q.Clear(); return q.Add(Camera("X")); }, 6},
    {"Clear empties the queue", [](CPrepareCameraList& q) { q.Clear(); return q.Count(); }, 0},
    {"two records of one serial: the smaller key", [](CPrepareCameraList& q) { return q.FindKeyBySerial("AAAAAAF26WABQAAAAAA1"); }, 1},
    {"serials compare with case", [](CPrepareCameraList& q) { return q.FindKeyBySerial("aaaaaaf26wabqaaaaaa3"); }, 5},
    {"unknown serial", [](CPrepareCameraList& q) { return q.FindKeyBySerial("AAAAAAF26WABQAAAAAA9"); }, 0},
    {"by UUID", [](CPrepareCameraList& q) { return q.FindKeyByText1("uuid-2"); }, 2},
    {"by URL, the first of two", [](CPrepareCameraList& q) { return q.FindKeyByText2("http://127.0.0.1/onvif"); }, 1},
    {"by NVR camera id", [](CPrepareCameraList& q) { return q.FindKeyByNumber(11); }, 3},
    {"by a removed record's id", [](CPrepareCameraList& q) { q.EraseRange(3); return q.FindKeyByNumber(11); }, 0},
    {"erasing an absent key changes nothing", [](CPrepareCameraList& q) { q.EraseRange(42); return q.Count(); }, 5},
    {"KeyAt(Count()) is 0", [](CPrepareCameraList& q) { return q.KeyAt(q.Count()); }, 0},
    {"KeyAt walks keys in order over gaps", [](CPrepareCameraList& q) { q.EraseRange(2); return q.KeyAt(1); }, 3},
    {"same source removed, others stay",
     [](CPrepareCameraList& q) { q.RemoveSameSource(0x7F000001, "alice"); return q.Count() * 10 + q.KeyAt(0); }, 32},
    {"smallest key of the same source", [](CPrepareCameraList& q) { return q.MinKeyOfSameSource(3); }, 1},
    {"same account on another server is another source", [](CPrepareCameraList& q) { return q.MinKeyOfSameSource(2); }, 2},
    {"an absent key is its own smallest", [](CPrepareCameraList& q) { return q.MinKeyOfSameSource(77); }, 77},
};

TEST(PrepareCameraList, EdgeCases) {
    for (const QueueCase& c : kCases) {
        // A new queue for each case, as the expected keys rely on counting from 1.
        CPrepareCameraList q;
        Fill(q);
        EXPECT_EQ(c.run(q), c.expected) << c.what;
    }
}

TEST(PrepareCameraList, AbsentKeysGiveTheEmptyRecord) {
    CPrepareCameraList q;
    Fill(q);
    q.EraseRange(2);
    // 0 is no key, 2 was just erased and 6 has not been given out yet.
    for (uint32_t key : {0u, 2u, 6u}) EXPECT_EQ(q.GetRecord(key), NVRCameraRecord{}) << key;
    // Erasing key 2 must not shift the others: key 3 still leads to the camera with id 11.
    EXPECT_EQ(q.GetRecord(3).ulCameraIDFromNVR, 11u);
}

TEST(PrepareCameraList, RecordsAreCopiedIn) {
    CPrepareCameraList q;
    NVRCameraRecord r = Camera("AAAAAAF26WABQAAAAAA1");
    const uint32_t key = q.Add(r);
    // Changes only the caller's record; the queued one has to keep its serial.
    r.SerialNumber = "changed";
    EXPECT_EQ(q.GetRecord(key).SerialNumber, "AAAAAAF26WABQAAAAAA1");
}

}  // namespace
