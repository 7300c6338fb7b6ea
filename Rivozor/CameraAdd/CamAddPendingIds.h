#pragma once
// The requests a camera-add sub-page is waiting on. Only the latest listing counts: segments
// still arriving for an earlier one would list cameras twice. Each add or move is kept with its
// row until its reply came, so a row is never sent twice at once.

#include <cstdint>
#include <map>

class CamAddPendingIds {
public:
    enum class Kind { None, Listing, Row };

    // A new listing forgets the earlier one; adds and moves stay.
    void ListingSent(uint16_t id) { m_listing = id; }
    void RowSent(uint16_t id, uint32_t key) { m_rows[id] = key; }
    bool Awaiting(uint32_t key) const;
    // What the id was sent for; the row's key for adds and moves.
    Kind Find(uint16_t id, uint32_t* key = nullptr) const;
    // The row's reply came: the row may be sent again.
    void RowAnswered(uint16_t id) { m_rows.erase(id); }
    void Clear();

private:
    uint16_t m_listing = 0;
    std::map<uint16_t, uint32_t> m_rows;  // transaction id to queue key
};
