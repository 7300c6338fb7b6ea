/*
 * Turns a narrow-text endpoint record into wide text inside the caller's own record, so the result
 * lives as long as out.
 */
#include "Server/EndpointRecordCopy.h"

#include "TLib/CodePages.h"

namespace ServerMan {

const EndpointRecordW* CopyEndpointRecord(const EndpointRecordA* endpoint, EndpointRecordW& out)
{
    if (endpoint == nullptr)
        return nullptr;
    out.host = ToWString(endpoint->address);
    out.port = endpoint->port;
    out.transport = endpoint->transport;
    return &out;
}

} // namespace ServerMan
