/*
 * Matches the id of an NVR reply to what was asked, either the latest listing or the add or move
 * of one row.
 */
#include "CamAddPendingIds.h"

bool CamAddPendingIds::Awaiting(uint32_t key) const {
    for (const auto& [id, rowKey] : m_rows)
        if (rowKey == key) return true;
    return false;
}

CamAddPendingIds::Kind CamAddPendingIds::Find(uint16_t id, uint32_t* key) const {
    // Zero is what m_listing holds when no listing is awaited, so id 0 must be ruled out before
    // the comparison.
    if (id == 0) return Kind::None;
    if (id == m_listing) return Kind::Listing;
    const auto found = m_rows.find(id);
    if (found == m_rows.end()) return Kind::None;
    if (key != nullptr) *key = found->second;
    return Kind::Row;
}

void CamAddPendingIds::Clear() {
    m_listing = 0;
    m_rows.clear();
}
