#include "IMessageBoxHost.h"

namespace vudo {

namespace {

IMessageBoxHost* g_host = nullptr;

} // namespace

void SetMessageBoxHost(IMessageBoxHost* host) { g_host = host; }
IMessageBoxHost* GetMessageBoxHost() { return g_host; }

} // namespace vudo
