#pragma once

#include "platform/core/win32_types.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// How a message that lists things, one a line, fits a box of a given height: a line is shown
// whole or not at all, and the last line says how many were left out, so that no line ends where
// the box happens to cut it.
//
// lines: the head (what the list is about) and the list; more(n): the line that says n lines
// were left out; width, height: the most the text may take; measure(text, width): the
// word-wrapped size of text within that width.
//
// The lines are taken in order while they fit whole. The head and the first line after it
// are the least a reader needs to know what and where: when one of them does not fit, it is
// shown as far as it fits, ending in an ellipsis. A closing (what to do about it all, of one
// line or several), where there is one, ends the text whole whatever else is left out: the
// lines take the room it leaves, with the count's line after them.
std::wstring FitMessageLines(const std::vector<std::wstring>& lines, const std::function<std::wstring(size_t)>& more,
                             int width, int height, const std::function<SIZE(const std::wstring&, int)>& measure,
                             const std::wstring& closing = {});
