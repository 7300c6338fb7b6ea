/*
 * Writes and reads the analysis settings of cameras, whose layout type decides how much of a draw
 * record travels. LayoutWords maps the type to a range of words, BlockBytes sizes that range, and
 * AreaOf picks the record that holds it. WriteBlock and ReadBlock then walk the same range, so
 * both directions share one wire order. A type without a range stops the work before any block is
 * touched.
 */
#include "AnalysisCodecs.h"

namespace {

using Rivozor::PayloadReader;
using Rivozor::PayloadWriter;

// Both ends are included: {1, 37} is 37 words.
struct WordRange {
    uint32_t first, last;
};

// Which words a layout type carries; none past type 3.
std::optional<WordRange> LayoutWords(uint8_t type) {
    switch (type) {
        case kAnalyzeLayoutPeople: return WordRange{1, 37};
        case kAnalyzeLayoutExtended: return WordRange{0, 180};
        case kAnalyzeLayoutFull:
        case kAnalyzeLayoutFull3: return WordRange{0, 188};
        default: return std::nullopt;
    }
}

// One word of the range takes 2 bytes instead of 4: words 1 to 37 give 36 * 4 + 2 = 146. This
// holds only for ranges that contain kAnalyzeSplitWord.
uint32_t BlockBytes(WordRange range) { return (range.last - range.first) * 4 + 2; }

// The deduced reference keeps the record's constness, so this serves both a const request and a
// reply being filled. Types 2 and 3 both end at Full; callers rule out higher types through
// LayoutWords first.
template <class Record>
auto& AreaOf(Record& record, uint8_t type) {
    if (type == kAnalyzeLayoutPeople) return record.People;
    if (type == kAnalyzeLayoutExtended) return record.Extended;
    return record.Full;
}

void WriteBlock(PayloadWriter& w, const AnalyzeDrawRecord& area, WordRange range) {
    for (uint32_t i = range.first; i <= range.last; ++i) {
        if (i == kAnalyzeSplitWord)
            w.U8(area.LineMask).U8(area.Direction);
        else
            w.U32(area.Words[i]);
    }
}

void ReadBlock(PayloadReader& r, AnalyzeDrawRecord& area, WordRange range) {
    for (uint32_t i = range.first; i <= range.last; ++i) {
        // Words[33] is left alone here, as its two bytes have fields of their own.
        if (i == kAnalyzeSplitWord) {
            area.LineMask = r.U8();
            area.Direction = r.U8();
        } else {
            area.Words[i] = r.U32();
        }
    }
}

}  // namespace

std::optional<uint32_t> SetAnalyzeCameraRequestFormat::Size(const Request& request) {
    const auto range = LayoutWords(request.LayoutType);
    if (!range) return std::nullopt;
    // The 5 is the type byte and the camera ID; a people layout gives 5 + 146 = 151 bytes.
    return 5 + BlockBytes(*range);
}

void SetAnalyzeCameraRequestFormat::Write(PayloadWriter& w, const Request& request) {
    // Needs a layout type for which Size gave a value, since the range is taken unchecked.
    const WordRange range = *LayoutWords(request.LayoutType);
    w.U8(request.LayoutType).U32(request.CameraID);
    WriteBlock(w, AreaOf(request, request.LayoutType), range);
}

void GetAnalyzeTmpAccountReplyFormat::Read(PayloadReader& r, Reply& reply, Storage&) {
    reply.Result = r.U32();
    reply.Value = r.U32();
    r.Raw(reply.UserName, sizeof reply.UserName);
    r.Raw(reply.Password, sizeof reply.Password);
}

void GetAnalyzeCameraListReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.LayoutType = r.U8();
    const auto range = LayoutWords(reply.LayoutType);
    // Without a range the length of an entry is unknown, so the list is not read.
    if (!range) return;
    reply.Count = r.U32();
    reply.Entries = ReadList(reply.Count, storage.entries, [&] {
        AnalyzeCameraEntry e{};
        e.CameraID = r.U32();
        // The type is sent once for the whole list, so every entry fills the same area.
        ReadBlock(r, AreaOf(e, reply.LayoutType), *range);
        return e;
    });
}

void SetAnalyzeCameraReplyFormat::Read(PayloadReader& r, Reply& reply, Storage&) {
    reply.Result = r.U32();
    // Accepts both a 4-byte and a 5-byte reply.
    if (r.Has(1)) reply.Extra = r.U8();
}

void GetAnalyzeCameraReplyFormat::Read(PayloadReader& r, Reply& reply, Storage&) {
    reply.LayoutType = r.U8();
    const auto range = LayoutWords(reply.LayoutType);
    if (!range) return;
    reply.CameraID = r.U32();
    ReadBlock(r, AreaOf(reply, reply.LayoutType), *range);
}
