/*
 * Takes one added server from a host name to a working typed item. A single timer drives the
 * steps: each tick either asks the parser for the host or, once the host is known, probes for the
 * type or creates the typed item directly. The answers come back through OnHostResolved and
 * OnServerType, which arm the timer again or end the search. While typed_ is null, the base class
 * holds type, state and alarm settings; afterwards the getters and commands go to the typed item
 * and the timer is gone.
 */
#include "Server/TopServerItem.h"

#include "Server/DServerItem.h"
#include "Server/MediaServerItem.h"
#include "Server/ServerAddressFunctions.h"
#include "Server/ServerParserManage.h"
#include "ServerManInst.h"

#include "TLib/CodePages.h"

namespace ServerMan {

namespace {

// Also the delay that Reconnect and SetPassword use to bring a waiting retry forward.
constexpr std::uint32_t kFirstTryMs = 500;
constexpr std::uint32_t kRetryMs = 60000;

} // namespace

// A host that is already IPv4 text starts out resolved, so its first tick skips the parser and
// goes straight to connecting. The parser and the owner are only kept as pointers, not owned.
CTopServerItem::CTopServerItem(CServerParserManage* parser, CServerManInst* owner, std::uint32_t id,
                               std::int32_t sourceId, std::uint32_t type, const wchar_t* name,
                               const wchar_t* altName, std::uint32_t state, const ServerLoginParam& param,
                               std::uint32_t flags, std::uint32_t count, const std::uint32_t* values)
    : CServerItem(owner, id, sourceId, type, name, altName, state, flags),
      instance_(owner),
      parser_(parser),
      login_(param),
      resolved_(IsIPv4Text(param.host)),
      resolvedHost_(param.host),
      resolvedPort_(param.port)
{
    // Copied, so the caller's array need not outlive this call; CreateTypedItem passes the copy to
    // a media server's item much later.
    if (count > 0 && values != nullptr)
        values_.assign(values, values + count);
    timer_ = CreateServerTimer(this);
    prober_ = CreateServerType(this);
    StartTimer(kFirstTryMs);
}

CTopServerItem::~CTopServerItem()
{
    // Reset here, not left to member destruction, so the typed item goes while the other members
    // are still intact. reset() clears the pointer before deleting, so getters called meanwhile
    // fall back to the base class.
    typed_.reset();
    DropRetries();
    if (prober_ != nullptr)
        DestroyServerType(prober_);
}

void CTopServerItem::StartTimer(std::uint32_t ms)
{
    if (timer_ != nullptr)
        timer_->Start(ms, 0);
}

// A null timer_ marks the end of the search: StartTimer then does nothing and OnServerTimer
// returns at once. CreateTypedItem can get here from inside OnServerTimer, which therefore must
// not use timer_ after that call.
void CTopServerItem::DropRetries()
{
    if (timer_ != nullptr) {
        DestroyServerTimer(timer_);
        timer_ = nullptr;
    }
}

void CTopServerItem::OnHostResolved(bool ok, const std::wstring& host, std::uint16_t port)
{
    // On failure resolvedHost_ keeps its text, so the retry asks for the same host again.
    resolved_ = ok;
    if (!ok) {
        StartTimer(kRetryMs);
        SetState(kServerStateUnresolved);
        return;
    }
    resolvedHost_ = host;
    // Port 0 means the answer brought none: a server added with port 8000 keeps 8000, while an
    // answer of 9000 replaces it.
    if (port != 0)
        resolvedPort_ = port;
    StartTimer(kFirstTryMs);
}

// Advances the search by one step per tick. The timer is stopped first, and whichever step fails
// or needs another tick starts it again.
void CTopServerItem::OnServerTimer(IServerTimer*, uint32_t)
{
    if (timer_ == nullptr)
        return;
    timer_->Stop();
    if (!resolved_) {
        SetState(kServerStateResolving);
        // A false return means no answer will come, so the retry has to be armed here. On true the
        // timer stays stopped until OnHostResolved starts it.
        if (!parser_->StartParse(GetId(), resolvedHost_)) {
            StartTimer(kRetryMs);
            SetState(kServerStateUnresolved);
        }
        return;
    }
    SetState(kServerStateConnecting);
    std::uint32_t type = CServerItem::GetType();
    // A type given at creation makes the probe unnecessary.
    if (type == kServerTypeMedia || type == kServerTypeDirectory) {
        CreateTypedItem(type);
        return;
    }
    if (prober_ == nullptr) {
        // Without a prober, result 1 is fed in by hand, which sets the no-connection state and
        // arms the retry like a failed probe.
        OnServerType(nullptr, 0, nullptr, nullptr, 1, 0);
        return;
    }
    // The converted strings are temporaries that last only until this statement ends.
    prober_->Probe(ToString(resolvedHost_).c_str(), resolvedPort_, ToString(login_.user).c_str(),
                   ToString(login_.password).c_str(), TryPort80(), 0);
}

void CTopServerItem::OnServerType(const char*, uint16_t, const char*, const char*, int32_t result, uint32_t)
{
    // A late answer must not replace a typed item that already exists.
    if (typed_ != nullptr)
        return;
    if (result == 17) {
        CreateTypedItem(kServerTypeMedia);
        return;
    }
    if (result == 19) {
        CreateTypedItem(kServerTypeDirectory);
        return;
    }
    // Everything but 17 and 19 is retried, wrong passwords included. Results without a case of
    // their own, such as 4, end as kServerStateFailed.
    StartTimer(kRetryMs);
    switch (result) {
    case 1: SetState(kServerStateNoConnection); break;
    case 2: SetState(kServerStateNoAccount); break;
    case 3: SetState(kServerStateWrongPassword); break;
    case 5: SetState(kServerStateProbeRefused10); break;
    case 6: SetState(kServerStateProbeRefused11); break;
    default: SetState(kServerStateFailed); break;
    }
}

void CTopServerItem::CreateTypedItem(std::uint32_t type)
{
    // Uses the resolved host and port, while login_ keeps those the server was added with.
    ServerLoginParam login{resolvedHost_, resolvedPort_, login_.user, login_.password};
    if (type == kServerTypeMedia) {
        typed_ = std::make_unique<CMediaServerItem>(instance_, GetId(), GetSourceId(), GetName().c_str(),
                                                    GetAltName().c_str(), CServerItem::GetState(), login, GetFlags(),
                                                    static_cast<std::uint32_t>(values_.size()),
                                                    values_.empty() ? nullptr : values_.data());
    } else {
        typed_ = std::make_unique<CDServerItem2>(instance_, GetId(), GetSourceId(), GetName().c_str(),
                                                 GetAltName().c_str(), CServerItem::GetState(), login, GetFlags());
    }
    // Alarm settings made before this point sit in the base class and are carried over. The
    // qualified calls are needed because typed_ is already set, so the overrides would read the
    // new item's own values.
    typed_->SetAlarmFlag(CServerItem::GetAlarmFlag());
    typed_->SetAlarmList(CServerItem::GetAlarmCount(), CServerItem::GetAlarmList());
    DropRetries();
    // Reported only when the probe found something other than the given type; a server added as
    // media that turns out to be media causes no call.
    if (CServerItem::GetType() != type)
        static_cast<IServerManInstImpSink*>(instance_)->ServerTypeChange(GetId());
}

bool CTopServerItem::Reconnect()
{
    if (typed_ != nullptr)
        return typed_->Reconnect();
    // A running timer means a first try or retry is waiting, and it is cut to 500 ms. A stopped
    // one means a resolution or probe is under way, which is left to finish.
    if (timer_ != nullptr && timer_->IsRunning())
        StartTimer(kFirstTryMs);
    return true;
}

bool CTopServerItem::ClearChildren() { return typed_ != nullptr && typed_->ClearChildren(); }
bool CTopServerItem::RefreshCamera(std::uint32_t cameraId) { return typed_ != nullptr && typed_->RefreshCamera(cameraId); }
bool CTopServerItem::RefreshAllCameras() { return typed_ != nullptr && typed_->RefreshAllCameras(); }

bool CTopServerItem::SetPassword(const wchar_t* password)
{
    // Null counts as an empty password. It is stored even when a typed item exists, so
    // GetLoginParam stays current.
    login_.password = password == nullptr ? std::wstring() : std::wstring(password);
    if (typed_ != nullptr)
        return typed_->SetPassword(password);
    if (timer_ != nullptr && timer_->IsRunning())
        StartTimer(kFirstTryMs);
    return true;
}

std::uint32_t CTopServerItem::FindCameraId(std::uint32_t remoteId) const
{
    return typed_ == nullptr ? 0 : typed_->FindCameraId(remoteId);
}

std::uint32_t CTopServerItem::GetType() const { return typed_ == nullptr ? CServerItem::GetType() : typed_->GetType(); }
std::uint32_t CTopServerItem::GetState() const { return typed_ == nullptr ? CServerItem::GetState() : typed_->GetState(); }
bool CTopServerItem::IsReloading() const { return typed_ != nullptr && typed_->IsReloading(); }

bool CTopServerItem::SetAlarmFlag(std::uint32_t flag)
{
    return typed_ == nullptr ? CServerItem::SetAlarmFlag(flag) : typed_->SetAlarmFlag(flag);
}

std::uint32_t CTopServerItem::GetAlarmFlag() const
{
    return typed_ == nullptr ? CServerItem::GetAlarmFlag() : typed_->GetAlarmFlag();
}

bool CTopServerItem::SetAlarmList(std::uint32_t count, const std::uint32_t* pairs)
{
    return typed_ == nullptr ? CServerItem::SetAlarmList(count, pairs) : typed_->SetAlarmList(count, pairs);
}

std::uint32_t CTopServerItem::GetAlarmCount() const
{
    return typed_ == nullptr ? CServerItem::GetAlarmCount() : typed_->GetAlarmCount();
}

const std::uint32_t* CTopServerItem::GetAlarmList() const
{
    return typed_ == nullptr ? CServerItem::GetAlarmList() : typed_->GetAlarmList();
}

const ServerLoginInfo* CTopServerItem::GetLoginInfo() const { return typed_ == nullptr ? nullptr : typed_->GetLoginInfo(); }
const EndpointRecordA* CTopServerItem::GetAddrInfoA() { return typed_ == nullptr ? nullptr : typed_->GetAddrInfoA(); }
const EndpointRecordA* CTopServerItem::GetAddrInfoB() { return typed_ == nullptr ? nullptr : typed_->GetAddrInfoB(); }

// Gives the host and port as added, not as resolved. The one record is refilled on each call, so
// the pointer stays valid for the item's life but its contents can change.
const ServerAddress* CTopServerItem::GetAddress()
{
    if (address_ == nullptr)
        address_ = std::make_unique<ServerAddress>();
    address_->host = login_.host;
    address_->port = login_.port;
    return address_.get();
}

const DServerVerifyInfo* CTopServerItem::GetReservedValue() const
{
    return typed_ == nullptr ? nullptr : typed_->GetReservedValue();
}

bool CTopServerItem::AnswerSMSCheck(std::uint32_t value) { return typed_ != nullptr && typed_->AnswerSMSCheck(value); }
const DServerLoginOption* CTopServerItem::GetDSRecord1() const { return typed_ == nullptr ? nullptr : typed_->GetDSRecord1(); }
const DServerLoginOption* CTopServerItem::GetDSRecord2() const { return typed_ == nullptr ? nullptr : typed_->GetDSRecord2(); }
bool CTopServerItem::CommandRequest122() { return typed_ != nullptr && typed_->CommandRequest122(); }

const MSDeviceInfoRecord* CTopServerItem::GetMSDeviceInfo() const
{
    return typed_ == nullptr ? nullptr : typed_->GetMSDeviceInfo();
}

std::uint32_t CTopServerItem::GetMSServerType() { return typed_ == nullptr ? 0 : typed_->GetMSServerType(); }

} // namespace ServerMan
