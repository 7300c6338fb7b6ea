#pragma once
// Files the program reads but cannot use as they are written (a broken list, a language file
// that is not text, a skin size out of reach, a setting out of range). Each such file is told
// in one message a run: on standard error at once, and to the sink, a message box, once a
// window can show one. A problem found later in a file already told, when one of its values
// is used, joins that file's message. The words are the path and the reasons, as data: the
// language files that would translate them may be the broken files themselves.

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct FileProblem {
    std::string path;  // as the file system takes it: the file actually read
    std::string what;  // "line 3: ..." where a line is to blame; several reasons one a line
};

// The first report of a path opens its message; later ones of the same path join it, each
// reason once. A file of independent settings names the setting as the topic: each setting is
// told once, whatever its reason. A file read from the user's own store in place of the program's says so.
// A link is named by the file it leads to, the one read; standard error gets no control characters.
void ReportFileProblem(const std::string& path, const std::string& what, const std::string& topic = {});

// Receives the reports made before it came, then each new one, on the reporting thread: the
// first of a file with the whole message so far, a later one with its own reasons, to be
// shown with the file's message while that waits.
// An empty sink stops the delivery.
void SetFileProblemSink(std::function<void(const FileProblem&)> sink);

// The messages of this run, one a file, in order; forgetting lets a path be reported again.
// For tests.
std::vector<FileProblem> ReportedFileProblems();
void ForgetFileProblems();

}  // namespace platform
