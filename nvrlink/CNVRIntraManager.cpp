/*
 * Keeps the list of NVR endpoints in step with the LAN search. Timer ticks repeat the search; a
 * find arrives in OnNVRFound, which adds and connects a new endpoint or refreshes a listed one,
 * while other multicast packets pass through OnSearchPacket to the listed endpoint of their
 * device. An NVR added by address is held apart in unicast_ until AdoptUnicast lists it or gives
 * it up. Endpoints rejected there or gone offline are handed to Retire, which delays their
 * destruction to the event loop.
 */
#include "CNVRIntraManager.h"

#include "CNVRCmdFunc_Header.h"
#include "CNVRCmdIntra.h"
#include "NVRCmdHeader.h"
#include "platform/windows/event_loop.h"

#include <exception>

namespace {

constexpr uint16_t kSearchReplyCommand = 4098;

}  // namespace

CNVRIntraManager::CNVRIntraManager() = default;

CNVRIntraManager::~CNVRIntraManager()
{
    *alive_ = false;
    DestroyTimer();
    list_.clear();
    unicast_.reset();
    retired_.clear();
    if (search_ != nullptr)
        DestroyNVRLocalSearch(search_);
}

bool CNVRIntraManager::EnsureSearch()
{
    if (search_ != nullptr)
        return true;
    search_ = CreateNVRLocalSearch(this);
    if (search_ == nullptr)
        return false;
    search_->Start(CameraSearchMan::kSearchListen);
    return true;
}

void CNVRIntraManager::StartSearch(uint32_t mode)
{
    if (EnsureSearch())
        search_->Start(mode);
}

void CNVRIntraManager::Start()
{
    DestroyTimer();
    timer_ = CreateVTimer();
    ticks_ = 0;
    if (timer_ != nullptr)
        timerId_ = timer_->start(this, kShortPeriodMs);
    StartSearch(3);
}

void CNVRIntraManager::DestroyTimer()
{
    if (timer_ == nullptr)
        return;
    timer_->kill(timerId_);
    DestroyVTimer(timer_);
    timer_ = nullptr;
    timerId_ = 0;
}

// The period is chosen before the count grows: after the first 30 s set by Start, counts 0, 1 and
// 2 give three more short periods, and from 3 on it is 60 s. The count falls back to 9 instead of
// reaching 11, so searches use mode 3 up to count 9 and then alternate between modes 1 and 3.
void CNVRIntraManager::on_timer(uint32_t)
{
    if (timer_ != nullptr)
        timer_->restart(timerId_, ticks_ < 3 ? kShortPeriodMs : kLongPeriodMs);
    if (++ticks_ == 11)
        ticks_ = 9;
    StartSearch(ticks_ <= 9 ? 3 : 1);
}

void CNVRIntraManager::RestartSearch()
{
    ticks_ = 0;
    if (timer_ != nullptr)
        timer_->restart(timerId_, kShortPeriodMs);
    StartSearch(3);
}

void CNVRIntraManager::SearchNow()
{
    if (timer_ == nullptr) {
        StartSearch(3);
        return;
    }
    // Count 3 makes on_timer pick the long period and then search at count 4, with mode 3.
    ticks_ = 3;
    on_timer(timerId_);
}

void CNVRIntraManager::Stop()
{
    DestroyTimer();
    if (search_ != nullptr) {
        search_->Stop();
        DestroyNVRLocalSearch(search_);
        search_ = nullptr;
    }
    list_.clear();
    unicast_.reset();
    retired_.clear();
}

void CNVRIntraManager::OnNVRFound(uint32_t id)
{
    if (id == 0 || search_ == nullptr)
        return;
    const NVRRecord* found = search_->GetRecord(id);
    if (found == nullptr)
        return;
    // Copied at once, so nothing below depends on the search's pointer staying valid.
    const NVRRecord record = *found;
    CNVRCmdIntra* listed = FindNVR(record.DeviceID);
    if (listed == nullptr) {
        list_.push_back(std::make_unique<CNVRCmdIntra>(0, &record, search_, this));
        CNVRCmdIntra* endpoint = list_.back().get();
        // The result is not checked: an endpoint that could not start stays listed, and a later
        // find tries again while its state is 0 or 2.
        endpoint->Connect(record.IP, kCommandPort);
        OnAppend(endpoint);
        return;
    }
    if (listed->GetState() == 0 || listed->GetState() == 2) {
        listed->SetRecord(record);
        listed->Connect(record.IP, kCommandPort);
    }
}

void CNVRIntraManager::OnSearchPacket(const uint8_t* data, int32_t length, uint32_t ip, uint16_t port, int32_t kind)
{
    if (data == nullptr || length < static_cast<int32_t>(kNVRHeaderSize))
        return;
    NVRCmdHeader header{};
    try {
        CNVRCmdFunc_Header codec;
        const auto* decoded = static_cast<const NVRCmdHeader*>(codec.Decode(data, static_cast<uint32_t>(length)));
        if (decoded == nullptr)
            return;
        // The header is copied out because the codec ends with this block.
        header = *decoded;
    } catch (const std::exception&) {
        return;
    }
    if (header.GroupCode != kNVRGroupCode || header.CommandID == kSearchReplyCommand)
        return;
    // Looks in list_ alone, so an NVR still held in unicast_ gets no multicast packets from here.
    CNVRCmdIntra* endpoint = FindNVR(header.DeviceID);
    if (endpoint != nullptr)
        endpoint->OnMCastData(data, static_cast<uint32_t>(length), ip, port, kind);
}

// One attempt at a time: the result is null while another is held, and also when no connection
// could start.
CNVRCmdIntra* CNVRIntraManager::ConnectByAddress(uint32_t ipv4, uint16_t port)
{
    EnsureSearch();
    if (unicast_)
        return nullptr;
    NVRRecord record{};
    record.IP = ipv4;
    record.Port = port;
    unicast_ = std::make_unique<CNVRCmdIntra>(1, &record, search_, this);
    if (!unicast_->Connect(ipv4, port)) {
        unicast_.reset();
        return nullptr;
    }
    return unicast_.get();
}

int CNVRIntraManager::AdoptUnicast(CNVRCmdIntra* endpoint, int keep)
{
    // Only the NVR held is adopted or given up: giving up another one (a listed NVR added by
    // address whose login failed later) would destroy the attempt that its dialog still uses.
    if (!unicast_ || endpoint != unicast_.get())
        return 0;
    if (keep != 0 && FindNVR(unicast_->GetDeviceID()) == nullptr) {
        CNVRCmdIntra* adopted = unicast_.get();
        list_.push_back(std::move(unicast_));
        OnAppend(adopted);
        return 1;
    }
    Retire(std::move(unicast_));
    return 0;
}

// Several endpoints may be waiting when the first posted task runs; it destroys them all, and
// later tasks find the vector empty. If the manager is destroyed first, alive_ has expired and the
// task does not touch it.
void CNVRIntraManager::Retire(std::unique_ptr<CNVRCmdIntra> endpoint)
{
    retired_.push_back(std::move(endpoint));
    platform::PostToUiThread([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired())
            DestroyRetired();
    });
}

void CNVRIntraManager::DestroyRetired()
{
    retired_.clear();
}

void CNVRIntraManager::OnOffline(CNVRCmdIntra* endpoint)
{
    // The endpoint leaves the list now but lives until the listeners have heard of it: one of
    // them may run a modal loop, and no new endpoint may take its address meanwhile.
    std::unique_ptr<CNVRCmdIntra> leaving;
    for (auto it = list_.begin(); it != list_.end(); ++it)
        if (it->get() == endpoint) {
            leaving = std::move(*it);
            list_.erase(it);
            // The erase has invalidated the iterator, so the loop must end here.
            break;
        }
    OnRemove(endpoint);
    if (leaving)
        Retire(std::move(leaving));
}

std::vector<CNVRCmdIntra*> CNVRIntraManager::GetNVRList() const
{
    std::vector<CNVRCmdIntra*> copy;
    for (const auto& endpoint : list_)
        copy.push_back(endpoint.get());
    return copy;
}

CNVRCmdIntra* CNVRIntraManager::FindNVR(uint32_t deviceID) const
{
    for (const auto& endpoint : list_)
        if (endpoint->GetDeviceID() == deviceID)
            return endpoint.get();
    return nullptr;
}
