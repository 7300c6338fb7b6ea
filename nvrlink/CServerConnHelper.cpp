/*
 * Turns connection events into changes of the candidate set: a successful connect marks the
 * candidate connected, while a failed connect or a close destroys it.
 */
#include "CServerConnHelper.h"

namespace TServerCmd {

void CloseNetConnection::operator()(INetConnection* connection) const
{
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

}  // namespace TServerCmd
