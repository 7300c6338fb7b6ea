/*
 * Translates between the common drawing record and the layout that a reply or request type
 * carries. Both directions start from zeroed structures and copy only the words the type has, so
 * the rest stays zero, and both clear the split word because LineMask and Direction carry its
 * content.
 */
#include "Analysis/AnalyzeWireForm.h"

#include <algorithm>

namespace analyze {

namespace {

constexpr uint32_t kSelectorWord = 54;
constexpr uint32_t kExtendedLastWord = 180;
constexpr uint32_t kPeopleLastWord = 37;

}  // namespace

AnalyzeDrawRecord DrawRecordFromReply(const AnalyzeSettings& reply)
{
    AnalyzeDrawRecord record{};
    switch (reply.LayoutType) {
    case kAnalyzeLayoutPeople:
        std::copy(reply.People.Words + 1, reply.People.Words + kPeopleLastWord + 1, record.Words + 1);
        record.LineMask = reply.People.LineMask;
        record.Direction = reply.People.Direction;
        // The kind is filled in here because word 0 is not among the copied words.
        record.Words[0] = kAnalyzePeople;
        break;
    case kAnalyzeLayoutExtended:
        std::copy(reply.Extended.Words, reply.Extended.Words + kExtendedLastWord + 1, record.Words);
        // Words 181 and up are not in this layout, so a lost-line quadrilateral stays zero.
        record.LineMask = reply.Extended.LineMask;
        record.Direction = reply.Extended.Direction;
        break;
    case kAnalyzeLayoutFull:
    case kAnalyzeLayoutFull3: record = reply.Full; break;
    default: break;
    }
    record.Words[kAnalyzeSplitWord] = 0;
    return record;
}

AnalyzeSettings RequestFromDrawRecord(uint8_t type, uint32_t camera_id, const AnalyzeDrawRecord& record,
                                      bool lines_checked, bool regions_checked)
{
    AnalyzeSettings request{};
    request.LayoutType = type;
    request.CameraID = camera_id;
    // Changes go into a copy, leaving the caller's record as it was.
    AnalyzeDrawRecord drawing = record;
    drawing.Words[kAnalyzeSplitWord] = 0;
    if (drawing.Words[0] == kAnalyzeInvade)
        drawing.Words[kSelectorWord] = lines_checked && !regions_checked ? 1 : 0;
    switch (type) {
    case kAnalyzeLayoutPeople:
        // Copying starts at word 1, so the record's kind is not sent with this type.
        std::copy(drawing.Words + 1, drawing.Words + kPeopleLastWord + 1, request.People.Words + 1);
        request.People.LineMask = drawing.LineMask;
        request.People.Direction = drawing.Direction;
        break;
    case kAnalyzeLayoutExtended:
        std::copy(drawing.Words, drawing.Words + kExtendedLastWord + 1, request.Extended.Words);
        request.Extended.LineMask = drawing.LineMask;
        request.Extended.Direction = drawing.Direction;
        break;
    case kAnalyzeLayoutFull:
    case kAnalyzeLayoutFull3: request.Full = drawing; break;
    default: break;
    }
    return request;
}

}  // namespace analyze
