/*
 * Simulates a firmware upload as a sequence kept in state.settings.firmware: opening starts a
 * transfer, blocks are then taken strictly in order, and the write is accepted once the full image
 * has arrived. Switches in the same structure make it fall silent, ask for a block again, misname
 * a block or hold the write. SimWriteProgress and SimFinishWrite build the write replies, both for
 * SimWriteImage and for sending unasked.
 */
#include "SimFirmwareCommands.h"

#include "SimBase64.h"
#include "SimBytes.h"

#include <algorithm>

namespace nvrsim {

namespace {

constexpr uint32_t kResend = 56;
constexpr uint32_t kWriting = 57;

Packet BlockReply(uint32_t result, uint32_t index) { return SimWriter().Dword(result).Dword(index).Data(); }

Packet WriteReply(uint32_t result, uint16_t progress) { return SimWriter().Dword(result).Word(progress).Data(); }

}  // namespace

std::vector<SimReply> SimOpenUpload(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const std::string password = SimBase64Decode(r.Fixed(60));
    const uint32_t size = r.Dword();
    SimFirmware& f = state.settings.firmware;
    // All three words travel whatever the result.
    if (password != state.adminPassword) return {{125, {SimWriter().Dword(kSimRefused).Dword(0).Dword(0).Data()}}};
    // A new id makes blocks and write requests that still carry the previous transfer's id fail.
    f.transferId += 1;
    f.imageSize = size;
    f.nextBlock = 0;
    f.received.clear();
    // Room for the image at once, so that a block taken never moves those before it; a size
    // beyond 64 MiB (a peer's word, not trusted) grows as blocks come.
    f.received.reserve(std::min<size_t>(size, size_t{64} << 20));
    f.blocks.clear();
    return {{125, {SimWriter().Dword(0).Dword(f.transferId).Dword(f.blockSize).Data()}}};
}

std::vector<SimReply> SimTakeBlock(SimNvrState& state, const Packet& payload) {
    SimReader r(payload);
    const uint32_t transfer = r.Dword();
    const uint32_t index = r.Dword();
    const auto data = r.Take(r.Word());
    SimFirmware& f = state.settings.firmware;
    // Recorded before any check, so refused and repeated blocks appear in the log as well.
    f.blocks.emplace_back(index, static_cast<uint16_t>(data.size()));
    if (transfer == 0 || transfer != f.transferId) return {{127, {BlockReply(kSimNotFound, 0)}}};
    // The reply names the block expected next, so the sender knows where to resume.
    if (index != f.nextBlock) return {{127, {BlockReply(kResend, f.nextBlock)}}};
    // Past the chosen block nothing is answered or stored; a negative value turns this off.
    if (f.silentAfterBlock >= 0 && index > f.silentAfterBlock) return {};
    // Happens once, then disarms itself. Set to 3, it steps back when block 3 arrives: the data is
    // cut to blocks 0 and 1, and block 2 is asked for again.
    if (f.resendAtBlock > 0 && index == f.resendAtBlock) {
        f.resendAtBlock = -1;
        f.nextBlock = index - 1;
        f.received.resize(std::min<size_t>(f.received.size(), static_cast<size_t>(f.nextBlock) * f.blockSize));
        return {{127, {BlockReply(kResend, f.nextBlock)}}};
    }
    // This check keeps the received size at or below imageSize, so the subtraction cannot wrap.
    // With 2000 of 2500 bytes held, 500 more fit and 501 are refused.
    if (data.size() > f.imageSize - f.received.size()) return {{127, {BlockReply(kSimBadRequest, index)}}};
    f.received.insert(f.received.end(), data.begin(), data.end());
    ++f.nextBlock;
    // With indexPastEnd set the block is still stored, but the reply names an index far beyond it.
    const uint32_t named = f.indexPastEnd ? f.nextBlock + 1000 : index;
    return {{127, {BlockReply(0, named)}}};
}

std::vector<SimReply> SimWriteImage(SimNvrState& state, const Packet& payload) {
    SimFirmware& f = state.settings.firmware;
    const uint32_t transfer = SimReader(payload).Dword();
    // An incomplete image gets the same refusal as a wrong transfer id.
    if (transfer == 0 || transfer != f.transferId || f.received.size() != f.imageSize) return {{129, {WriteReply(kSimBadRequest, 0)}}};
    // The write stays open at 10 percent; SimFinishWrite has to be called separately to end it.
    if (f.holdProgress) return {SimWriteProgress(10)};
    // Progress first, then the end, which the client takes as if unasked.
    return {SimWriteProgress(50), SimFinishWrite(state)};
}

SimReply SimWriteProgress(uint16_t progress) { return {129, {WriteReply(kWriting, progress)}}; }

SimReply SimFinishWrite(SimNvrState& state) {
    SimFirmware& f = state.settings.firmware;
    f.written = f.received;
    if (f.restartAfterWrite) {
        f.restartPending = true;
        // The restarted NVR reports the version in the image's header (8 bytes from offset 12).
        if (f.written.size() >= 20) {
            // The version ends at its first zero byte or after all 8, so it needs no terminator.
            const auto* version = reinterpret_cast<const char*>(f.written.data() + 12);
            state.system.deviceCode.assign(version, std::find(version, version + 8, '\0'));
        }
    }
    return {129, {WriteReply(0, 100)}};
}

}  // namespace nvrsim
