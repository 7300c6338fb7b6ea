#pragma once

// Keeps the network library started on a thread while any server-connection object of that
// thread exists: a count per thread, the library started at the first reference and stopped at
// the last. Every object calls NetworkRelease on the thread that called NetworkAddRef.

namespace ServerConn {

void NetworkAddRef();
// Does nothing on a thread that holds no reference.
void NetworkRelease();

}  // namespace ServerConn
