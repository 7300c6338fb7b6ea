#pragma once

#include "platform/core/win32_types.h"

// Where the link panel puts its n-th link (120 x 21): the first at (80, 60), the next ones
// after the previous link P by the layout (0: two per row, 1: one row, 2: one column). A link
// that does not end strictly inside the client gets an empty rectangle.
RECT PlaceLink(int index, const RECT& previous, int layout, const RECT& client);
