#pragma once
// A path in a command the program offers to paste into a shell: it must name exactly that path,
// run nothing else (a name may hold ";", "$(...)" or a quote), and print no byte that would order
// the terminal that shows it or hide part of the name (see shown_name.h).

#include <string>

namespace platform {

// The path as one word of a POSIX shell: as it is where no character would end or change it;
// else in single quotes, where every character but the quote is itself; and where the name holds
// a character a line shows as a mark (a control, a stray byte, an invisible character, a
// look-alike space), as the output of printf with that character's bytes in octal, which the
// shell takes whole as one word. The word is shown as itself by ShownLine. The shell drops the
// line ends that end a command's output: a name that ends in one is named with a '/' after it,
// as a folder.
std::string ShellWord(const std::string& path);

}  // namespace platform
