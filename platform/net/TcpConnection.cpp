/*
 * Carries length-prefixed messages over one non-blocking socket, driven by a read and a write
 * notifier. Sends append to out_, and Flush passes on what the system takes and leaves the rest to
 * the write notifier. Received bytes go through reader_, which yields whole messages for the sink.
 * The state only moves forward, from idle through connecting and connected to closed, so an object
 * connects once. A sink may close the connection inside a callback, which is why the read loop
 * tests the state again after each delivery.
 */
#include "TcpConnection.h"

#include "platform/net/destination_guard.h"
#include "KeepAlive.h"
#include "SocketAddress.h"
#include "platform/time/clock.h"

#include <QObject>
#include <QSocketNotifier>

#include <utility>

#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform::net {

namespace {

// This buffer lives on the stack of OnReadable. Sixteen reads of 64 KiB let one event take at most
// 1 MiB.
constexpr size_t kReadChunk = 64 * 1024;
// Reads per readiness event, so that one busy peer cannot starve the others.
constexpr int kReadsPerEvent = 16;

int ConnectResultOf(int error)
{
    switch (error) {
    case 0:
        return NET_CONNECT_OK;
    case ECONNREFUSED:
        return NET_CONNECT_REFUSED;
    case ETIMEDOUT:
        return NET_CONNECT_TIMEOUT;
    default:
        return NET_CONNECT_ERROR;
    }
}

}  // namespace

TcpConnection::TcpConnection(NetContext& context, INetConnectionSink* sink)
    : context_(context), sink_(sink)
{
}

// The socket is connected already, so there is no OnConnect. With sink_ null, Watch leaves reading
// off until SetSink.
TcpConnection::TcpConnection(NetContext& context, int fd, const sockaddr_in& peer)
    : context_(context),
      sink_(nullptr),
      state_(State::kConnected),
      accepted_(true),
      fd_(fd),
      peer_(peer),
      has_peer_(true)
{
    ApplyKeepAlive(fd_);
    Watch();
}

TcpConnection::~TcpConnection()
{
    CloseSocket();
}

void TcpConnection::Shutdown()
{
    state_ = State::kClosed;
    sink_ = nullptr;
    CloseSocket();
}

void TcpConnection::CloseSocket()
{
    // Messages kept to be sent together go before the socket closes, as if sent at once.
    if (std::exchange(send_kept_, false) && fd_ >= 0 && write_notifier_)
        Flush();
    // Notifiers go before the descriptor, whose number the system may give to another socket at
    // once. Every handle is reset here, so a second call finds nothing to release.
    read_notifier_.reset();
    write_notifier_.reset();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    out_.clear();
    out_sent_ = 0;
    if (stall_timer_ != 0)
        platform::CancelTimer(stall_timer_);
    stall_timer_ = 0;
}

int TcpConnection::Connect(uint32_t ipv4, uint16_t port, int mode, int)
{
    // The state leaves idle only after the socket is made, so a call that fails with -1, -2 or -3
    // does not use up the object's one attempt.
    if (mode != NET_MODE_TCP || state_ != State::kIdle)
        return -1;
    if (!platform::CheckDestination(ipv4))
        return -2;
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return -3;
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ApplyKeepAlive(fd_);
    peer_ = MakeSocketAddress(ipv4, port);
    has_peer_ = true;
    state_ = State::kConnecting;
    // Even an immediate success is posted, so OnConnect never comes from inside Connect.
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&peer_), sizeof peer_) == 0) {
        Later([this] { FinishConnect(); });
        return 0;
    }
    if (errno != EINPROGRESS) {
        const int result = ConnectResultOf(errno);
        CloseSocket();
        Later([this, result] {
            // The state stays connecting until this runs, so a Close made in between silences the
            // result.
            if (state_ != State::kConnecting)
                return;
            state_ = State::kClosed;
            if (sink_)
                sink_->OnConnect(result, this);
        });
        return 0;
    }
    // The system shows the end of a pending connect, good or bad, as writability; FinishConnect
    // then reads SO_ERROR to learn which it was.
    write_notifier_.reset(new QSocketNotifier(fd_, QSocketNotifier::Write));
    QObject::connect(write_notifier_.get(), &QSocketNotifier::activated, write_notifier_.get(), [this] {
        NetContext::Dispatch dispatch;
        OnWritable();
    });
    return 0;
}

void TcpConnection::FinishConnect()
{
    if (state_ != State::kConnecting)
        return;
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        error = errno;
    if (error != 0) {
        // Closed before the sink is told, so the sink finds a finished connection that it may
        // destroy.
        CloseSocket();
        state_ = State::kClosed;
        if (sink_)
            sink_->OnConnect(ConnectResultOf(error), this);
        return;
    }
    state_ = State::kConnected;
    // Watch() makes the write notifier when a connect finished at once and none exists yet.
    Watch();
    if (sink_)
        sink_->OnConnect(NET_CONNECT_OK, this);
}

void TcpConnection::Watch()
{
    read_notifier_.reset(new QSocketNotifier(fd_, QSocketNotifier::Read));
    // A connection that connected out reads at once, even without a sink; Deliver then drops its
    // messages.
    read_notifier_->setEnabled(accepted_ ? sink_ != nullptr : true);
    QObject::connect(read_notifier_.get(), &QSocketNotifier::activated, read_notifier_.get(), [this] {
        NetContext::Dispatch dispatch;
        OnReadable();
    });
    if (!write_notifier_) {
        write_notifier_.reset(new QSocketNotifier(fd_, QSocketNotifier::Write));
        QObject::connect(write_notifier_.get(), &QSocketNotifier::activated, write_notifier_.get(), [this] {
            NetContext::Dispatch dispatch;
            OnWritable();
        });
    }
    // Enabled only while out_ holds bytes the system refused; otherwise an idle socket would wake
    // the loop on every turn.
    write_notifier_->setEnabled(false);
}

int TcpConnection::Close(int)
{
    // A local close is silent: no OnClose follows.
    state_ = State::kClosed;
    CloseSocket();
    return 0;
}

int TcpConnection::SetSink(INetConnectionSink* sink)
{
    sink_ = sink;
    // An accepted connection reads only once somebody listens, so no message is lost.
    if (state_ == State::kConnected && read_notifier_)
        read_notifier_->setEnabled(true);
    return 0;
}

int TcpConnection::SendMedia(const uint8_t* data, int length)
{
    return Queue(true, data, length);
}

int TcpConnection::Send(const uint8_t* data, int length)
{
    return Queue(false, data, length);
}

int TcpConnection::Queue(bool media, const uint8_t* data, int length)
{
    // The cap also keeps the length clear of bit 31, which marks media.
    if (state_ != State::kConnected || length < 0 || static_cast<uint32_t>(length) > kNetMaxMessage ||
        (length > 0 && !data))
        return -1;
    // A media message of 5 bytes gives 0x80000005, sent as 80 00 00 05; a plain one gives 00 00 00
    // 05.
    const uint32_t word = static_cast<uint32_t>(length) | (media ? 0x80000000u : 0u);
    const uint8_t header[4] = {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                               static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
    // Goes behind bytes still unsent, so messages keep their order. out_sent_ is an index, not a
    // pointer, and survives a reallocation here.
    out_.insert(out_.end(), header, header + 4);
    if (length > 0)
        out_.insert(out_.end(), data, data + length);
    ++sent_;
    context_.CountMoved();
    // Sent at once, unless sent together with the messages that follow.
    if (send_kept_)
        return 0;
    // True while messages are being sent together: the context runs SendKept at the end, once for
    // all that was queued here by then.
    if (context_.SendTogether(alive_, [this] { SendKept(); }))
        send_kept_ = true;
    else
        SendKept();
    return 0;
}

void TcpConnection::SendKept()
{
    send_kept_ = false;
    if (state_ != State::kConnected)
        return;
    if (!Flush()) {
        // The loss is told from the event loop, never from inside the caller's Send.
        Later([this] { Lose(NET_CLOSE_ERROR); });
    }
}

// Answers false only on a socket error; bytes left waiting still count as success. If the system
// takes 60000 of 100000 bytes and then would block, out_sent_ stays at 60000 and the next call
// goes on from there.
bool TcpConnection::Flush()
{
    while (out_sent_ < out_.size()) {
        // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which by
        // default ends the process.
        const ssize_t sent = ::send(fd_, out_.data() + out_sent_, out_.size() - out_sent_, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                write_notifier_->setEnabled(true);
                return true;
            }
            return false;
        }
        out_sent_ += static_cast<size_t>(sent);
    }
    out_.clear();
    out_sent_ = 0;
    write_notifier_->setEnabled(false);
    return true;
}

void TcpConnection::OnWritable()
{
    // One notifier serves both the end of a connect and the room for more bytes; the state tells
    // them apart.
    if (state_ == State::kConnecting) {
        FinishConnect();
        return;
    }
    if (state_ == State::kConnected && !Flush())
        Lose(NET_CLOSE_ERROR);
}

void TcpConnection::OnReadable()
{
    uint8_t chunk[kReadChunk];
    for (int reads = 0; reads < kReadsPerEvent && state_ == State::kConnected; ++reads) {
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        if (got == 0) {
            Lose(NET_CLOSE_PEER);
            return;
        }
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                Lose(NET_CLOSE_ERROR);
            return;
        }
        // A short read took all that was there: the notifier tells when more comes, so no
        // read is spent on learning that nothing is left.
        const bool drained = static_cast<size_t>(got) < sizeof chunk;
        size_t offset = 0;
        // One read may hold several messages and end inside another. With 5-byte bodies each
        // message takes 9 bytes, so a read of 20 yields two and leaves 2 header bytes in reader_
        // for the next.
        while (offset < static_cast<size_t>(got) && state_ == State::kConnected) {
            size_t used = 0;
            const auto result = reader_.Take(chunk + offset, static_cast<size_t>(got) - offset, used);
            offset += used;
            if (result == TcpFrameReader::Result::kTooLong) {
                Lose(NET_CLOSE_PROTOCOL);
                return;
            }
            if (result == TcpFrameReader::Result::kMessage) {
                Deliver(reader_.IsMedia(), reader_.Body());
                // Only now may the buffer be reused: the sink was given a pointer into it, valid
                // for the length of the call.
                reader_.Recycle();
            }
        }
        // CloseSocket has cancelled the stall timer of a closed connection, and it must not be
        // armed again.
        if (state_ == State::kConnected)
            WatchStall();
        if (drained)
            return;
    }
}

void TcpConnection::WatchStall()
{
    if (!reader_.Partial()) {
        if (stall_timer_ != 0)
            platform::CancelTimer(stall_timer_);
        stall_timer_ = 0;
        return;
    }
    // Only the time is noted for each read; a timer already set is left alone, and OnStallDue
    // makes up the difference.
    last_byte_ms_ = platform::NowMs();
    if (stall_timer_ == 0)
        ArmStall(last_byte_ms_ + kNetStalledMessageMs);
}

void TcpConnection::ArmStall(uint64_t due_ms)
{
    stall_timer_ = platform::ScheduleTimerAt(due_ms, [this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired())
            return;
        NetContext::Dispatch dispatch;
        // The timer has fired, so its id is cleared before OnStallDue arms a new one or closes the
        // socket, which would cancel it.
        stall_timer_ = 0;
        OnStallDue();
    });
}

void TcpConnection::OnStallDue()
{
    if (state_ != State::kConnected || !reader_.Partial())
        return;
    // If the timer was set at 0 and bytes came at 100000 ms, it fires at 180000, finds 280000 due
    // and waits again until then.
    const uint64_t due = last_byte_ms_ + kNetStalledMessageMs;
    if (platform::NowMs() >= due) {
        Lose(NET_CLOSE_STALLED);
        return;
    }
    // Bytes came since the timer was set: wait from the last of them.
    ArmStall(due);
}

void TcpConnection::Deliver(bool media, const std::vector<uint8_t>& body)
{
    ++delivered_;
    context_.CountMoved();
    if (!sink_)
        return;
    // Gives an empty message a pointer that is not null.
    static const uint8_t empty = 0;
    const uint8_t* data = body.empty() ? &empty : body.data();
    const int length = static_cast<int>(body.size());
    if (media)
        sink_->OnReceiveMedia(data, length, this);
    else
        sink_->OnReceive(data, length, this);
}

void TcpConnection::Lose(int reason)
{
    // Only the first loss is reported, and one posted by SendKept stays silent after a local
    // Close.
    if (state_ != State::kConnected)
        return;
    state_ = State::kClosed;
    CloseSocket();
    // A lost connection reads nothing more: what it began of a message goes now. (A local
    // Close keeps the buffer, which a sink closing inside OnReceive may still be reading.)
    reader_.Release();
    if (sink_)
        sink_->OnClose(reason, this);
}

void TcpConnection::Later(std::function<void()> call)
{
    // alive_ ties the posted call to this object's lifetime.
    context_.Post(alive_, std::move(call));
}

int TcpConnection::SetOption(uint32_t code, const void* value)
{
    return options_.Set(code, value);
}

int TcpConnection::GetOption(uint32_t code, void* out)
{
    // Before Connect has set a peer, null is passed in place of its address.
    return options_.Get(code, out, has_peer_ ? &peer_ : nullptr);
}

NetEnd TcpConnection::End() const
{
    NetEnd end;
    socklen_t size = sizeof end.local;
    if (state_ != State::kConnected || fd_ < 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&end.local), &size) != 0)
        return {};
    end.kind = NetEnd::Kind::kTcpConnection;
    end.peer = peer_;
    // Counts messages queued, some of which may still wait in out_.
    end.sent = sent_;
    end.delivered = delivered_;
    return end;
}

int TcpConnection::GetType()
{
    return accepted_ ? NET_TYPE_TCP_ACCEPTED : NET_TYPE_TCP;
}

}  // namespace platform::net
