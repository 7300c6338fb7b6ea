#pragma once

// The candidate connections of one race to a peer: one attempt per transport, each under a kind
// number of its owner's (lower = preferred), with a connected and a ready flag. The set owns its
// candidates: destroying one, or the set, hands the connection to Release (which closes and frees
// it), so no callback of it follows. The connection helpers of the NVR link and of the server
// connections are this set under their own names.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace TLib {

// When a higher kind connects `elapsed` ms after the race began while a lower one is pending, the
// lower kinds may still win until this many ms after the start: elapsed + 1000 under 1000 ms,
// elapsed + 15000 over 15000 ms, else twice elapsed.
inline uint32_t RaceGraceDeadline(uint32_t elapsed)
{
    if (elapsed < 1000)
        return elapsed + 1000;
    if (elapsed > 15000)
        return elapsed + 15000;
    return 2 * elapsed;
}

template <class Connection, class Release>
class CandidateSet {
public:
    CandidateSet() = default;
    ~CandidateSet() { DestroyAll(); }
    CandidateSet(const CandidateSet&) = delete;
    CandidateSet& operator=(const CandidateSet&) = delete;

    // A kind already held, or a connection already held, is not added a second time.
    void Add(Connection* connection, int kind, bool ready)
    {
        if (connection == nullptr || m_kinds.count(kind) != 0 || m_candidates.count(connection) != 0)
            return;
        m_candidates[connection] = Candidate{kind, false, ready};
        m_kinds[kind] = connection;
    }

    void SetConnected(Connection* connection)
    {
        if (Candidate* candidate = Find(connection))
            candidate->connected = true;
    }

    void SetReady(Connection* connection)
    {
        if (Candidate* candidate = Find(connection))
            candidate->ready = true;
    }

    // Takes the candidate out without releasing it: the winner leaves this way.
    void Remove(Connection* connection)
    {
        const auto found = m_candidates.find(connection);
        if (found == m_candidates.end())
            return;
        if (m_cursor == found)
            m_cursor = m_candidates.end();
        m_kinds.erase(found->second.kind);
        m_candidates.erase(found);
    }

    void Destroy(Connection* connection)
    {
        if (!Contains(connection))
            return;
        Remove(connection);
        Release()(connection);
    }

    void DestroyAll()
    {
        while (!m_candidates.empty())
            Destroy(m_candidates.begin()->first);
    }

    // Destroys every candidate that is not both connected and ready.
    void DropUnconnected()
    {
        std::vector<Connection*> doomed;
        for (const auto& [connection, candidate] : m_candidates)
            if (!candidate.connected || !candidate.ready)
                doomed.push_back(connection);
        for (Connection* connection : doomed)
            Destroy(connection);
    }

    // The candidate of the lowest kind when it is connected and ready; null while it is pending
    // (whatever the higher kinds did) and for an empty set.
    Connection* GetBest() const
    {
        if (m_kinds.empty())
            return nullptr;
        Connection* lowest = m_kinds.begin()->second;
        const Candidate& candidate = m_candidates.at(lowest);
        return candidate.connected && candidate.ready ? lowest : nullptr;
    }

    // The candidate's kind, 0 for a connection that is not one.
    int KindOf(Connection* connection) const
    {
        const auto found = m_candidates.find(connection);
        return found == m_candidates.end() ? 0 : found->second.kind;
    }
    bool IsConnected(Connection* connection) const
    {
        const auto found = m_candidates.find(connection);
        return found != m_candidates.end() && found->second.connected;
    }
    bool IsReady(Connection* connection) const
    {
        const auto found = m_candidates.find(connection);
        return found != m_candidates.end() && found->second.ready;
    }
    bool Contains(Connection* connection) const { return m_candidates.count(connection) != 0; }
    size_t Count() const { return m_candidates.size(); }
    bool Empty() const { return m_candidates.empty(); }

    // The connections in map order; null at the end. A Destroy ends the walk: call First again.
    Connection* First()
    {
        m_cursor = m_candidates.begin();
        return m_cursor == m_candidates.end() ? nullptr : m_cursor->first;
    }
    Connection* Next()
    {
        if (m_cursor == m_candidates.end())
            return nullptr;
        ++m_cursor;
        return m_cursor == m_candidates.end() ? nullptr : m_cursor->first;
    }

private:
    struct Candidate {
        int kind = 0;
        bool connected = false;
        bool ready = false;
    };

    Candidate* Find(Connection* connection)
    {
        const auto found = m_candidates.find(connection);
        return found == m_candidates.end() ? nullptr : &found->second;
    }

    std::map<Connection*, Candidate> m_candidates;
    std::map<int, Connection*> m_kinds;
    typename std::map<Connection*, Candidate>::iterator m_cursor = m_candidates.end();
};

}  // namespace TLib
