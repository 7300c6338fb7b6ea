#include "CServerConnHelper.h"

#include <vector>

namespace TServerCmd {

CServerConnHelper::~CServerConnHelper()
{
    DestroyAll();
}

void CServerConnHelper::Add(INetConnection* connection, int kind)
{
    if (connection == nullptr || byKind_.count(kind) != 0 || byConnection_.count(connection) != 0)
        return;
    byConnection_[connection] = Candidate{connection, kind, false};
    byKind_[kind] = connection;
}

void CServerConnHelper::SetConnected(INetConnection* connection)
{
    const auto found = byConnection_.find(connection);
    if (found != byConnection_.end())
        found->second.connected = true;
}

void CServerConnHelper::Remove(INetConnection* connection)
{
    const auto found = byConnection_.find(connection);
    if (found == byConnection_.end())
        return;
    byKind_.erase(found->second.kind);
    byConnection_.erase(found);
}

void CServerConnHelper::Destroy(INetConnection* connection)
{
    if (!Contains(connection))
        return;
    Remove(connection);
    connection->Close(0);
    NetworkDestroyConnection(connection);
}

void CServerConnHelper::OnConnectResult(INetConnection* connection, bool failed)
{
    if (failed)
        Destroy(connection);
    else
        SetConnected(connection);
}

void CServerConnHelper::OnClosed(INetConnection* connection)
{
    Destroy(connection);
}

INetConnection* CServerConnHelper::GetBest() const
{
    if (byKind_.empty())
        return nullptr;
    INetConnection* first = byKind_.begin()->second;
    return byConnection_.at(first).connected ? first : nullptr;
}

int CServerConnHelper::KindOf(INetConnection* connection) const
{
    const auto found = byConnection_.find(connection);
    return found == byConnection_.end() ? 0 : found->second.kind;
}

void CServerConnHelper::DropUnconnected()
{
    std::vector<INetConnection*> unconnected;
    for (const auto& [connection, candidate] : byConnection_)
        if (!candidate.connected)
            unconnected.push_back(connection);
    for (INetConnection* connection : unconnected)
        Destroy(connection);
}

void CServerConnHelper::DestroyAll()
{
    while (!byConnection_.empty())
        Destroy(byConnection_.begin()->first);
}

}  // namespace TServerCmd
