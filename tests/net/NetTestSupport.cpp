/*
 * Gives network tests a fixture on the process's own loopback address and a sink that records its
 * callbacks. A test drives the event loop with WaitFor or RunPending; the sink's vectors fill
 * meanwhile, and the conditions given to WaitFor look at them.
 */
#include "NetTestSupport.h"

#include "loopback.h"
#include "platform/windows/event_loop.h"

namespace rivozor::test {

void NetTest::SetUp()
{
    bind_address_ = LoopbackAddressValue(0);
    NetworkSetBindAddress(bind_address_);
    NetworkInit();
}

void NetTest::TearDown()
{
    NetworkFini();
    // Undoes SetUp in reverse: the bind address goes back to 0 only after NetworkFini.
    NetworkSetBindAddress(0);
}

bool NetTest::WaitFor(const std::function<bool()>& done, uint32_t timeout_ms)
{
    return platform::ProcessEventsUntil(done, timeout_ms);
}

void NetTest::RunPending()
{
    platform::ProcessEvents(0);
}

int RecordingSink::OnConnect(int result, INetConnection*)
{
    connects.push_back(result);
    return 0;
}

int RecordingSink::OnClose(int reason, INetConnection* connection)
{
    closes.push_back(reason);
    if (on_close)
        on_close(connection);
    return 0;
}

int RecordingSink::OnReceiveMedia(const uint8_t* data, int length, INetConnection* connection)
{
    // Built with the length, so zero bytes in the data are kept. The entry is added before
    // on_message runs, so the hook already finds it in messages.
    messages.push_back({connection, true, std::string(reinterpret_cast<const char*>(data), length)});
    if (on_message)
        on_message(connection);
    return 0;
}

int RecordingSink::OnReceive(const uint8_t* data, int length, INetConnection* connection)
{
    messages.push_back({connection, false, std::string(reinterpret_cast<const char*>(data), length)});
    if (on_message)
        on_message(connection);
    return 0;
}

int RecordingSink::OnAccept(INetConnection* connection)
{
    accepted.push_back(connection);
    // Makes this recorder the sink of the accepted connection too, so its messages land in the
    // same vector.
    connection->SetSink(this);
    return 0;
}

std::string Bytes(size_t length)
{
    std::string bytes(length, '\0');
    // Gives 3, 10, 17 and so on, wrapping from 255 at index 36 to 6 at index 37. As 7 is odd, the
    // values repeat only after 256 bytes, which makes shifted or lost data show.
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return bytes;
}

}  // namespace rivozor::test
