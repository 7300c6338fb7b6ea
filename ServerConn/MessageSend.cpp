/*
 * Passes a whole encoded message to the connection in one call, its size narrowed to the int the
 * sends take.
 */
#include "MessageBytes.h"

#include "net/Network.h"

namespace ServerConn {

int SendMessageBytes(INetConnection* connection, const MessageBytes& bytes)
{
    return connection->Send(bytes.data(), int(bytes.size()));
}

int SendMediaMessageBytes(INetConnection* connection, const MessageBytes& bytes)
{
    return connection->SendMedia(bytes.data(), int(bytes.size()));
}

}  // namespace ServerConn
