#include "CServerConnHelper.h"

#include <vector>

namespace ServerConn {

CServerConnHelper::~CServerConnHelper()
{
    DestroyAll();
}

void CServerConnHelper::Add(INetConnection* connection, int kind, bool ready)
{
    if (connection == nullptr || m_kinds.count(kind) != 0 || m_candidates.count(connection) != 0)
        return;
    m_candidates[connection] = Candidate{connection, kind, false, ready};
    m_kinds[kind] = connection;
}

void CServerConnHelper::SetConnected(INetConnection* connection)
{
    const auto found = m_candidates.find(connection);
    if (found != m_candidates.end())
        found->second.connected = true;
}

void CServerConnHelper::SetReady(INetConnection* connection)
{
    const auto found = m_candidates.find(connection);
    if (found != m_candidates.end())
        found->second.ready = true;
}

void CServerConnHelper::OnConnectResult(INetConnection* connection, int result)
{
    if (result != 0)
        Destroy(connection);
    else
        SetConnected(connection);
}

void CServerConnHelper::OnClosed(INetConnection* connection, int)
{
    Destroy(connection);
}

void CServerConnHelper::Remove(INetConnection* connection)
{
    const auto found = m_candidates.find(connection);
    if (found == m_candidates.end())
        return;
    if (m_cursor == found)
        m_cursor = m_candidates.end();
    m_kinds.erase(found->second.kind);
    m_candidates.erase(found);
}

void CServerConnHelper::Destroy(INetConnection* connection)
{
    if (!Contains(connection))
        return;
    Remove(connection);
    connection->Close(0);
    NetworkDestroyConnection(connection);
}

void CServerConnHelper::DestroyAll()
{
    while (!m_candidates.empty())
        Destroy(m_candidates.begin()->first);
}

void CServerConnHelper::DropUnconnected()
{
    std::vector<INetConnection*> doomed;
    for (const auto& [connection, candidate] : m_candidates)
        if (!candidate.connected || !candidate.ready)
            doomed.push_back(connection);
    for (INetConnection* connection : doomed)
        Destroy(connection);
}

INetConnection* CServerConnHelper::GetBest() const
{
    if (m_kinds.empty())
        return nullptr;
    const Candidate& lowest = m_candidates.at(m_kinds.begin()->second);
    return lowest.connected && lowest.ready ? lowest.connection : nullptr;
}

int CServerConnHelper::GetKind(INetConnection* connection) const
{
    const auto found = m_candidates.find(connection);
    return found == m_candidates.end() ? 0 : found->second.kind;
}

bool CServerConnHelper::IsConnected(INetConnection* connection) const
{
    const auto found = m_candidates.find(connection);
    return found != m_candidates.end() && found->second.connected;
}

bool CServerConnHelper::IsReady(INetConnection* connection) const
{
    const auto found = m_candidates.find(connection);
    return found != m_candidates.end() && found->second.ready;
}

INetConnection* CServerConnHelper::First()
{
    m_cursor = m_candidates.begin();
    return m_cursor == m_candidates.end() ? nullptr : m_cursor->first;
}

INetConnection* CServerConnHelper::Next()
{
    if (m_cursor == m_candidates.end())
        return nullptr;
    ++m_cursor;
    return m_cursor == m_candidates.end() ? nullptr : m_cursor->first;
}

}  // namespace ServerConn
