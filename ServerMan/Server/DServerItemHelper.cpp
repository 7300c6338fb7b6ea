#include "Server/DServerItemHelper.h"

#include "Camera/CameraItemDServer.h"
#include "Server/ServerLoginParam.h"

#include "TLib/CodePages.h"

#include <vector>

namespace ServerMan {
namespace {

constexpr std::uint32_t kSoonMs = 500;
constexpr std::uint32_t kClosedRetryMs = 5000;
constexpr std::uint32_t kFailedRetryMs = 60000;
constexpr std::uint32_t kIdleMs = 300000;
constexpr std::size_t kBatch = 64;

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
    pending_.emplace(camera->GetRemoteId(), camera);
    idleTimer_.Stop();
    sendTimer_.Start(kSoonMs);
}

void CDServerItemHelper::ReleaseMedia(std::uint32_t number)
{
    pending_.erase(number);
    requested_.erase(number);
}

void CDServerItemHelper::SetPassword(const wchar_t* password)
{
    password_ = password == nullptr ? L"" : password;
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
    if (idleTimer_.IsRunning())
        idleTimer_.Start(kIdleMs);
}

void CDServerItemHelper::Connect()
{
    StopAll();
    loggedIn_ = false;
    session_ = server_->Connect(ToString(host_), port_, ToString(user_), ToString(password_), tryPort80_, 0);
    if (session_ == 0)
        ResetSession();
}

void CDServerItemHelper::ResetSession()
{
    loggedIn_ = false;
    pending_.insert(requested_.begin(), requested_.end());
    requested_.clear();
    StopAll();
    if (!pending_.empty())
        retryTimer_.Start(kFailedRetryMs);
}

void CDServerItemHelper::SendRequests()
{
    sendTimer_.Stop();
    retryTimer_.Stop();
    idleTimer_.Start(kIdleMs);
    std::map<std::uint32_t, std::vector<std::string>> byKind;
    for (const auto& [number, camera] : pending_)
        byKind[camera->GetMediaParam()].push_back(ToString(camera->GetSerial()));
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
}

void CDServerItemHelper::OnServerTimer(IServerTimer* timer, uint32_t)
{
    if (idleTimer_.Is(timer)) {
        idleTimer_.Stop();
        server_->Logout(session_);
        session_ = 0;
        ResetSession();
        return;
    }
    sendTimer_.Stop();
    retryTimer_.Stop();
    if (session_ == 0) {
        if (!pending_.empty())
            Connect();
    } else if (loggedIn_) {
        if (!pending_.empty())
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
    if (!pending_.empty())
        ArmRetry(kClosedRetryMs);
}

void CDServerItemHelper::OnVerify(std::uint32_t session)
{
    // The account's own session asked the application already; this one follows it.
    server_->ConfirmLogin(session, true);
}

void CDServerItemHelper::RouteUnusable(std::uint32_t type, std::uint32_t number)
{
    auto found = requested_.find(number);
    if (found == requested_.end() || !RouteTypeAccepts(type, found->second->GetMediaParam()))
        return;
    CCameraItemDServer2* camera = found->second;
    requested_.erase(found);
    pending_.emplace(number, camera);
    camera->SetCameraState(4);
}

void CDServerItemHelper::OnReply35(std::uint32_t, int code, std::uint32_t type, std::uint32_t count,
                                   const ServerConn::MSRouteRecord* routes)
{
    RestartIdle();
    if (code != 0)
        return;
    for (std::uint32_t i = 0; routes != nullptr && i < count; ++i) {
        for (const ServerConn::DServerCameraRecord& camera : routes[i].cameras)
            RouteUnusable(type, camera.cameraNumber);
    }
}

void CDServerItemHelper::OnReply122(std::uint32_t, int code, std::uint32_t type, std::uint32_t count,
                                    const ServerConn::MSRouteRecordDirectRelay* routes)
{
    RestartIdle();
    if (code != 0)
        return;
    for (std::uint32_t i = 0; routes != nullptr && i < count; ++i)
        RouteUnusable(type, routes[i].camera.cameraNumber);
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
        pending_.emplace(entries[i].deviceNumber, camera);
        camera->SetCameraState(CameraStateOfStatus(entries[i].state));
    }
}

void CDServerItemHelper::OnReply88(std::uint32_t, int code, std::uint32_t count,
                                   const ServerConn::DServerFlagRecord* entries)
{
    if (code != 0)
        return;
    for (std::uint32_t i = 0; entries != nullptr && i < count; ++i) {
        auto found = requested_.find(entries[i].deviceNumber);
        if (found != requested_.end())
            found->second->OnDServerExtraInfo(entries[i].flags);
    }
}

} // namespace ServerMan
