#pragma once

#include "SimSettingsCommands.h"

namespace nvrsim {

// Video analysis: the temporary media account (139), the switch (141), the list (143),
// one camera's settings (145, 147) and the analysis server address (149, 150).
std::vector<SimReply> SimAnalysisAccount(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimAnalysisSwitch(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimAnalysisList(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimSetAnalysis(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimGetAnalysis(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimSetAnalysisServer(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimGetAnalysisServer(SimNvrState& state, const Packet& payload);

}  // namespace nvrsim
