#pragma once

// The race over a candidate set, run by its owner from its connection and timer callbacks:
// the lowest kind that connects wins; when a higher kind connects first, the lower ones get a
// grace time that grows with how long the race has run.

#include "CServerConnHelper.h"

#include <cstdint>

namespace ServerConn {

struct RaceStep {
    enum Outcome { kWait, kWon, kFailed };
    Outcome outcome = kWait;
    // The winner, already taken out of the set; the owner destroys the set and keeps it.
    INetConnection* winner = nullptr;
    int winnerKind = 0;
    // Non-zero: (re)start the owner's timer with this period, a new grace deadline was armed.
    uint32_t timerMs = 0;
};

// The grace deadline, in ms after the start, for an attempt that connected `elapsed` ms after it.
using TLib::RaceGraceDeadline;

// An attempt's connect result. `now` is GetTickCount(); the tick may have wrapped since the
// start. `floor`: the owner's least deadline for this attempt (0 for none).
RaceStep RaceOnConnect(CServerConnHelper& set, INetConnection* connection, int result, uint32_t now,
                       uint32_t floor = 0);
// A candidate closed.
RaceStep RaceOnClose(CServerConnHelper& set, INetConnection* connection, int reason);
// The owner's timer fired during the race: the best connected kind wins now, or the race fails.
RaceStep RaceOnTimer(CServerConnHelper& set);

}  // namespace ServerConn
