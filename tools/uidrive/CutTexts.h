#pragma once
// Text a user cannot read whole: the single lines drawn without an ellipsis whose glyphs reach
// out of the rectangle they were drawn in.

#include <functional>
#include <string>
#include <vector>

namespace uidrive {

// The lines drawn cut while `draw` runs (a picture taken, say), each told once in one line: the
// text, the window that drew it with the windows it lies in (class and control id), and its
// glyphs' bounds against its rectangle.
std::vector<std::string> CutTextsWhile(const std::function<void()>& draw);

}  // namespace uidrive
