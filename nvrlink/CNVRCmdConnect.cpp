/*
 * Races a TCP and a UDP connection to the same address and keeps one of them. Connect fills
 * helper_ with the attempts that started; OnConnect, OnClose and OnTimer update that set and ask
 * DecideIfBestConnected for a winner. A decided race ends in Complete, which clears the losers,
 * sets chosen_ and reports to the owner. After that, Send and OnReceive work with chosen_ alone.
 */
#include "CNVRCmdConnect.h"

#include "INVRCmdCommandSink.h"
#include "INVRCmdConnectSink.h"
#include "platform/time/clock.h"

using TServerCmd::CServerConnHelper;

CNVRCmdConnect::CNVRCmdConnect(INVRCmdConnectSink* owner)
    : owner_(owner), helper_(std::make_unique<CServerConnHelper>()), timer_(CreateNetTimer(this))
{
    // The timer is needed only for the grace period, which OnConnect starts.
    if (timer_ != nullptr)
        timer_->Stop();
}

CNVRCmdConnect::~CNVRCmdConnect()
{
    Reset();
    if (timer_ != nullptr)
        NetworkDestroyTimer(timer_);
}

uint32_t CNVRCmdConnect::GraceDeadline(uint32_t elapsed)
{
    return TLib::RaceGraceDeadline(elapsed);
}

bool CNVRCmdConnect::Connect(uint32_t ipv4, uint16_t port)
{
    // Drops an earlier race and the kept connection, so that the new race starts from an empty
    // helper_.
    Reset();
    const struct {
        INetConnection* connection;
        int mode;
        int kind;
    } attempts[] = {
        {CreateTcpMediaCon(this), NET_MODE_TCP, CServerConnHelper::kTcp},
        {CreateUdpMediaCon(this, nullptr), NET_MODE_UDP, CServerConnHelper::kUdp},
    };
    for (const auto& attempt : attempts) {
        if (attempt.connection == nullptr)
            continue;
        // An attempt that fails at once is destroyed here, because Reset only reaches connections
        // held by helper_ or chosen_.
        if (attempt.connection->Connect(ipv4, port, attempt.mode, 0) == 0)
            helper_->Add(attempt.connection, attempt.kind);
        else
            NetworkDestroyConnection(attempt.connection);
    }
    if (helper_->Empty())
        return false;
    helper_->startTick = GetTickCount();
    helper_->deadline = 0;
    return true;
}

int CNVRCmdConnect::Send(const uint8_t* bytes, uint32_t length)
{
    if (chosen_ == nullptr)
        return -1;
    return chosen_->Send(bytes, static_cast<int>(length));
}

bool CNVRCmdConnect::DecideIfBestConnected()
{
    INetConnection* best = helper_->GetBest();
    if (best == nullptr)
        return false;
    const int kind = helper_->KindOf(best);
    // Taken out first: Complete calls Reset, which destroys whatever helper_ still holds.
    helper_->Remove(best);
    Complete(best, kind);
    return true;
}

int CNVRCmdConnect::OnConnect(int result, INetConnection* connection)
{
    if (!helper_->Contains(connection))
        return 0;
    const bool failed = result != 0;
    helper_->OnConnectResult(connection, failed);
    if (DecideIfBestConnected())
        return 0;
    // With the last candidate gone the race is lost at once, without waiting for the timer.
    if (helper_->Empty()) {
        Complete(nullptr, 0);
        return 0;
    }
    if (failed)
        return 0;
    // A less preferred kind connected while a preferred one is still pending.
    const uint32_t elapsed = GetTickCount() - helper_->startTick;
    // Both values count from startTick, so the timer gets their difference: with elapsed 3000 and
    // a deadline of 6000 it runs for 3000 ms.
    const uint32_t deadline = GraceDeadline(elapsed);
    if (helper_->deadline == 0 || deadline < helper_->deadline) {
        helper_->deadline = deadline;
        if (timer_ != nullptr)
            timer_->Start(deadline - elapsed, 0);
    }
    return 0;
}

int CNVRCmdConnect::OnTimer(uintptr_t, INetTimer* timer)
{
    if (timer != timer_)
        return 0;
    // The grace period is over: without the pending candidates, a connected one of the less
    // preferred kind can win.
    helper_->DropUnconnected();
    if (!DecideIfBestConnected())
        Complete(nullptr, 0);
    return 0;
}

int CNVRCmdConnect::OnClose(int reason, INetConnection* connection)
{
    if (connection == chosen_) {
        // The owner may destroy this connector in the call, as CNVRCmdIntra does, so no member is
        // touched after it.
        owner_->OnConnectClosed(reason, this);
        return 0;
    }
    if (!helper_->Contains(connection))
        return 0;
    helper_->OnClosed(connection);
    if (DecideIfBestConnected())
        return 0;
    if (helper_->Empty())
        Complete(nullptr, 0);
    return 0;
}

int CNVRCmdConnect::OnReceiveMedia(const uint8_t*, int, INetConnection*)
{
    return 0;
}

int CNVRCmdConnect::OnReserved(void*)
{
    return 0;
}

int CNVRCmdConnect::OnReceive(const uint8_t* data, int length, INetConnection* connection)
{
    if (connection == chosen_ && commandSink_ != nullptr && length >= 0)
        commandSink_->OnCommandData(data, static_cast<uint32_t>(length), this);
    return 0;
}

void CNVRCmdConnect::Reset()
{
    if (timer_ != nullptr)
        timer_->Stop();
    helper_->DestroyAll();
    helper_->deadline = 0;
    if (chosen_ != nullptr) {
        chosen_->Close(0);
        NetworkDestroyConnection(chosen_);
        chosen_ = nullptr;
        chosenKind_ = 0;
    }
}

void CNVRCmdConnect::Complete(INetConnection* connection, int kind)
{
    // Reset clears chosen_ too, so the winner is stored only after it.
    Reset();
    chosen_ = connection;
    chosenKind_ = kind;
    owner_->OnConnectResult(connection != nullptr ? 0 : 1, this);
}
