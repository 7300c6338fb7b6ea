/*
 * Runs one media-server session over a given route and shares it among the attached cameras. The
 * constructor starts the session; a good login then requests the camera list, and only when that
 * list arrives are the cameras linked up and the alarm settings sent. A camera attached later is
 * linked at once. When the connection fails or closes, the state is cleared and the helper is
 * told, with a reason number. Alarm and analysis events go to the helper's event sink under the
 * owner's id.
 */
#include "Server/MediaServerItemDServer.h"

#include "Camera/CameraItemDServer.h"
#include "IServerManInstImpSink.h"
#include "Server/DServerItem.h"
#include "Server/DServerItemHelper.h"

#include <stdexcept>
#include <vector>

namespace ServerMan {

// Shared by both constructors; connect issues the command that fits the route and returns the
// session id, with 0 meaning failure.
template <class Route, class Connect>
void CMediaServerItemDServer::Start(const Route& route, Connect&& connect)
{
    server_ = CreateMediaServer(this, this, this, this);
    if (server_ != nullptr) {
        session_ = connect(*server_->GetCommand());
        // The server object is destroyed here because the throw below leaves the constructor, and
        // the destructor does not run for an object whose constructor threw.
        if (session_ == 0) {
            DestroyMediaServer(server_);
            server_ = nullptr;
        }
    }
    // Also covers a null server_, since session_ is then still 0.
    if (session_ == 0)
        throw std::runtime_error("no media-server session through the directory server");
    param_.FillFromRoute(route);
}

CMediaServerItemDServer::CMediaServerItemDServer(const ServerConn::MSRouteRecord& route, ServerConn::IDServer* server,
                                                 CDServerItemHelper* helper, std::uint8_t type)
    : type_(type), helper_(helper)
{
    Start(route, [&](IMSCommand& command) { return command.ConnectFromDServerAuto(&route, server, 0); });
}

CMediaServerItemDServer::CMediaServerItemDServer(const ServerConn::MSRouteRecordDirectRelay& route,
                                                 ServerConn::IDServer* server, CDServerItemHelper* helper,
                                                 std::uint8_t type)
    : type_(type), helper_(helper)
{
    Start(route, [&](IMSCommand& command) { return command.ConnectFromDServerDirectRelay(&route, server, 0); });
}

CMediaServerItemDServer::~CMediaServerItemDServer()
{
    loggedIn_ = false;
    listReceived_ = false;
    // Lost() has already set session_ to 0 when the connection went away, so only a live session
    // is disconnected. This has to come before the server object is destroyed, as the command is
    // reached through it.
    if (session_ != 0)
        server_->GetCommand()->Disconnect(session_);
    session_ = 0;
    DestroyMediaServer(server_);
    helper_ = nullptr;
}

CCameraItem* CMediaServerItemDServer::RoutedCamera(std::uint32_t number)
{
    auto found = cameras_.find(number);
    return found == cameras_.end() ? nullptr : found->second;
}

void CMediaServerItemDServer::AttachCamera(CCameraItemDServer2* camera)
{
    cameras_.emplace(camera->GetRemoteId(), camera);
    camera->AttachDServerLink(type_, server_, param_.Get());
    // Once the list is in, the loop in OnCameraList has already run, so a late camera is linked
    // here. Before that, OnCameraList links it.
    if (loggedIn_ && listReceived_) {
        camera->CommandLinkUp(session_);
        camera->AnnounceCamera();
    }
}

bool CMediaServerItemDServer::DetachCamera(std::uint32_t number, std::uint32_t state)
{
    auto found = cameras_.find(number);
    if (found == cameras_.end())
        return false;
    CCameraItemDServer2* camera = found->second;
    // A linked camera takes the new state through its link-down call; one that was never linked
    // has its state set directly.
    if (camera->IsCommandConnected())
        camera->CommandLinkDown(state);
    else
        camera->SetCameraState(state);
    camera->DetachDServerLink();
    // Removes only the map entry; the camera object itself is not deleted.
    cameras_.erase(number);
    return true;
}

void CMediaServerItemDServer::ApplyAlarmFlag()
{
    // Nothing is sent before login, but a flag set early is not lost: OnCameraList calls this
    // again and the value is read from the owner each time.
    if (loggedIn_)
        server_->GetCommand()->Request102(session_, static_cast<std::uint8_t>(helper_->Owner().GetAlarmFlag()));
}

void CMediaServerItemDServer::ApplyAlarmList()
{
    if (!loggedIn_)
        return;
    const IServerItem& owner = helper_->Owner();
    std::vector<ServerConn::MSPair> pairs;
    // The owner's list is flat, two numbers to a pair. With a count of 2, the list 5, 1, 9, 0
    // becomes {5, 1} and {9, 0}.
    for (std::uint32_t i = 0; i < owner.GetAlarmCount(); ++i)
        pairs.push_back({owner.GetAlarmList()[2 * i], owner.GetAlarmList()[2 * i + 1]});
    server_->GetCommand()->Request43(session_, static_cast<std::uint32_t>(pairs.size()),
                                     pairs.empty() ? nullptr : pairs.data());
}

void CMediaServerItemDServer::MediaResume()
{
    for (auto& [number, camera] : cameras_)
        camera->MediaResume();
}

void CMediaServerItemDServer::Lost(std::uint32_t reason)
{
    loggedIn_ = false;
    listReceived_ = false;
    // Cleared before the helper is told, so that destroying this object afterwards sends no
    // Disconnect for a dead session.
    session_ = 0;
    // Kept last, so no member is used after the helper has reacted. Reason 4 stands for a failed
    // connect or login, 2 for a close.
    helper_->OnRouteLost(this, reason);
}

void CMediaServerItemDServer::OnConnect(int32_t, int32_t result)
{
    if (result != 0)
        Lost(4);
}

void CMediaServerItemDServer::OnLogin(int32_t, int32_t result)
{
    if (result != 0) {
        Lost(4);
        return;
    }
    loggedIn_ = true;
    // Makes cameras attached between login and the list wait for OnCameraList.
    listReceived_ = false;
    server_->GetCommand()->RequestCameraList(session_);
}

void CMediaServerItemDServer::OnClose(int32_t, int32_t)
{
    Lost(2);
}

void CMediaServerItemDServer::OnCameraList(int32_t, int32_t result, uint32_t, const MSGroupRecord*,
                                           uint32_t cameraCount, const MSCameraRecord*, const MSQualityRecord* extras)
{
    if (result != 0)
        return;
    listReceived_ = true;
    for (auto& [number, camera] : cameras_) {
        // Skips cameras that are already linked, so a repeated list does not link them twice.
        if (!camera->IsCommandConnected())
            camera->CommandLinkUp(session_);
    }
    ApplyAlarmFlag();
    ApplyAlarmList();
    // A null extras ends the loop at once. Entries for cameras not attached to this route are
    // passed over.
    for (uint32_t i = 0; extras != nullptr && i < cameraCount; ++i) {
        auto found = cameras_.find(extras[i].camera);
        if (found == cameras_.end())
            continue;
        found->second->AnnounceCamera();
        found->second->OnQualityReply(extras[i]);
    }
}

void CMediaServerItemDServer::OnLogAlarm(int32_t, const ServerConn::MSLogAlarm* record)
{
    if (record == nullptr)
        return;
    ServerConn::MSLogAlarm copy = *record;
    helper_->Events().AlarmEvent(helper_->Owner().GetId(), &copy);
}

void CMediaServerItemDServer::OnLogItems(int32_t, uint32_t count, const ServerConn::MSLogItem* records)
{
    for (uint32_t i = 0; records != nullptr && i < count; ++i) {
        ServerConn::MSLogItem copy = records[i];
        helper_->Events().AlarmLogItem(helper_->Owner().GetId(), &copy);
    }
}

void CMediaServerItemDServer::OnAnalyzeResult(int32_t, const ServerConn::MSAnalyzeResult* record)
{
    if (record == nullptr)
        return;
    // The two values change places: first 3 and second 8 are passed on as {8, 3}.
    AnalyzeResultRecord swapped{record->second, record->first};
    helper_->Events().ServerAnalyzeResult(helper_->Owner().GetId(), &swapped);
}

} // namespace ServerMan
