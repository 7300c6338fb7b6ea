#pragma once
// A file's name, or any other outside name, as a person reads it, in a box and on standard error
// alike: one rule for every name shown. A name is bytes, and a desktop's names are UTF-8
// whatever the locale says (a session started under LANG=C shows the same folders): they are
// read as UTF-8 always, never in the locale's code set.
//
// The shown form is one-to-one: two names never show alike, and the name can be read back
// from it. Every backslash in it begins a mark, so that a name's own backslash is shown as two
// (\\), and a name that holds the text "\xE9" or "\u202E" is told from one that holds that byte
// or that character:
// - a byte that is no part of a UTF-8 character: \xNN;
// - a control character, which would end a line, order a terminal or draw nothing: \u00NN
//   (DEL and the C1 controls too), never a '?', which is a name's own '?';
// - a character that draws nothing, reorders or shapes what is beside it (a bidirectional
//   control, a zero-width or other default-ignorable character such as a Hangul filler, a
//   variation selector or a tag, any other format character, a line or paragraph separator), or
//   that every face draws as the same box (a private-use character, one not assigned in the
//   toolkit's Unicode tables): \uNNNN (\UNNNNNNNN above U+FFFF);
// - a blank that looks like the plain space (U+00A0, U+1680, U+2000..U+200A, U+202F, U+205F, the
//   braille blank U+2800, and U+3000 where it is not beside Chinese or Japanese text, where it is
//   the space of that text): \uNNNN;
// - a space that ends the name, which a box shows as nothing: \u0020 (\u3000);
// - an ellipsis of the name's own: \u2026, wherever it stands, so that an ellipsis shown as
//   itself is always the one that a cut puts in place of a name's middle.
// Every other character is shown as itself.
//
// Shortened to a limit, a name that fits is shown whole, as above, and one that does not is
// shown cut, with that one ellipsis: a whole form never shows like another name's, whole or cut,
// at any limit; two names cut alike share only the start and the end shown.
//
// What the rule does not tell apart is what the characters themselves draw alike: a precomposed
// letter and the same letter decomposed into a base and its combining marks (U+00E9 and
// e U+0301), and letters of two scripts that look alike (Latin a and Cyrillic a, Latin O and
// Greek Omicron). It reads no face either: two characters that the font in use lacks both draw
// as its box.

#include <cstddef>
#include <limits>
#include <string>

namespace platform {

// The name as UTF-8 text for standard error; longer than most characters (a mark counts as
// one), shortened in the middle with an ellipsis, never inside a character or a mark: its
// start and its end say where it is and what it is.
std::string ShownName(const std::string& name, size_t most = std::numeric_limits<size_t>::max());

// The same, as a window's text: the one way a window shows a name that the program did not write
// itself (a file's, an NVR's, a group's, a camera's, an account's, a server's, a peer's text).
// A control whose text is read back and sent, or used as a key, holds the name itself instead.
std::wstring ShownNameText(const std::string& name, size_t most = std::numeric_limits<size_t>::max());
// The same for a name that was decoded when it arrived.
std::wstring ShownNameText(const std::wstring& name, size_t most = std::numeric_limits<size_t>::max());

// The same, in lines of at most width characters each (a mark counts as one): a path, which has
// no space for a box to wrap it at, is broken after a '/' in a line's second half where there is
// one, else where the line is full; shortened in the middle as little as it takes to fit in as
// many lines as there are.
std::wstring ShownNameLines(const std::string& name, size_t width, size_t lines);

// A line of the program's words that holds names shown already and commands offered to paste
// (see shell_word.h), or a damaged file's text: a control character, a stray byte, an invisible
// character or a look-alike space in it is marked as in a name, so that nothing in it orders a
// terminal or hides, while a backslash stays as it is: the marks of the names in it and the
// quoting of its commands are read as they are.
std::string ShownLine(const std::string& line);
std::wstring ShownLineText(const std::string& line);

}  // namespace platform
