/*
 * Keeps two maps of servers: top_ owns those added through AddServerEx, while all_ also finds
 * items that register themselves. Reconnecting, camera refreshes and passwords go through TopItem
 * and so refuse other items; getters for an item's data use all_, and questions about parents,
 * children and neighbours go to the instance's tree. Events enter through the sink methods and
 * leave through observable_. Finished host look-ups come back through DeliverHostResolved.
 */
#include "Server/ServerManage.h"

#include "Server/EndpointRecordCopy.h"
#include "Server/ServerParserManage.h"
#include "Server/TopServerItem.h"
#include "ServerManInst.h"
#include "ServerManTree.h"

namespace ServerMan {

namespace {

// The bit that CServerItem::IsFlag3 tests. AddServerEx adds it to the caller's flags, so 1 becomes
// 9.
constexpr std::uint32_t kServerAddedFlag = 8;

} // namespace

CServerManage::CServerManage(CServerManInst* instance)
    : instance_(instance),
      observable_(std::make_unique<CServerManageObservable>()),
      parser_(std::make_unique<CServerParserManage>(this))
{
}

CServerManage::~CServerManage()
{
    // Items go first: they were given the parser's pointer, and events raised by their destruction
    // still need observable_.
    RemoveServer(0);
    observable_.reset();
    parser_.reset();
    // What is left are borrowed pointers, so clearing deletes no item.
    all_.clear();
}

void CServerManage::RegisterSink(IServerManageSink* sink) { observable_->Attach(sink); }
bool CServerManage::UnregisterSink(IServerManageSink* sink) { return observable_->Detach(sink); }

bool CServerManage::SetParserUrl(const wchar_t* url)
{
    // Null clears the address. Look-ups already started keep the one that StartParse copied for
    // them.
    parser_->SetUrl(url);
    return true;
}

const std::wstring& CServerManage::GetParserUrl() const { return parser_->GetUrl(); }

std::uint32_t CServerManage::AddServerEx(const ServerLoginParam& param, std::uint32_t type, std::uint32_t flags,
                                         std::uint32_t count, const std::uint32_t* values)
{
    // Checked before an id is drawn, so a refused type uses none up.
    if (type != kServerTypeUnknown && type != kServerTypeMedia && type != kServerTypeDirectory)
        return 0;
    flags |= kServerAddedFlag;
    std::uint32_t id = instance_->NewServerId(0);
    // 0 must stay free because RemoveServer, Reconnect and RefreshAllCameras take it as all
    // servers. An id already in all_ is refused, since storing it would hide the item it stands
    // for.
    if (id == 0 || all_.contains(id))
        return 0;
    auto item = std::make_unique<CTopServerItem>(parser_.get(), instance_, id, -1, type, nullptr, nullptr,
                                                 kServerStateNew, param, flags, count, values);
    // The raw pointer is taken before the move below empties item.
    all_[id] = item.get();
    top_[id] = std::move(item);
    // The tree comes last, so from the moment it knows the id, both maps can find the item.
    instance_->Tree().AppendServer(id, 0);
    return id;
}

std::uint32_t CServerManage::AddServer(const ServerLoginParam& param, std::uint32_t type, std::uint32_t flags)
{
    return AddServerEx(param, type, flags, 0, nullptr);
}

std::uint32_t CServerManage::AddServerAuto(const ServerLoginParam& param, std::uint32_t flags)
{
    return AddServer(param, kServerTypeUnknown, flags);
}

void CServerManage::RemoveTopServer(std::map<std::uint32_t, std::unique_ptr<IServerItem>>::iterator top)
{
    // The item leaves both maps before it is destroyed, so nothing that its destruction reports
    // can reach it half torn down through the manager.
    std::uint32_t id = top->first;
    // Ownership is taken out before the erase; erasing a filled entry would destroy the item while
    // all_ still pointed to it.
    std::unique_ptr<IServerItem> item = std::move(top->second);
    top_.erase(top);
    all_.erase(id);
    item.reset();
    // Runs after the destruction, so this call does not take the node away while the item is still
    // reporting its end.
    instance_->Tree().RemoveServer(id);
}

bool CServerManage::RemoveServer(std::uint32_t serverId)
{
    if (serverId == 0) {
        // begin() is read afresh each round because RemoveTopServer erases the entry it is given.
        while (!top_.empty())
            RemoveTopServer(top_.begin());
        // True even when there was nothing to remove.
        return true;
    }
    auto top = top_.find(serverId);
    if (top == top_.end())
        return false;
    RemoveTopServer(top);
    return true;
}

IServerItem* CServerManage::TopItem(std::uint32_t serverId) const
{
    // An item that merely registered itself gives null here, although GetServerItem finds it.
    auto found = top_.find(serverId);
    return found == top_.end() ? nullptr : found->second.get();
}

IServerItem* CServerManage::GetServerItem(std::uint32_t serverId)
{
    auto found = all_.find(serverId);
    return found == all_.end() ? nullptr : found->second;
}

const IServerItem* CServerManage::GetServerItem(std::uint32_t serverId) const
{
    auto found = all_.find(serverId);
    return found == all_.end() ? nullptr : found->second;
}

bool CServerManage::IsServerFlag1(std::uint32_t serverId) const
{
    const IServerItem* item = TopItem(serverId);
    return item != nullptr && item->IsFlag1();
}

bool CServerManage::TryPort80(std::uint32_t serverId) const
{
    // An unknown id and a server without the bit both give false.
    const IServerItem* item = TopItem(serverId);
    return item != nullptr && item->TryPort80();
}

bool CServerManage::Reconnect(std::uint32_t serverId)
{
    if (serverId == 0) {
        // Id 0 addresses every added server, and the call succeeds even when there are none.
        for (auto& [id, item] : top_)
            item->Reconnect();
        return true;
    }
    IServerItem* item = TopItem(serverId);
    if (item == nullptr)
        return false;
    item->Reconnect();
    return true;
}

bool CServerManage::RefreshCamera(std::uint32_t serverId, std::uint32_t cameraId)
{
    // Id 0 has no special meaning here: AddServerEx never stores it, so it is refused like an
    // unknown id.
    IServerItem* item = TopItem(serverId);
    if (item == nullptr)
        return false;
    item->RefreshCamera(cameraId);
    return true;
}

bool CServerManage::RefreshAllCameras(std::uint32_t serverId)
{
    if (serverId == 0) {
        for (auto& [id, item] : top_)
            item->RefreshAllCameras();
        return true;
    }
    IServerItem* item = TopItem(serverId);
    if (item == nullptr)
        return false;
    item->RefreshAllCameras();
    return true;
}

bool CServerManage::SetPassword(std::uint32_t serverId, const wchar_t* password)
{
    IServerItem* item = TopItem(serverId);
    // False covers both an unknown id and the item's own refusal.
    return item != nullptr && item->SetPassword(password);
}

// The count comes from the tree and not from the size of either map.
std::uint32_t CServerManage::GetServerCount() const { return instance_->Tree().GetServerCount(); }
bool CServerManage::HasServer(std::uint32_t serverId) const { return serverId != 0 && all_.contains(serverId); }

std::int32_t CServerManage::GetSourceId(std::uint32_t serverId) const
{
    const IServerItem* item = GetServerItem(serverId);
    // 0 marks an unknown id; servers made by AddServerEx are given -1 instead.
    return item == nullptr ? 0 : item->GetSourceId();
}

const std::wstring& CServerManage::GetAltName(std::uint32_t serverId) const
{
    const IServerItem* item = GetServerItem(serverId);
    // A reference is returned, so the fallback has to be a member; a temporary would be gone
    // before the caller read it.
    return item == nullptr ? empty_ : item->GetAltName();
}

std::uint32_t CServerManage::GetParentServer(std::uint32_t serverId) const { return instance_->Tree().GetParentServer(serverId); }

std::uint32_t CServerManage::GetTopServer(std::uint32_t serverId) const
{
    std::uint32_t parent = instance_->Tree().GetParentServer(serverId);
    // A server without a parent gives 0, not its own id.
    if (parent == 0)
        return 0;
    std::uint32_t root = instance_->Tree().GetRootServer(parent);
    // With 7 under 3 under 1, the parent of 7 is 3, and the root of 3, which is 1, is returned.
    // For 3 the parent is already 1; if the tree names no root for 1, then 1 itself is the answer.
    return root != 0 ? root : parent;
}

std::uint32_t CServerManage::GetFirstChildServer(std::uint32_t serverId) const { return instance_->Tree().GetFirstChildServer(serverId); }
std::uint32_t CServerManage::GetNextServer(std::uint32_t serverId) const { return instance_->Tree().GetNextServer(serverId); }
std::uint32_t CServerManage::GetPrevServer(std::uint32_t serverId) const { return instance_->Tree().GetPrevServer(serverId); }
std::uint32_t CServerManage::GetFirstGroup(std::uint32_t serverId) const { return instance_->Tree().GetFirstGroup(serverId); }
std::uint32_t CServerManage::GetFirstCamera(std::uint32_t serverId) const { return instance_->Tree().GetFirstCamera(serverId); }

std::uint32_t CServerManage::GetServerType(std::uint32_t serverId) const
{
    const IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? 0 : item->GetType();
}

std::uint32_t CServerManage::GetServerState(std::uint32_t serverId) const
{
    const IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? 0 : item->GetState();
}

const ServerLoginParam* CServerManage::GetLoginParam(std::uint32_t serverId) const
{
    const IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? nullptr : item->GetLoginParam();
}

bool CServerManage::IsReloading(std::uint32_t serverId) const
{
    const IServerItem* item = GetServerItem(serverId);
    return item != nullptr && item->IsReloading();
}

bool CServerManage::RenameServer(std::uint32_t serverId, const wchar_t* name)
{
    IServerItem* item = GetServerItem(serverId);
    if (item == nullptr)
        return false;
    // Passed as unforced, so CServerItem::SetName ignores it after a forced rename. The true below
    // only says that the item exists.
    item->SetName(name, false);
    return true;
}

const std::wstring& CServerManage::GetServerName(std::uint32_t serverId) const
{
    const IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? empty_ : item->GetName();
}

const ServerLoginInfo* CServerManage::GetLoginInfo(std::uint32_t serverId) const
{
    const IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? nullptr : item->GetLoginInfo();
}

const EndpointRecordW* CServerManage::CacheEndpoint(const EndpointRecordA* endpoint)
{
    // Both address getters use the one endpoint_ as target, so a result must be read or copied
    // before the next call to either.
    return CopyEndpointRecord(endpoint, endpoint_);
}

const EndpointRecordW* CServerManage::GetServerAddrA(std::uint32_t serverId)
{
    IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? nullptr : CacheEndpoint(item->GetAddrInfoA());
}

const EndpointRecordW* CServerManage::GetServerAddrB(std::uint32_t serverId)
{
    IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? nullptr : CacheEndpoint(item->GetAddrInfoB());
}

std::uint32_t CServerManage::GetConnectMode(std::uint32_t serverId) const
{
    const IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? 0 : item->GetConnectMode();
}

const ServerAddress* CServerManage::GetServerAddress(std::uint32_t serverId)
{
    IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? nullptr : item->GetAddress();
}

const DServerConnParam* CServerManage::GetDServerParam(std::uint32_t serverId) const
{
    const IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? nullptr : item->GetDServerParam();
}

const DServerVerifyInfo* CServerManage::GetReservedValue(std::uint32_t serverId) const
{
    const IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? nullptr : item->GetReservedValue();
}

bool CServerManage::AnswerSMSCheck(std::uint32_t serverId, std::uint32_t value)
{
    IServerItem* item = GetServerItem(serverId);
    // Looked up in all_, so unlike SetPassword this also reaches items that registered themselves.
    return item != nullptr && item->AnswerSMSCheck(value);
}

const DServerLoginOption* CServerManage::GetDSRecord1(std::uint32_t serverId) const
{
    const IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? nullptr : item->GetDSRecord1();
}

const DServerLoginOption* CServerManage::GetDSRecord2(std::uint32_t serverId) const
{
    const IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? nullptr : item->GetDSRecord2();
}

bool CServerManage::CommandRequest122(std::uint32_t serverId)
{
    IServerItem* item = GetServerItem(serverId);
    return item != nullptr && item->CommandRequest122();
}

const MSDeviceInfoRecord* CServerManage::GetMSDeviceInfo(std::uint32_t serverId) const
{
    const IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? nullptr : item->GetMSDeviceInfo();
}

std::uint32_t CServerManage::GetMSServerType(std::uint32_t serverId)
{
    IServerItem* item = GetServerItem(serverId);
    return item == nullptr ? 0 : item->GetMSServerType();
}

void CServerManage::RegisterServerItem(IServerItem* item)
{
    if (item == nullptr)
        return;
    // Stored before the announcement, so an observer of SubLogin can already look the item up. An
    // earlier entry with the same id is replaced, not deleted.
    all_[item->GetId()] = item;
    observable_->SubLogin(item->GetId());
}

void CServerManage::DeliverHostResolved(std::uint32_t serverId, bool ok, const std::wstring& host, std::uint16_t port)
{
    // The server may have been removed while the look-up ran. dynamic_cast of null gives null, so
    // a late answer is dropped, as is one for an item of another class.
    auto* top = dynamic_cast<CTopServerItem*>(GetServerItem(serverId));
    if (top != nullptr)
        top->OnHostResolved(ok, host, port);
}

// Only announces; entries reach all_ through RegisterServerItem or AddServerEx.
void CServerManage::SubLogin(std::uint32_t serverId) { observable_->SubLogin(serverId); }
// The entry stays in all_ here, so observers can still read the server's data.
void CServerManage::SubPreLogout(std::uint32_t serverId) { observable_->SubPreLogout(serverId); }

void CServerManage::SubLogout(std::uint32_t serverId)
{
    // Erased before the announcement, so observers of the logout no longer get a pointer to the
    // item from GetServerItem. top_ is left alone, since ownership ends only in RemoveTopServer.
    all_.erase(serverId);
    observable_->SubLogout(serverId);
}

// This and the events below change neither map.
void CServerManage::SubMove(std::uint32_t serverId) { observable_->SubMove(serverId); }
void CServerManage::StateChange(std::uint32_t serverId) { observable_->StateChange(serverId); }
void CServerManage::TypeChange(std::uint32_t serverId) { observable_->TypeChange(serverId); }
void CServerManage::Rename(std::uint32_t serverId) { observable_->Rename(serverId); }
void CServerManage::CameraList(std::uint32_t serverId) { observable_->CameraList(serverId); }
void CServerManage::NeedSMSCheck(std::uint32_t serverId) { observable_->NeedSMSCheck(serverId); }
void CServerManage::Reparam(std::uint32_t serverId) { observable_->Reparam(serverId); }
void CServerManage::ReUserType(std::uint32_t serverId) { observable_->ReUserType(serverId); }
void CServerManage::RePrivilige(std::uint32_t serverId) { observable_->RePrivilige(serverId); }
void CServerManage::AnalyzeResult(std::uint32_t serverId, const AnalyzeResultRecord* result) { observable_->AnalyzeResult(serverId, result); }
void CServerManage::MSDeviceInfo(std::uint32_t serverId) { observable_->MSDeviceInfo(serverId); }
void CServerManage::MSServerType(std::uint32_t serverId) { observable_->MSServerType(serverId); }
void CServerManage::MSDeviceAlarm(std::uint32_t serverId, const ServerConn::MSDeviceAlarm* alarm) { observable_->MSDeviceAlarm(serverId, alarm); }

} // namespace ServerMan
