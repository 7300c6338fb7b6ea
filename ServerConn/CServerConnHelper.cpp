/*
 * Closes and frees connections, and drops a race's candidate when its connect fails or it closes.
 */
#include "CServerConnHelper.h"

namespace ServerConn {

// The connection must not be null, as it is used unchecked.
void CloseNetConnection::operator()(INetConnection* connection) const
{
    connection->Close(0);
    NetworkDestroyConnection(connection);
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

}  // namespace ServerConn
