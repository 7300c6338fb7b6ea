/*
 * Runs an on-demand session to a directory server and turns its replies into media connections
 * that waiting cameras share. A camera moves from pending_ to requested_ when SendRequests asks
 * for it, and to attached_ when TakeRoute gives it a connection; failures put it back in pending_.
 * Media servers pass through pendingServers_ and requestedServers_ until OnReply110 hands them a
 * route. OnServerTimer connects when there is no session, sends once OnLogin has set loggedIn_,
 * and logs out when the idle timer ends. routes_ owns the connections and routesByCamera_ finds
 * them by camera number, so both must change together.
 */
#include "Server/DServerItemHelper.h"

#include "Camera/CameraItemDServer.h"
#include "IServerManInstImpSink.h"
#include "Server/DServerItem.h"
#include "Server/MediaServerItem.h"
#include "Server/MediaServerItemDServer.h"
#include "Server/ServerLoginParam.h"

#include "TLib/CodePages.h"

#include <algorithm>
#include <vector>

namespace ServerMan {
namespace {

constexpr std::uint32_t kFailedRetryMs = 60000;
constexpr std::uint32_t kMediaCheckMs = 60000;
constexpr std::uint32_t kReapMs = 1;
constexpr std::size_t kBatch = 64;

// A status without a case of its own gives 8: 115 gives 7, 116 gives 9 and 117 gives 8.
std::uint32_t CameraStateOfStatus(std::uint32_t status)
{
    switch (status) {
    case 113: return 5;
    case 114: return 6;
    case 115: return 7;
    case 116: return 9;
    default: return 8;
    }
}

} // namespace

// Kinds 16 and 17 reach type 0 through the default, which is the type RouteTypeAccepts pairs with
// them.
std::uint32_t RouteTypeOfKind(std::uint32_t kind)
{
    switch (kind) {
    case 2: return 1;
    case 4: return 3;
    case 5:
    case 6: return 2;
    case 8: return 5;
    default: return 0;
    }
}

// Whether a media connection made for requests of one type can serve a camera of a kind.
bool RouteReusable(std::uint32_t type, std::uint32_t kind)
{
    // Stricter than RouteTypeAccepts: a reply may give a type 3 connection a kind 2 camera, but a
    // kind 2 camera asking later does not join it and is requested as type 1.
    switch (kind) {
    case 2: return type == 1;
    case 4: return type == 3;
    case 5:
    case 6: return type == 2;
    case 8: return type == 5;
    case 16:
    case 17: return type == 0;
    default: return false;
    }
}

// Filters replies, which name cameras by number alone: a camera whose kind does not suit the
// reply's type stays in requested_.
bool RouteTypeAccepts(std::uint32_t type, std::uint32_t kind)
{
    switch (type) {
    case 0: return kind == 16 || kind == 17;
    case 1: return kind == 2;
    case 2: return kind == 2 || kind == 5 || kind == 6;
    case 3:
    case 5: return kind == 2 || kind == 4 || kind == 8;
    default: return false;
    }
}

CDServerItemHelper::CDServerItemHelper(CDServerItem2* owner, ServerConn::IDServer* server,
                                       const ServerLoginParam& login, bool tryPort80)
    : owner_(owner), server_(server), host_(login.host), port_(login.port), user_(login.user),
      password_(login.password), tryPort80_(tryPort80)
{
    // StopAll leaves this timer running, so media connections are still checked while there is no
    // session.
    mediaCheckTimer_.Start(kMediaCheckMs);
}

CDServerItemHelper::~CDServerItemHelper()
{
    StopAll();
    if (session_ != 0)
        server_->Logout(session_);
    session_ = 0;
    loggedIn_ = false;
}

void CDServerItemHelper::RequestMedia(CCameraItemDServer2* camera)
{
    // An existing connection needs no session, so it is tried first. routesByCamera_ keeps a
    // connection after ReleaseMedia if other cameras still use it, and a camera that starts again
    // can rejoin it.
    const std::uint32_t number = camera->GetRemoteId();
    auto routes = routesByCamera_.find(number);
    if (routes != routesByCamera_.end()) {
        for (CMediaServerItemDServer* route : routes->second) {
            if (RouteReusable(route->Type(), camera->GetMediaParam())) {
                attached_[number] = camera;
                route->AttachCamera(camera);
                return;
            }
        }
    }
    pending_.emplace(number, camera);
    // Stopping the idle timer keeps the session from being logged out before the send timer fires.
    idleTimer_.Stop();
    sendTimer_.Start(kSoonMs);
}

void CDServerItemHelper::ReleaseMedia(std::uint32_t number)
{
    // The camera may be waiting, asked for or attached, so its number leaves all three maps. A
    // late reply then finds no camera and is skipped.
    attached_.erase(number);
    pending_.erase(number);
    requested_.erase(number);
    auto routes = routesByCamera_.find(number);
    if (routes == routesByCamera_.end())
        return;
    // DropRoute edits routesByCamera_ and may erase the list being walked, so connections left
    // without cameras are collected first.
    std::vector<CMediaServerItemDServer*> unused;
    for (CMediaServerItemDServer* route : routes->second) {
        route->DetachCamera(number, 0);
        if (route->CameraCount() == 0)
            unused.push_back(route);
    }
    for (CMediaServerItemDServer* route : unused)
        DropRoute(route);
}

// Unlinks a connection from both maps and parks the object in lost_, because OnRouteLost can be
// running inside that connection's own event. The reap timer frees it 1 ms later from
// OnServerTimer. A route already dropped is ignored.
void CDServerItemHelper::DropRoute(CMediaServerItemDServer* route)
{
    auto entry = routes_.find(route);
    if (entry == routes_.end())
        return;
    // The set also holds cameras released since, so no list in routesByCamera_ keeps a pointer to
    // the dropped connection.
    for (std::uint32_t number : entry->second.cameras) {
        auto list = routesByCamera_.find(number);
        if (list == routesByCamera_.end())
            continue;
        list->second.erase(std::remove(list->second.begin(), list->second.end(), route), list->second.end());
        if (list->second.empty())
            routesByCamera_.erase(list);
    }
    lost_.push_back(std::move(entry->second.object));
    routes_.erase(entry);
    reapTimer_.Start(kReapMs);
}

void CDServerItemHelper::ForgetCamera(std::uint32_t number)
{
    // ReleaseMedia drops the connections nobody else uses; those still found below serve other
    // cameras and lose only this number, which keeps both maps in agreement.
    ReleaseMedia(number);
    auto routes = routesByCamera_.find(number);
    if (routes == routesByCamera_.end())
        return;
    for (CMediaServerItemDServer* route : routes->second)
        routes_[route].cameras.erase(number);
    routesByCamera_.erase(routes);
}

void CDServerItemHelper::RequestServerParam(CMediaServerItem* server)
{
    const auto id = static_cast<std::uint32_t>(server->GetSourceId());
    if (id == 0)
        return;
    // Clearing both maps first leaves the id in one map only and sends the request again even if
    // an earlier one is unanswered.
    ForgetServerParam(id);
    pendingServers_[id] = server;
    idleTimer_.Stop();
    sendTimer_.Start(kSoonMs);
}

void CDServerItemHelper::ForgetServerParam(std::uint32_t id)
{
    pendingServers_.erase(id);
    requestedServers_.erase(id);
}

void CDServerItemHelper::OnRouteLost(CMediaServerItemDServer* route, std::uint32_t reason)
{
    auto entry = routes_.find(route);
    if (entry == routes_.end())
        return;
    const std::uint32_t retry = reason == 2 ? kClosedRetryMs : kFailedRetryMs;
    // The copy keeps the walk valid whatever the calls in the loop change. HasCamera skips a
    // camera that was released or now runs over another connection, since the set keeps such
    // numbers.
    for (std::uint32_t number : std::set<std::uint32_t>(entry->second.cameras)) {
        auto attached = attached_.find(number);
        if (attached == attached_.end() || !route->HasCamera(number))
            continue;
        CCameraItemDServer2* camera = attached->second;
        route->DetachCamera(number, reason);
        attached_.erase(attached);
        pending_.emplace(number, camera);
        // A running retry is restarted only if its interval is longer than the new one, so a
        // series of lost connections does not keep pushing it back.
        if (!retryTimer_.IsRunning()) {
            ArmRetry(retry);
        } else if (retryTimer_.Interval() > retry) {
            retryTimer_.Start(retry);
        }
    }
    DropRoute(route);
}

void CDServerItemHelper::ApplyAlarmFlag()
{
    for (auto& [route, entry] : routes_)
        route->ApplyAlarmFlag();
}

void CDServerItemHelper::ApplyAlarmList()
{
    for (auto& [route, entry] : routes_)
        route->ApplyAlarmList();
}

const IServerItem& CDServerItemHelper::Owner() const { return *owner_; }
IServerManInstImpSink& CDServerItemHelper::Events() const { return owner_->Events(); }

void CDServerItemHelper::SetPassword(const wchar_t* password)
{
    password_ = password == nullptr ? L"" : password;
    // A retry waiting without a session is brought forward to try the new password soon; an open
    // session is left alone and the next Connect uses it.
    if (session_ == 0 && retryTimer_.IsRunning())
        retryTimer_.Start(kSoonMs);
}

void CDServerItemHelper::StopAll()
{
    sendTimer_.Stop();
    retryTimer_.Stop();
    idleTimer_.Stop();
}

void CDServerItemHelper::ArmRetry(std::uint32_t ms)
{
    idleTimer_.Stop();
    retryTimer_.Start(ms);
}

void CDServerItemHelper::RestartIdle()
{
    // Replies extend the idle period but never start it, as the timer is stopped on purpose while
    // a send or retry is due.
    if (idleTimer_.IsRunning())
        idleTimer_.Start(kIdleMs);
}

void CDServerItemHelper::Connect()
{
    StopAll();
    loggedIn_ = false;
    // A result of 0 is an immediate failure. Otherwise the outcome comes through OnConnect and
    // OnLogin, and loggedIn_ holds requests back until then.
    session_ = server_->Connect(ToString(host_), port_, ToString(user_), ToString(password_), tryPort80_, 0);
    if (session_ == 0)
        ResetSession();
}

// Queues everything unanswered again, for the next session to ask. Callers set session_ to 0
// first, or the retry would not connect. Attached cameras and their connections are untouched.
void CDServerItemHelper::ResetSession()
{
    loggedIn_ = false;
    pending_.insert(requested_.begin(), requested_.end());
    requested_.clear();
    pendingServers_.insert(requestedServers_.begin(), requestedServers_.end());
    requestedServers_.clear();
    StopAll();
    if (SomethingPending())
        retryTimer_.Start(kFailedRetryMs);
}

void CDServerItemHelper::SendRequests()
{
    // Needs a logged-in session. Everything waiting goes out now, so a scheduled send or retry is
    // cancelled. The idle timer also limits the wait for replies: what stays unanswered in
    // requested_ is queued again when it ends the session.
    sendTimer_.Stop();
    retryTimer_.Stop();
    idleTimer_.Start(kIdleMs);
    std::map<std::uint32_t, std::vector<std::string>> byKind;
    for (const auto& [number, camera] : pending_)
        byKind[camera->GetMediaParam()].push_back(ToString(camera->GetSerial()));
    // A request carries one type, so serials are grouped by kind and cut into runs of at most 64:
    // 150 cameras go out as 64, 64 and 22.
    for (const auto& [kind, ids] : byKind) {
        for (std::size_t first = 0; first < ids.size(); first += kBatch) {
            std::vector<std::string> batch(ids.begin() + static_cast<std::ptrdiff_t>(first),
                                           ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), first + kBatch)));
            server_->Request87(session_, batch);
            server_->Request32(session_, RouteTypeOfKind(kind), batch);
        }
    }
    requested_.insert(pending_.begin(), pending_.end());
    pending_.clear();
    if (pendingServers_.empty())
        return;
    std::vector<std::uint32_t> ids;
    for (const auto& [id, server] : pendingServers_)
        ids.push_back(id);
    requestedServers_.insert(pendingServers_.begin(), pendingServers_.end());
    pendingServers_.clear();
    server_->Request109(session_, ids);
}

void CDServerItemHelper::OnServerTimer(IServerTimer* timer, uint32_t)
{
    if (reapTimer_.Is(timer)) {
        reapTimer_.Stop();
        lost_.clear();
        return;
    }
    if (mediaCheckTimer_.Is(timer)) {
        for (auto& [route, entry] : routes_)
            route->MediaResume();
        return;
    }
    if (idleTimer_.Is(timer)) {
        idleTimer_.Stop();
        server_->Logout(session_);
        session_ = 0;
        ResetSession();
        return;
    }
    // Send and retry share this path. While a login is under way nothing happens, as OnLogin
    // starts the send timer itself. If the waiting entries were withdrawn meanwhile, the idle
    // timer starts so that an unused session still ends.
    sendTimer_.Stop();
    retryTimer_.Stop();
    if (session_ == 0) {
        if (SomethingPending())
            Connect();
    } else if (loggedIn_) {
        if (SomethingPending())
            SendRequests();
        else
            idleTimer_.Start(kIdleMs);
    }
}

void CDServerItemHelper::OnConnect(std::uint32_t, int result)
{
    if (result == 0)
        return;
    session_ = 0;
    ResetSession();
}

void CDServerItemHelper::OnLogin(std::uint32_t, int code)
{
    if (code != 0) {
        session_ = 0;
        ResetSession();
        return;
    }
    loggedIn_ = true;
    idleTimer_.Stop();
    sendTimer_.Start(kSoonMs);
}

void CDServerItemHelper::OnClose(std::uint32_t, int)
{
    session_ = 0;
    ResetSession();
    // This replaces the 60-second retry that ResetSession has just armed with the interval for
    // closed sessions.
    if (SomethingPending())
        ArmRetry(kClosedRetryMs);
}

void CDServerItemHelper::OnVerify(std::uint32_t session)
{
    // The account's own session asked the application already; this one follows it.
    server_->ConfirmLogin(session, true);
}

// Makes one connection and hands it the requested cameras among the numbers. If the constructor
// throws, made stays null and those cameras return to pending_ with state 4.
template <class Route>
void CDServerItemHelper::TakeRoute(std::uint32_t type, const Route& route, const std::vector<std::uint32_t>& numbers)
{
    std::unique_ptr<CMediaServerItemDServer> object;
    try {
        object = std::make_unique<CMediaServerItemDServer>(route, server_, this, static_cast<std::uint8_t>(type));
    } catch (const std::exception&) {
        object.reset();
    }
    CMediaServerItemDServer* made = object.get();
    if (made != nullptr)
        routes_[made].object = std::move(object);
    for (std::uint32_t number : numbers) {
        auto found = requested_.find(number);
        if (found == requested_.end() || !RouteTypeAccepts(type, found->second->GetMediaParam()))
            continue;
        CCameraItemDServer2* camera = found->second;
        // Leaving requested_ at the first fitting route gives a camera one connection per request,
        // even if several routes or a repeated number name it.
        requested_.erase(found);
        if (made == nullptr) {
            pending_.emplace(number, camera);
            camera->SetCameraState(4);
            continue;
        }
        routesByCamera_[number].push_back(made);
        routes_[made].cameras.insert(number);
        attached_[number] = camera;
        made->AttachCamera(camera);
    }
    if (made != nullptr && routes_[made].cameras.empty()) {
        // Not yet connected: it can be freed at once.
        routes_.erase(made);
    }
}

// Cameras listed in one route share one connection. With a nonzero code they stay in requested_
// until the session ends.
void CDServerItemHelper::OnReply35(std::uint32_t, int code, std::uint32_t type, std::uint32_t count,
                                   const ServerConn::MSRouteRecord* routes)
{
    RestartIdle();
    if (code != 0)
        return;
    for (std::uint32_t i = 0; routes != nullptr && i < count; ++i) {
        std::vector<std::uint32_t> numbers;
        for (const ServerConn::DServerCameraRecord& camera : routes[i].cameras)
            numbers.push_back(camera.cameraNumber);
        TakeRoute(type, routes[i], numbers);
    }
}

void CDServerItemHelper::OnReply122(std::uint32_t, int code, std::uint32_t type, std::uint32_t count,
                                    const ServerConn::MSRouteRecordDirectRelay* routes)
{
    RestartIdle();
    if (code != 0)
        return;
    for (std::uint32_t i = 0; routes != nullptr && i < count; ++i)
        TakeRoute(type, routes[i], {routes[i].camera.cameraNumber});
}

void CDServerItemHelper::OnReply118(std::uint32_t, int code, std::uint32_t type, std::uint32_t count,
                                    const ServerConn::DServerStatusRecord* entries)
{
    RestartIdle();
    if (code != 0)
        return;
    for (std::uint32_t i = 0; entries != nullptr && i < count; ++i) {
        auto found = requested_.find(entries[i].deviceNumber);
        if (found == requested_.end() || !RouteTypeAccepts(type, found->second->GetMediaParam()))
            continue;
        CCameraItemDServer2* camera = found->second;
        requested_.erase(found);
        // No timer is started here: the camera goes out with the next send, or after the idle
        // timer has ended the session and a retry has logged in.
        pending_.emplace(entries[i].deviceNumber, camera);
        camera->SetCameraState(CameraStateOfStatus(entries[i].state));
    }
}

void CDServerItemHelper::OnReply110(std::uint32_t, int code, std::uint32_t count,
                                    const ServerConn::MSRouteRecordSingle* routes)
{
    RestartIdle();
    if (code != 0)
        return;
    for (std::uint32_t i = 0; routes != nullptr && i < count; ++i) {
        const std::uint32_t id = routes[i].mediaServerId;
        if (id == 0)
            continue;
        CMediaServerItem* server = nullptr;
        // RequestServerParam may have queued the id again while an earlier request was out, so
        // that request's reply serves the entry in pendingServers_ too.
        if (auto found = requestedServers_.find(id); found != requestedServers_.end())
            server = found->second;
        else if (auto waiting = pendingServers_.find(id); waiting != pendingServers_.end())
            server = waiting->second;
        if (server == nullptr)
            continue;
        // Forgotten before the connect call, so that a new request made during that call would
        // stay queued.
        ForgetServerParam(id);
        // The media server knows the session by the device's number, not by the camera the
        // route names.
        ServerConn::MSRouteRecordSingle route = routes[i];
        route.camera = server->DeviceNumber();
        server->ConnectFromDServer(&route, server_);
    }
}

void CDServerItemHelper::OnReply88(std::uint32_t, int code, std::uint32_t count,
                                   const ServerConn::DServerFlagRecord* entries)
{
    if (code != 0)
        return;
    for (std::uint32_t i = 0; entries != nullptr && i < count; ++i) {
        CCameraItemDServer2* camera = nullptr;
        // The flags may arrive before or after the camera's route, so both maps are searched.
        if (auto found = requested_.find(entries[i].deviceNumber); found != requested_.end())
            camera = found->second;
        else if (auto attached = attached_.find(entries[i].deviceNumber); attached != attached_.end())
            camera = attached->second;
        if (camera != nullptr)
            camera->OnDServerExtraInfo(entries[i].flags);
    }
}

} // namespace ServerMan
