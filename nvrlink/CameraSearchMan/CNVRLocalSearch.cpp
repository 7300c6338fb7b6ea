/*
 * Runs one NVR search at a time for an owner and remembers what it found. Start creates the window
 * side on first use; that side calls back through OnRecord, OnProgress, OnDone and OnPacket, and
 * the first three are dropped unless a search is running. New records are stored under the number
 * of their serial before the owner hears of them. The factory functions at the end create and
 * destroy the object and keep it registered in between.
 */
#include "CNVRLocalSearch.h"

#include "CNVRLocalSearchImp.h"
#include "SocketCloser.h"
#include "TLib/DeviceId.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

namespace CameraSearchMan {

CNVRLocalSearch::CNVRLocalSearch(INVRLocalSearchSink* owner) : owner_(owner)
{
    WSADATA data;
    WSAStartup(0x0202, &data);
}

CNVRLocalSearch::~CNVRLocalSearch()
{
    Stop();
    found_.clear();
    // The window side goes before WSACleanup because closing its sockets still makes Winsock
    // calls.
    imp_.reset();
    WSACleanup();
}

bool CNVRLocalSearch::Start(uint32_t mode)
{
    Stop();
    found_.clear();
    if (!imp_) {
        // The constructor of the window side throws when there is no window, local address or
        // usable socket; imp_ then stays null, and the next Start tries again.
        try {
            imp_ = std::make_unique<CNVRLocalSearchImp>(this);
        } catch (const std::exception&) {
            return false;
        }
    }
    imp_->Start(mode);
    running_ = true;
    return true;
}

void CNVRLocalSearch::Stop()
{
    if (imp_)
        imp_->Stop();
    running_ = false;
    progress_ = 0;
}

void CNVRLocalSearch::Release()
{
    Stop();
    // Frees the window and sockets but leaves found_ alone, so GetRecord still answers until the
    // next Start.
    imp_.reset();
}

const NVRRecord* CNVRLocalSearch::GetRecord(uint32_t id)
{
    const auto found = found_.find(id);
    if (found == found_.end())
        return nullptr;
    // All calls share this one buffer: the next successful GetRecord overwrites what an earlier
    // pointer shows.
    if (!recordBuffer_)
        recordBuffer_ = std::make_unique<NVRRecord>();
    *recordBuffer_ = found->second;
    return recordBuffer_.get();
}

int32_t CNVRLocalSearch::Send(const uint8_t* data, int32_t length, uint32_t ip, int32_t port, uint32_t flags)
{
    return imp_ ? imp_->Send(data, length, ip, port, flags) : -1;
}

void CNVRLocalSearch::OnRecord(const NVRRecord* record)
{
    if (!running_)
        return;
    // The serial as a text of at most 20 characters: it need not end with a zero byte.
    const auto* serial = reinterpret_cast<const char*>(record->Serial);
    const std::string text(serial, std::find(serial, serial + sizeof record->Serial, '\0'));
    const uint32_t id = DeviceIdToNumber(text.c_str());
    // Requests are repeated during a search, so the same NVR can answer several times; only its
    // first answer counts. A serial that converts to 0 has no usable key.
    if (id == 0 || found_.count(id) != 0)
        return;
    // Stored before the callback, so the owner can call GetRecord(id) from within OnNVRFound.
    found_[id] = *record;
    owner_->OnNVRFound(id);
}

void CNVRLocalSearch::OnProgress(uint32_t percent)
{
    if (!running_)
        return;
    progress_ = std::min<uint32_t>(percent, 100);
    owner_->OnSearchProgress(percent);
}

void CNVRLocalSearch::OnDone()
{
    if (!running_)
        return;
    // Stopping first lets the owner call Start from OnSearchDone; it also means that GetProgress
    // is already back to 0 there.
    Stop();
    owner_->OnSearchDone();
}

void CNVRLocalSearch::OnPacket(const uint8_t* data, int32_t length, uint32_t ip, uint16_t port, int32_t kind)
{
    owner_->OnSearchPacket(data, length, ip, port, kind);
}

}  // namespace CameraSearchMan

CameraSearchMan::INVRLocalSearch* CreateNVRLocalSearch(CameraSearchMan::INVRLocalSearchSink* owner)
{
    auto* search = new (std::nothrow) CameraSearchMan::CNVRLocalSearch(owner);
    if (search != nullptr)
        CameraSearchMan::RegisterLocalSearch(search);
    return search;
}

bool DestroyNVRLocalSearch(CameraSearchMan::INVRLocalSearch* search)
{
    auto* own = dynamic_cast<CameraSearchMan::CNVRLocalSearch*>(search);
    if (own == nullptr)
        return false;
    delete own;
    CameraSearchMan::UnregisterLocalSearch(own);
    return true;
}
