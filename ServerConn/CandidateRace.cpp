/*
 * Turns connect, close and timer events into one verdict. Each handler updates the candidate set,
 * then Settle takes out a winner, reports failure or keeps waiting. The start tick and the armed
 * deadline live in the set.
 */
#include "CandidateRace.h"

namespace ServerConn {

namespace {

RaceStep Settle(CServerConnHelper& set)
{
    RaceStep step;
    if (INetConnection* best = set.GetBest()) {
        // The kind is asked for while the connection is still in the set.
        step.winnerKind = set.GetKind(best);
        set.Remove(best);
        step.outcome = RaceStep::kWon;
        step.winner = best;
    } else if (set.Count() == 0) {
        step.outcome = RaceStep::kFailed;
    }
    return step;
}

}  // namespace

RaceStep RaceOnConnect(CServerConnHelper& set, INetConnection* connection, int result, uint32_t now, uint32_t floor)
{
    if (!set.Contains(connection))
        return RaceStep{};
    set.OnConnectResult(connection, result);
    RaceStep step = Settle(set);
    if (step.outcome != RaceStep::kWait || result != 0)
        return step;
    // Unsigned subtraction survives a tick wrap: start 0xFFFFFFF0 and now 0x10 give 32.
    const uint32_t elapsed = now - set.m_startTick;
    uint32_t deadline = RaceGraceDeadline(elapsed);
    if (deadline < floor)
        deadline = floor;
    // The deadline only moves earlier: with 500 armed, 300 computed at 200 ms restarts the timer
    // with 100.
    if (set.m_deadline == 0 || deadline < set.m_deadline) {
        set.m_deadline = deadline;
        step.timerMs = deadline - elapsed;
    }
    return step;
}

RaceStep RaceOnClose(CServerConnHelper& set, INetConnection* connection, int reason)
{
    if (!set.Contains(connection))
        return RaceStep{};
    set.OnClosed(connection, reason);
    return Settle(set);
}

RaceStep RaceOnTimer(CServerConnHelper& set)
{
    set.DropUnconnected();
    RaceStep step = Settle(set);
    if (step.outcome == RaceStep::kWait) {
        set.DestroyAll();
        step.outcome = RaceStep::kFailed;
    }
    return step;
}

}  // namespace ServerConn
