#pragma once

// The wide-text copy of a connection endpoint, as the managers hand it to the application.

#include "Server/ServerRecords.h"

namespace ServerMan {

// Fills out from endpoint and returns &out; null gives null and leaves out alone.
const EndpointRecordW* CopyEndpointRecord(const EndpointRecordA* endpoint, EndpointRecordW& out);

} // namespace ServerMan
