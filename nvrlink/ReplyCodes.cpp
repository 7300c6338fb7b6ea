/*
 * Looks a request up in a table of exceptions and otherwise expects its code plus one.
 */
#include "ReplyCodes.h"

#include <algorithm>
#include <array>

namespace {

// Only the first count replies are searched, so zero-filled slots never match and 149 accepts
// nothing.
struct Answer {
    uint16_t request;
    uint8_t count;
    std::array<uint16_t, 3> replies;
};

constexpr Answer kExceptions[] = {
    {7, 2, {8, 131}}, {37, 2, {38, 133}}, {116, 3, {117, 130, 132}}, {134, 1, {40}}, {149, 0, {}},
};

}  // namespace

bool IsExpectedReply(uint16_t requestCommandID, uint16_t replyCommandID)
{
    for (const Answer& a : kExceptions)
        if (a.request == requestCommandID)
            return std::find(a.replies.begin(), a.replies.begin() + a.count, replyCommandID) !=
                   a.replies.begin() + a.count;
    return replyCommandID == static_cast<uint16_t>(requestCommandID + 1);
}
