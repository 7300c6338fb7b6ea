/*
 * Routes media calls for a camera to the connection that an id names. The connection is looked up
 * through m_pServer on each call and not kept, so an id that is no longer found simply gives
 * false, or null for the endpoint getters. Otherwise the caller gets the result of the
 * CMediaServerImp method unchanged. Several numbered requests share one connection method per body
 * form and differ only in the number they pass.
 */
#include "MSMedia.h"

#include "MediaServer.h"
#include "MediaServerImp.h"

// The null test comes first and short-circuits, which is why the lambdas can take the connection
// by reference. They capture their arguments by reference too, which works because call runs
// before Forward returns.
template <class Call>
bool CMSMedia::Forward(int32_t id, Call&& call)
{
    CMediaServerImp* connection = m_pServer->FindConnection(id);
    return connection != nullptr && call(*connection);
}

// Does its own lookup because Forward returns bool, while this needs a pointer, null when the id
// has no connection.
const ServerConn::ConnectionEndpoint* CMSMedia::GetMediaEndpoint(int32_t id, uint32_t camera)
{
    CMediaServerImp* connection = m_pServer->FindConnection(id);
    return connection != nullptr ? connection->GetMediaEndpoint(camera, false) : nullptr;
}

// Differs from GetMediaEndpoint only in passing true as the second argument.
const ServerConn::ConnectionEndpoint* CMSMedia::GetMediaEndpointEx(int32_t id, uint32_t camera)
{
    CMediaServerImp* connection = m_pServer->FindConnection(id);
    return connection != nullptr ? connection->GetMediaEndpoint(camera, true) : nullptr;
}

bool CMSMedia::OpenMediaConnection(int32_t id, uint32_t camera, uint8_t transport, uint8_t realTime)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.OpenMediaConnection(camera, transport, realTime); });
}

bool CMSMedia::CloseMediaConnection(int32_t id, uint32_t camera)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.CloseMediaConnection(camera); });
}

bool CMSMedia::RequestMediaOpen(int32_t id, uint32_t camera, const MSMediaOpenRecord& record, uint8_t flag)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestMediaOpen(camera, record, flag); });
}

// Goes through RequestMediaOpen, so both names make the same request and a change there applies to
// both.
bool CMSMedia::RequestMediaOpenAlt(int32_t id, uint32_t camera, const MSMediaOpenRecord& record, uint8_t flag)
{
    return RequestMediaOpen(id, camera, record, flag);
}

// Takes the same record and flag as RequestMediaOpen plus a position, and uses a connection method
// of its own.
bool CMSMedia::RequestPlaybackOpen(int32_t id, uint32_t camera, const MSMediaOpenRecord& record,
                                   const MSPositionRecord& position, uint8_t flag)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestPlaybackOpen(camera, record, position, flag); });
}

bool CMSMedia::Request98(int32_t id, uint32_t camera, const MSValuePairRecord& values)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.Request98(camera, values); });
}

bool CMSMedia::RequestMediaClose(int32_t id, uint32_t camera)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestMediaClose(camera); });
}

// Requests 54, 56 and 66 take no argument beyond the camera and share RequestMediaEmpty; the
// number alone tells them apart, so it must match the method.
bool CMSMedia::Request54(int32_t id, uint32_t camera)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestMediaEmpty(camera, 54); });
}

bool CMSMedia::Request56(int32_t id, uint32_t camera)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestMediaEmpty(camera, 56); });
}

bool CMSMedia::Request66(int32_t id, uint32_t camera)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestMediaEmpty(camera, 66); });
}

// Shares RequestMediaSwitch with request 110. The flag is passed as given, without being reduced
// to 0 or 1 here.
bool CMSMedia::Request58(int32_t id, uint32_t camera, uint8_t flag)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestMediaSwitch(camera, 58, flag); });
}

bool CMSMedia::Request110(int32_t id, uint32_t camera, uint8_t flag)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestMediaSwitch(camera, 110, flag); });
}

// Shares RequestMediaByte with request 68; the speed is handed on without a range check at this
// level.
bool CMSMedia::Request60(int32_t id, uint32_t camera, uint8_t speed)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestMediaByte(camera, 60, speed); });
}

// Shares RequestMediaValue with request 108, for arguments that need the full 32 bits.
bool CMSMedia::Request62(int32_t id, uint32_t camera, uint32_t value)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestMediaValue(camera, 62, value); });
}

bool CMSMedia::Request108(int32_t id, uint32_t camera, uint32_t value)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestMediaValue(camera, 108, value); });
}

bool CMSMedia::Request68(int32_t id, uint32_t camera, uint8_t value)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestMediaByte(camera, 68, value); });
}

bool CMSMedia::RequestMediaControlC0(int32_t id, uint32_t camera, uint32_t valueA, uint32_t valueB)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestMediaControlC0(camera, valueA, valueB); });
}

bool CMSMedia::RequestResetBuffer(int32_t id, uint32_t camera, uint32_t size)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestResetBuffer(camera, size); });
}

// Takes a flag like requests 58 and 110 but has its own connection method, so it should not be
// folded into RequestMediaSwitch without comparing the two.
bool CMSMedia::Request69(int32_t id, uint32_t camera, uint8_t flag)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.Request69(camera, flag); });
}
