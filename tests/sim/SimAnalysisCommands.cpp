/*
 * Answers the video analysis requests from the settings kept per camera in state.settings.analysis
 * and from the camera table. A layout type selects which range of words a settings block carries,
 * and Words, ReadBlock and WriteBlock share that range so that reading and writing agree on the
 * layout. Setting a camera's analysis stores a block, which the list and the single lookup then
 * encode in the layout type of their reply.
 */
#include "SimAnalysisCommands.h"

#include <optional>

#include "SimBytes.h"

namespace nvrsim {

namespace {

// The words a layout type carries: 1..37 (type 0), 0..180 (type 1), 0..188 (types 2, 3).
std::optional<std::pair<uint32_t, uint32_t>> Words(uint8_t type) {
    if (type == 0) return std::make_pair(1u, 37u);
    if (type == 1) return std::make_pair(0u, 180u);
    if (type == 2 || type == 3) return std::make_pair(0u, 188u);
    return std::nullopt;
}

// Position 33 is sent as two single bytes instead of a word. Type 0 therefore takes 36 words and 2
// bytes, 146 bytes in all, and type 1 takes 180 words and 2 bytes, 722 in all.
void WriteBlock(SimWriter& w, const SimAnalysis& a, std::pair<uint32_t, uint32_t> words) {
    for (uint32_t i = words.first; i <= words.second; ++i) {
        if (i == 33)
            w.Byte(a.lineMask).Byte(a.direction);
        else
            w.Dword(a.words[i]);
    }
}

// Mirrors WriteBlock and must change together with it. Words outside the range keep the values a
// new SimAnalysis starts with.
SimAnalysis ReadBlock(SimReader& r, std::pair<uint32_t, uint32_t> words) {
    SimAnalysis a;
    a.words[0] = 1;  // type 0 carries no kind: people counting
    for (uint32_t i = words.first; i <= words.second; ++i) {
        if (i == 33) {
            a.lineMask = r.Byte();
            a.direction = r.Byte();
        } else {
            a.words[i] = r.Dword();
        }
    }
    return a;
}

}  // namespace

std::vector<SimReply> SimAnalysisAccount(SimNvrState& state, const Packet& payload) {
    const uint32_t id = SimReader(payload).Dword();
    // All 72 bytes travel whatever the result.
    if (!state.cameras.count(id)) return {{140, {SimWriter().Dword(kSimNotFound).Fixed("", 68).Data()}}};
    SimWriter w;
    // Result and id take 8 bytes and the two padded texts 64, which makes the same 72 as the
    // refusal above.
    w.Dword(0).Dword(id).Fixed(state.settings.tmpUser, 32).Fixed(state.settings.tmpPassword, 32);
    return {{140, {w.Data()}}};
}

std::vector<SimReply> SimAnalysisSwitch(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const auto camera = state.cameras.find(r.Dword());
    const uint8_t enable = r.Byte();
    if (camera == state.cameras.end()) return {{142, {ResultOnly(kSimNotFound)}}};
    camera->second.analysis = enable;
    return {{142, {ResultOnly(0)}}};
}

std::vector<SimReply> SimAnalysisList(SimNvrState& state, const Packet& payload) {
    const uint8_t type = SimReader(payload).Byte();
    const auto words = Words(type);
    // An unknown type is answered with a zero result and the type alone, with no record count
    // after it.
    if (!words) return {{144, {SimWriter().Dword(0).Byte(type).Data()}}};
    std::vector<Packet> records;
    for (const auto& [id, a] : state.settings.analysis) {
        SimWriter w;
        w.Dword(id);
        WriteBlock(w, a, *words);
        records.push_back(w.Data());
    }
    return {{144, PackRecords([type](uint32_t n) { return SimWriter().Dword(0).Byte(type).Dword(n).Data(); }, records)}};
}

std::vector<SimReply> SimSetAnalysis(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const auto words = Words(r.Byte());
    if (!words) return {{146, {ResultOnly(kSimBadRequest)}}};
    const uint32_t id = r.Dword();
    // Read before the camera is looked up, so a short block throws even when the camera is
    // unknown.
    const SimAnalysis analysis = ReadBlock(r, *words);
    if (!state.cameras.count(id)) return {{146, {ResultOnly(kSimNotFound)}}};
    // Replaces the camera's whole entry: words that this layout type does not carry are not kept
    // from an earlier setting.
    state.settings.analysis[id] = analysis;
    return {{146, {ResultOnly(0)}}};
}

std::vector<SimReply> SimGetAnalysis(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const uint8_t asked = r.Byte();
    const uint32_t id = r.Dword();
    // When analysisType is set it overrides the type asked for, and the reply is both labelled and
    // laid out with it.
    const uint8_t type = state.settings.analysisType.value_or(asked);
    const auto words = Words(type);
    // No result code in this reply: what the NVR cannot answer it names by a type past 3.
    if (!words || !state.cameras.count(id)) return {{148, {SimWriter().Byte(0xFF).Data()}}};
    SimWriter w;
    w.Byte(type).Dword(id);
    const auto stored = state.settings.analysis.find(id);
    // A camera with nothing stored is answered with default settings, not with an error.
    WriteBlock(w, stored == state.settings.analysis.end() ? SimAnalysis{} : stored->second, *words);
    return {{148, {w.Data()}}};
}

std::vector<SimReply> SimSetAnalysisServer(SimNvrState& state, const Packet& payload) {
    state.settings.analysisServer = SimReader(payload).Dword();
    return {};  // this command has no reply
}

std::vector<SimReply> SimGetAnalysisServer(SimNvrState& state, const Packet&) {
    return {{151, {SimWriter().Dword(state.settings.analysisServer).Data()}}};
}

}  // namespace nvrsim
