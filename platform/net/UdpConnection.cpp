/*
 * Runs one side of a UDP connection through idle, connecting, connected and closed. The connecting
 * side repeats a hello carrying a random token until an answer echoes it, the timeout passes or
 * the socket reports an error; an accepted connection skips that and only answers. Incoming
 * datagrams arrive from the shared socket through the route set here, so the route is taken down
 * before the socket is let go. A closed connection stays closed, since Connect needs the idle
 * state.
 */
#include "UdpConnection.h"

#include "platform/net/destination_guard.h"
#include "SocketAddress.h"
#include "UdpSocket.h"

#include <cerrno>
#include <cstring>
#include <random>

namespace platform::net {

namespace {

uint32_t NewToken()
{
    thread_local std::mt19937 generator{std::random_device{}()};
    uint32_t token;
    do {
        token = generator();
    } while (token == 0);
    return token;
}

// Most significant byte first, whatever the host's order: 0x01020304 goes out as 01 02 03 04.
void PutToken(uint8_t* out, uint32_t token)
{
    out[0] = static_cast<uint8_t>(token >> 24);
    out[1] = static_cast<uint8_t>(token >> 16);
    out[2] = static_cast<uint8_t>(token >> 8);
    out[3] = static_cast<uint8_t>(token);
}

uint32_t GetToken(const uint8_t* in)
{
    return (uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) | uint32_t{in[3]};
}

}  // namespace

UdpConnection::UdpConnection(NetContext& context, INetConnectionSink* sink, std::shared_ptr<UdpSocket> tied_socket)
    : context_(context), sink_(sink), tied_socket_(std::move(tied_socket))
{
}

UdpConnection::UdpConnection(NetContext& context, std::shared_ptr<UdpSocket> socket, const sockaddr_in& peer)
    : context_(context),
      sink_(nullptr),
      state_(State::kConnected),
      accepted_(true),
      socket_(std::move(socket)),
      peer_(peer),
      has_peer_(true)
{
    // From here on the peer's datagrams come to this object, so a repeated hello no longer reaches
    // the acceptor.
    socket_->Route(peer_, this);
}

UdpConnection::~UdpConnection()
{
    Shutdown();
}

void UdpConnection::Shutdown()
{
    sink_ = nullptr;
    Close(0);
}

int UdpConnection::Connect(uint32_t ipv4, uint16_t port, int mode, int)
{
    if (mode != NET_MODE_UDP || state_ != State::kIdle)
        return -1;
    if (!platform::CheckDestination(ipv4))
        return -2;
    peer_ = MakeSocketAddress(ipv4, port);
    has_peer_ = true;
    // An acceptor's socket is not connected to the peer, so a refusal is not reported on it and a
    // silent peer ends in the timeout.
    socket_ = tied_socket_ ? tied_socket_ : UdpSocket::Connected(peer_);
    if (!socket_)
        return -3;
    // The route must exist before the first hello leaves, or the answer would find no connection.
    socket_->Route(peer_, this);
    state_ = State::kConnecting;
    token_ = NewToken();
    hellos_sent_ = 0;
    // The timer may fire after this object is gone, so the weak pointer is tested before any
    // member is touched.
    timeout_timer_ = platform::ScheduleTimerAfter(kNetUdpConnectTimeout, [this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired())
            return;
        NetContext::Dispatch dispatch;
        timeout_timer_ = 0;
        FailConnect(NET_CONNECT_TIMEOUT);
    });
    // The first hello goes from the event loop, so that no answer can overtake Connect's return.
    context_.Post(alive_, [this] {
        // The connection may have been closed between Connect and this call; its socket is then
        // already gone.
        if (state_ == State::kConnecting && hellos_sent_ == 0)
            SendHello();
    });
    return 0;
}

void UdpConnection::SendHello()
{
    uint8_t token[4];
    PutToken(token, token_);
    ++hellos_sent_;
    socket_->SendTo(peer_, kUdpHello, token, sizeof token);
    // Once the last hello is out, only the timeout timer is left to end the attempt.
    if (hellos_sent_ < kNetUdpHelloCount)
        ScheduleHello();
}

void UdpConnection::ScheduleHello()
{
    hello_timer_ = platform::ScheduleTimerAfter(kNetUdpHelloInterval, [this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired())
            return;
        NetContext::Dispatch dispatch;
        hello_timer_ = 0;
        if (state_ == State::kConnecting)
            SendHello();
    });
}

void UdpConnection::CancelTimers()
{
    if (hello_timer_ != 0)
        platform::CancelTimer(hello_timer_);
    if (timeout_timer_ != 0)
        platform::CancelTimer(timeout_timer_);
    hello_timer_ = timeout_timer_ = 0;
}

// Can be called repeatedly: cancelled timers are zero and a released socket is skipped. The route
// holds a raw pointer to this object, so it must go before the socket reference does.
void UdpConnection::Detach()
{
    CancelTimers();
    if (socket_)
        socket_->Unroute(peer_, this);
    socket_.reset();
}

int UdpConnection::Close(int)
{
    // A local close is silent here; the peer hears bye.
    if (state_ == State::kConnected)
        socket_->SendTo(peer_, kUdpBye, nullptr, 0);
    state_ = State::kClosed;
    Detach();
    tied_socket_.reset();
    return 0;
}

void UdpConnection::FailConnect(int result)
{
    if (state_ != State::kConnecting)
        return;
    // State and socket are settled before the sink is called, and no member is used afterwards, so
    // the sink may call Close from the callback.
    state_ = State::kClosed;
    Detach();
    if (sink_)
        sink_->OnConnect(result, this);
}

void UdpConnection::Lose(int reason)
{
    if (state_ != State::kConnected)
        return;
    state_ = State::kClosed;
    Detach();
    if (sink_)
        sink_->OnClose(reason, this);
}

void UdpConnection::OnSocketError(int error)
{
    // The same error is a connect result before the answer and a lost connection after it. Lose
    // ignores an error that comes once the connection is closed.
    if (state_ == State::kConnecting)
        FailConnect(error == ECONNREFUSED ? NET_CONNECT_REFUSED : NET_CONNECT_ERROR);
    else
        Lose(NET_CLOSE_ERROR);
}

void UdpConnection::OnDatagram(uint8_t kind, const uint8_t* data, int length)
{
    switch (kind) {
    case kUdpHello:
        // The accepting side answers every hello: an answer may have been lost.
        if (accepted_ && state_ == State::kConnected && length == 4)
            socket_->SendTo(peer_, kUdpAnswer, data, length);
        return;
    case kUdpAnswer:
        // The token ties the answer to this attempt. A second answer to a repeated hello finds the
        // state already connected and is dropped here.
        if (state_ != State::kConnecting || length != 4 || GetToken(data) != token_)
            return;
        state_ = State::kConnected;
        CancelTimers();
        if (sink_)
            sink_->OnConnect(NET_CONNECT_OK, this);
        return;
    case kUdpData:
    case kUdpMedia:
        if (state_ != State::kConnected)
            return;
        // Counted before the sink runs and even when there is none, so the count does not depend
        // on what the sink does.
        if (kind == kUdpData) {
            ++delivered_;
            context_.CountMoved();
        }
        if (!sink_)
            return;
        if (kind == kUdpData)
            sink_->OnReceive(data, length, this);
        else
            sink_->OnReceiveMedia(data, length, this);
        return;
    case kUdpBye:
        // A bye carries no bytes; one with a payload is ignored and the connection stays up.
        if (length == 0)
            Lose(NET_CLOSE_PEER);
        return;
    default:
        return;
    }
}

int UdpConnection::SetSink(INetConnectionSink* sink)
{
    sink_ = sink;
    return 0;
}

int UdpConnection::SendMedia(const uint8_t* data, int length)
{
    return SendData(kUdpMedia, data, length);
}

int UdpConnection::Send(const uint8_t* data, int length)
{
    return SendData(kUdpData, data, length);
}

int UdpConnection::SendData(uint8_t kind, const uint8_t* data, int length)
{
    // The state is tested first because the socket pointer is null before Connect and after
    // Detach; while connected it is set.
    if (state_ != State::kConnected || !socket_->SendTo(peer_, kind, data, length))
        return -1;
    // A stream may outrun its receiver's buffer, and a media datagram lost so is no fault:
    // only the others are counted on their way.
    if (kind == kUdpData) {
        ++sent_;
        context_.CountMoved();
    }
    return 0;
}

int UdpConnection::SetOption(uint32_t code, const void* value)
{
    return options_.Set(code, value);
}

int UdpConnection::GetOption(uint32_t code, void* out)
{
    // The peer stays readable after a close, since Detach leaves it in place.
    return options_.Get(code, out, has_peer_ ? &peer_ : nullptr);
}

int UdpConnection::GetType()
{
    return accepted_ ? NET_TYPE_UDP_ACCEPTED : NET_TYPE_UDP;
}

NetEnd UdpConnection::End() const
{
    NetEnd end;
    // Only a live connection has an end to report; otherwise the result is a default NetEnd.
    if (state_ != State::kConnected || !socket_ || !socket_->LocalAddress(end.local))
        return {};
    end.kind = NetEnd::Kind::kUdpConnection;
    end.peer = peer_;
    end.sent = sent_;
    end.delivered = delivered_;
    return end;
}

}  // namespace platform::net
