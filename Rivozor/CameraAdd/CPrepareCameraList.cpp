/*
 * Keeps camera records in a map ordered by a running key, so that a list row can carry a number in
 * place of a record. The finders walk the map upwards and stop at the first match. A key that is
 * not queued is no error: reads give an empty record, and changes do nothing.
 */
#include "CPrepareCameraList.h"

#include <iterator>

namespace {

bool SameSource(const NVRCameraRecord& a, uint32_t serverIP, const std::string& account) {
    return a.DirectoryServer == serverIP && a.AccountName == account;
}

}  // namespace

uint32_t CPrepareCameraList::Add(const NVRCameraRecord& record) {
    const uint32_t key = m_nextKey++;
    m_queue.emplace(key, record);
    return key;
}

// The reference points into the map; it holds while others are added, but not once this camera is
// erased or the queue cleared.
const NVRCameraRecord& CPrepareCameraList::GetRecord(uint32_t key) const {
    const auto found = m_queue.find(key);
    return found == m_queue.end() ? m_empty : found->second;
}

// m_nextKey is left alone: after three cameras and a Clear, the next key is 4.
void CPrepareCameraList::Clear() { m_queue.clear(); }

template <typename Match>
uint32_t CPrepareCameraList::FindKey(Match match) const {
    for (const auto& [key, record] : m_queue)
        if (match(record)) return key;
    return 0;
}

uint32_t CPrepareCameraList::FindKeyBySerial(const std::string& serial) const {
    return FindKey([&](const NVRCameraRecord& r) { return r.SerialNumber == serial; });
}

uint32_t CPrepareCameraList::FindKeyByText1(const std::string& uuid) const {
    return FindKey([&](const NVRCameraRecord& r) { return r.UUID == uuid; });
}

uint32_t CPrepareCameraList::FindKeyByText2(const std::string& url) const {
    return FindKey([&](const NVRCameraRecord& r) { return r.URL == url; });
}

// Id 0 is no special case and matches the first record queued with id 0.
uint32_t CPrepareCameraList::FindKeyByNumber(uint32_t cameraID) const {
    return FindKey([&](const NVRCameraRecord& r) { return r.ulCameraIDFromNVR == cameraID; });
}

void CPrepareCameraList::SetCameraId(uint32_t key, uint32_t cameraID) {
    const auto found = m_queue.find(key);
    if (found != m_queue.end()) found->second.ulCameraIDFromNVR = cameraID;
}

void CPrepareCameraList::RemoveSameSource(uint32_t serverIP, const std::string& account) {
    std::erase_if(m_queue, [&](const auto& entry) { return SameSource(entry.second, serverIP, account); });
}

void CPrepareCameraList::EraseRange(uint32_t key) { m_queue.erase(key); }

uint32_t CPrepareCameraList::Count() const { return static_cast<uint32_t>(m_queue.size()); }

// The index counts in key order: with keys 2, 5 and 9 queued, index 1 gives 5 and index 3 gives 0.
uint32_t CPrepareCameraList::KeyAt(uint32_t index) const {
    if (index >= m_queue.size()) return 0;
    return std::next(m_queue.begin(), index)->first;
}

// An unknown key comes back unchanged. A queued one matches at least its own record, so the answer
// is never above the key.
uint32_t CPrepareCameraList::MinKeyOfSameSource(uint32_t key) const {
    const auto found = m_queue.find(key);
    if (found == m_queue.end()) return key;
    const NVRCameraRecord& source = found->second;
    return FindKey([&](const NVRCameraRecord& r) { return SameSource(r, source.DirectoryServer, source.AccountName); });
}
