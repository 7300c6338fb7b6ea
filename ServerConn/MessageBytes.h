#pragma once

// Every sending encoder first writes its whole message into a block of exactly the message's
// size; a message that does not fill its block exactly (a record that does not match its
// header) fails with buffer_exception before anything is sent.

#include "PutBuffer.h"
#include "ServerConnExceptions.h"

#include <cstdint>
#include <vector>

class INetConnection;

namespace ServerConn {

using MessageBytes = std::vector<uint8_t>;

template <class Write>
MessageBytes WriteMessage(uint32_t size, Write&& write)
{
    MessageBytes bytes(size);
    CPutBuffer buffer(bytes.data(), size);
    write(buffer);
    if (buffer.Length() != size)
        throw buffer_exception();
    return bytes;
}

// Hands a whole message to the connection in one call; returns what the connection's send
// returned.
int SendMessageBytes(INetConnection* connection, const MessageBytes& bytes);
// The same through the connection's media send.
int SendMediaMessageBytes(INetConnection* connection, const MessageBytes& bytes);

}  // namespace ServerConn
