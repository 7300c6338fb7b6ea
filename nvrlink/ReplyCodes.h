#pragma once

#include <cstdint>

// Whether a reply code answers a request code: as a rule the request's code plus one; the camera
// list (8 or 131), record policies (38 or 133), disks (117, 130 or 132) and the extended policy
// set (40) differ, and 149 has no reply at all.
bool IsExpectedReply(uint16_t requestCommandID, uint16_t replyCommandID);
