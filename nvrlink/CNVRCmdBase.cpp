/*
 * Forwards sending, receiving and the sink to a proxy that this endpoint owns and that refers back
 * to it.
 */
#include "CNVRCmdBase.h"

#include "CNVRCmdBaseProxy.h"

// The concrete endpoint is not built yet, so the proxy's constructor must not call its virtual
// methods.
CNVRCmdBase::CNVRCmdBase() : proxy_(std::make_unique<CNVRCmdBaseProxy>(*this)) {}

// Defined here because unique_ptr needs the complete proxy type to delete it.
CNVRCmdBase::~CNVRCmdBase() = default;

uint16_t CNVRCmdBase::SendCmd(uint32_t commandID, const void* request, NVRSendMode mode) {
    return proxy_->SendCmd(static_cast<uint16_t>(commandID), request, mode);
}

bool CNVRCmdBase::ReceiveData(const uint8_t* bytes, uint32_t length) { return proxy_->ReceiveData(bytes, length); }

CNVRCmdBaseSink* CNVRCmdBase::SetSink(CNVRCmdBaseSink* sink) { return proxy_->SetSink(sink); }

std::vector<std::pair<uint16_t, uint16_t>> CNVRCmdBase::GetPendingRequests() const { return proxy_->Pending(); }
