#pragma once
// A camera's drawing as GetAnalyzeCamera (147/148) brings it and SetAnalyzeCamera (145)
// sends it, for every record type the NVRs answer with: type 0 carries only the people
// block (its kind is people counting), type 1 the kind and the blocks up to word 180, types
// 2 and 3 the whole record.

#include "nvrlink/AnalysisCodecs.h"

namespace analyze {

// An all-zero record for a type without a block.
AnalyzeDrawRecord DrawRecordFromReply(const AnalyzeSettings& reply);

// The request for the camera; for kind 4 word 54 says lines (1) when only the lines button is
// checked, else regions (0).
AnalyzeSettings RequestFromDrawRecord(uint8_t type, uint32_t camera_id, const AnalyzeDrawRecord& record,
                                      bool lines_checked, bool regions_checked);

}  // namespace analyze
