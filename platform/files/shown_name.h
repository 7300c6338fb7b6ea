#pragma once
// A file's name, or any other outside name, as a person reads it, in a box and on standard error
// alike: one rule for every name shown. A name is bytes, and a desktop's names are UTF-8
// whatever the locale says (a session started under LANG=C shows the same folders): they are
// read as UTF-8 always, never in the locale's code set. A byte that is no part of a UTF-8
// character is shown as \xNN; a character that draws nothing or reorders what follows it (a
// bidirectional control, a zero-width or other invisible character, a line or paragraph
// separator) as \uNNNN (\UNNNNNNNN above U+FFFF), so that the name stays findable and two names
// do not look alike; a control character, which would end a line, order the terminal or draw
// nothing, as ?.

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

// The same, in lines of at most width characters each (a mark counts as one): a path, which has
// no space for a box to wrap it at, is broken after a '/' in a line's second half where there is
// one, else where the line is full; shortened in the middle as little as it takes to fit in as
// many lines as there are.
std::wstring ShownNameLines(const std::string& name, size_t width, size_t lines);

}  // namespace platform
