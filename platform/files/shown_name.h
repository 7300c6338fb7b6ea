#pragma once
// A file's name as a person reads it, in a box and on standard error alike. A name is bytes, and
// a desktop's names are UTF-8 whatever the locale says (a session started under LANG=C shows
// the same folders): they are read as UTF-8 always, never in the locale's code set. A byte that
// is no part of a UTF-8 character is shown as \xNN, so that the name stays findable and no
// two names look alike; a control character, which would end a line, order the terminal or
// draw nothing, as ?.

#include <cstddef>
#include <limits>
#include <string>

namespace platform {

// The name as UTF-8 text for standard error; longer than most characters (a mark counts as
// one), shortened in the middle with an ellipsis, never inside a character or a mark: its
// start and its end say where it is and what it is.
std::string ShownName(const std::string& name, size_t most = std::numeric_limits<size_t>::max());

// The same, as a window's text.
std::wstring ShownNameText(const std::string& name, size_t most = std::numeric_limits<size_t>::max());

}  // namespace platform
