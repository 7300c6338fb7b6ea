/*
 * Owns parked connections through a set and destroys each one on a failed connect, on close or in
 * a bulk clear.
 */
#include "DServerMSConnImpGargabe.h"

namespace ServerConn {

void CDServerMSConnImpGargabe::Park(INetConnection* connection)
{
    connection->SetSink(this);
    m_parked.insert(connection);
}

void CDServerMSConnImpGargabe::DestroyParked(INetConnection* connection)
{
    // Erasing comes first, so an OnClose raised from inside Close finds nothing and returns
    // instead of destroying the connection twice.
    if (m_parked.erase(connection) == 0)
        return;
    connection->Close(0);
    NetworkDestroyConnection(connection);
}

void CDServerMSConnImpGargabe::DestroyAllParked()
{
    while (!m_parked.empty())
        DestroyParked(*m_parked.begin());
}

int CDServerMSConnImpGargabe::OnConnect(int result, INetConnection* connection)
{
    if (result != 0)
        DestroyParked(connection);
    return 0;
}

int CDServerMSConnImpGargabe::OnClose(int, INetConnection* connection)
{
    DestroyParked(connection);
    return 0;
}

}  // namespace ServerConn
