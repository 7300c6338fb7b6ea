#include "RectCompletion.h"

namespace vudo {

namespace {

// One axis: near and far edges of the wanted and of the current placement.
void CompleteAxis(LONG& near_edge, LONG& far_edge, LONG current_near, LONG current_far)
{
    if (far_edge < near_edge) {
        near_edge = current_near;
        far_edge = current_far;
    } else if (far_edge == near_edge) {
        far_edge = near_edge + (current_far - current_near);
    }
}

} // namespace

RECT CompleteRect(const RECT& wanted, const RECT& current)
{
    RECT result = wanted;
    if (result.right > result.left && result.bottom > result.top)
        return result;
    CompleteAxis(result.left, result.right, current.left, current.right);
    CompleteAxis(result.top, result.bottom, current.top, current.bottom);
    return result;
}

} // namespace vudo
