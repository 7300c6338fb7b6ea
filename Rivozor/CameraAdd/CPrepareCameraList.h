#pragma once

#include "Rivozor/Hub/NVRCameraRecord.h"

#include <cstdint>
#include <map>
#include <string>

// The cameras a camera-add sub-page could add, each under a key its list row carries. Keys are
// handed out from 1 upwards and never reused while the queue lives, not even after Clear, so a row
// of an earlier search can never name a camera of a later one. Key 0 names nothing.
class CPrepareCameraList {
public:
    CPrepareCameraList() = default;
    virtual ~CPrepareCameraList() = default;

    uint32_t Add(const NVRCameraRecord& record);
    // The record of the key, or an empty record when the key names none.
    const NVRCameraRecord& GetRecord(uint32_t key) const;
    void Clear();

    // The finders answer the smallest key whose field equals the argument byte for byte, 0 for none.
    uint32_t FindKeyBySerial(const std::string& serial) const;
    uint32_t FindKeyByText1(const std::string& uuid) const;
    uint32_t FindKeyByText2(const std::string& url) const;
    uint32_t FindKeyByNumber(uint32_t cameraID) const;
    // A queued camera the NVR has just added keeps the id the NVR gave it, so that a later move
    // of the camera finds its row by that id.
    void SetCameraId(uint32_t key, uint32_t cameraID);

    void RemoveSameSource(uint32_t serverIP, const std::string& account);
    void EraseRange(uint32_t key);
    uint32_t Count() const;
    uint32_t KeyAt(uint32_t index) const;
    // The smallest key queued from the same directory-server account as the key's record.
    uint32_t MinKeyOfSameSource(uint32_t key) const;

private:
    template <typename Match>
    uint32_t FindKey(Match match) const;

    std::map<uint32_t, NVRCameraRecord> m_queue;
    NVRCameraRecord m_empty;
    uint32_t m_nextKey = 1;
};
