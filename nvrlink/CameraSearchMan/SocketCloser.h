#pragma once

#include "platform/net/winsock.h"

namespace CameraSearchMan {

// The process-wide socket closer: while any search object lives, a thread of its own closes
// the search's sockets, so that a close never blocks the UI thread; with none, closes happen at
// once on the caller's thread. Lock order: the registry lock before the queue lock.

void QueueSocketClose(SOCKET s);
// Called by CreateNVRLocalSearch and DestroyNVRLocalSearch; the first registration starts the
// thread, the last unregistration stops it and closes what is still queued.
void RegisterLocalSearch(const void* search);
void UnregisterLocalSearch(const void* search);

// Whether the closer thread runs (for tests).
bool SocketCloserRunning();

}  // namespace CameraSearchMan
