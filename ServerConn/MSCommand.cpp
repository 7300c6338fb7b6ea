/*
 * Turns calls that carry a connection id into calls on the connection object registered under it
 * in the media server. Requests and queries look the connection up afresh each time, so no
 * connection pointer is kept between calls. The connect operations work the other way round: they
 * take a new id, build a connection around it, register it and return the id, or 0 on failure.
 * That id is what later requests and Disconnect expect.
 */
#include "MSCommand.h"

#include "MediaServer.h"
#include "MediaServerFromDServerImp.h"
#include "MediaServerNormalImp.h"

// An unknown id gives false without running the callback, so false can mean either no such
// connection or a refusal by the connection itself. The callbacks capture arguments by reference,
// which holds only because they run before Forward returns; queuing them for later would leave
// dangling references.
template <class Call>
bool CMSCommand::Forward(int32_t id, Call&& call)
{
    CMediaServerImp* connection = m_pServer->FindConnection(id);
    return connection != nullptr && call(*connection);
}

// An unknown id is answered with 0xFFFF here, whereas the two queries below answer 0. Callers must
// not use one common test for all three.
uint16_t CMSCommand::GetProtocolVersion(int32_t id)
{
    CMediaServerImp* connection = m_pServer->FindConnection(id);
    return connection != nullptr ? connection->GetProtocolVersion() : 0xFFFF;
}

uint32_t CMSCommand::GetServerType(int32_t id)
{
    CMediaServerImp* connection = m_pServer->FindConnection(id);
    return connection != nullptr ? connection->GetServerKind() : 0;
}

uint32_t CMSCommand::GetConnectKind(int32_t id)
{
    CMediaServerImp* connection = m_pServer->FindConnection(id);
    return connection != nullptr ? connection->GetConnectKind() : 0;
}

// Null for an unknown id. The pointer is passed on from the connection uncopied, so nothing here
// prolongs the life of what it points to.
const ServerConn::ConnectionEndpoint* CMSCommand::GetCommandEndpoint(int32_t id)
{
    CMediaServerImp* connection = m_pServer->FindConnection(id);
    return connection != nullptr ? connection->GetCommandEndpoint(false) : nullptr;
}

const ServerConn::ConnectionEndpoint* CMSCommand::GetCommandEndpointEx(int32_t id)
{
    CMediaServerImp* connection = m_pServer->FindConnection(id);
    return connection != nullptr ? connection->GetCommandEndpoint(true) : nullptr;
}

bool CMSCommand::SetPassword(int32_t id, const char* password)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.SetPassword(password); });
}

// One body serves the three route record types; the type of *route selects the matching
// constructor of the connection. The server pointer is handed to that constructor without a null
// check.
template <class Route>
int32_t CMSCommand::ConnectThroughDServer(const Route* route, ServerConn::IDServer* server, uint32_t mask)
{
    // Taken before the null check, so callers should not count on successive successful
    // connections having consecutive ids.
    const int32_t id = m_pServer->NextConnectionId();
    if (route == nullptr)
        return 0;
    try {
        // The context and the connection are complete before AddConnection is entered. A
        // constructor therefore cannot rely on finding itself by its id, and one that throws is
        // never registered.
        m_pServer->AddConnection(id, new CMediaServerFromDServerImp(m_pServer->MakeContext(id), *route, server, mask));
    } catch (const std::exception&) {
        return 0;
    }
    return id;
}

int32_t CMSCommand::ConnectFromDServer(const ServerConn::MSRouteRecordSingle* route, ServerConn::IDServer* server,
                                       uint32_t mask)
{
    return ConnectThroughDServer(route, server, mask);
}

int32_t CMSCommand::ConnectFromDServerDirectRelay(const ServerConn::MSRouteRecordDirectRelay* route,
                                                  ServerConn::IDServer* server, uint32_t mask)
{
    return ConnectThroughDServer(route, server, mask);
}

int32_t CMSCommand::ConnectFromDServerAuto(const ServerConn::MSRouteRecord* route, ServerConn::IDServer* server,
                                           uint32_t mask)
{
    return ConnectThroughDServer(route, server, mask);
}

// Follows the same take, build and register order as ConnectThroughDServer, but without a
// directory server. The login is a reference, so there is no null case to turn away.
int32_t CMSCommand::Connect(const MSLoginParam& login, uint8_t tryPort80, uint8_t loginByte, uint32_t mask)
{
    const int32_t id = m_pServer->NextConnectionId();
    try {
        m_pServer->AddConnection(
            id, new CMediaServerNormalImp(m_pServer->MakeContext(id), login, tryPort80, loginByte, mask));
    } catch (const std::exception&) {
        return 0;
    }
    return id;
}

bool CMSCommand::Disconnect(int32_t id)
{
    // The lookup is there for the return value: it lets the caller tell a real disconnect from an
    // id that is unknown or was already removed.
    if (m_pServer->FindConnection(id) == nullptr)
        return false;
    m_pServer->RemoveConnection(id);
    return true;
}

bool CMSCommand::RequestCameraList(int32_t id)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestCameraList(); });
}

bool CMSCommand::RequestQuality(int32_t id, uint32_t camera)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestQuality(camera); });
}

bool CMSCommand::RequestRecordQuality(int32_t id, uint32_t camera)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestRecordQuality(camera); });
}

// The count and the array go to the connection as given, unchecked here. With an unknown id the
// array is not touched.
bool CMSCommand::RequestRecTime(int32_t id, uint32_t count, const uint32_t* cameras)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestRecTime(count, cameras); });
}

bool CMSCommand::RequestRecDate(int32_t id, uint32_t camera)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestRecDate(camera); });
}

bool CMSCommand::RequestRecHour(int32_t id, uint32_t camera, uint32_t day, uint32_t value)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestRecHour(camera, day, value); });
}

// The hour is signed, unlike the day and value beside it, and is passed on without a range check,
// so a negative hour reaches the connection unchanged.
bool CMSCommand::RequestRecMinu(int32_t id, uint32_t camera, uint32_t day, int32_t hour, uint32_t value)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestRecMinu(camera, day, hour, value); });
}

bool CMSCommand::Request102(int32_t id, uint8_t value)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.Request102(value); });
}

bool CMSCommand::RequestMSExInfo(int32_t id, uint32_t count, const uint32_t* cameras)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestMSExInfo(count, cameras); });
}

bool CMSCommand::Request106(int32_t id, uint32_t value)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.Request106(value); });
}

bool CMSCommand::Request43(int32_t id, uint32_t count, const ServerConn::MSPair* records)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.Request43(count, records); });
}

// The source is passed by reference throughout, so this layer makes no copy of it.
bool CMSCommand::RequestUpdateImage(int32_t id, uint32_t camera, uint32_t mode, const MSImageSourceRecord& source)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestUpdateImage(camera, mode, source); });
}

bool CMSCommand::RequestPresetSchedule(int32_t id, uint32_t camera, const ServerConn::MSPresetSchedule& schedule)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestPresetSchedule(camera, schedule); });
}

bool CMSCommand::RequestMSDeviceInfo(int32_t id)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestMSDeviceInfo(); });
}

bool CMSCommand::RequestRedebugInfo(int32_t id, uint32_t camera)
{
    return Forward(id, [&](CMediaServerImp& c) { return c.RequestRedebugInfo(camera); });
}
