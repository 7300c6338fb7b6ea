#pragma once
// The words the program answers by itself, before anything of a run starts (no window, no
// lock, no search): --help and --version print and end it, and any other word that begins
// with "--" is refused. The toolkit's own options (such as -platform NAME, also spelt
// --platform NAME) and their values are left to the toolkit, and every other word to the
// run, where -l<language id> chooses the language.

#include <optional>

// The exit status when the command line ends the run here: 0 after --help or --version, 2
// for a "--" word the program does not know (named on standard error), 1 when standard output
// could not be written. Nothing when the run goes on.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv);
