#pragma once
// Files the program reads but cannot use as they are written (a broken list, a language file
// that is not text, a skin size out of reach, a setting out of range). Each such file is told
// once a run: on standard error at once, and to the sink, a message box, once a window can
// show one. The words are the path and the reason, as data: the language files that would
// translate them may be the broken files themselves.

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct FileProblem {
    std::string path;  // as the file system takes it
    std::string what;  // "line 3: ..." where a line is to blame
};

// The first report of a path counts; later ones of the same path are dropped. A file of
// independent settings names the setting as the topic: each setting is told once.
void ReportFileProblem(const std::string& path, const std::string& what, const std::string& topic = {});

// Receives the reports made before it came, then each new one, on the reporting thread.
// An empty sink stops the delivery.
void SetFileProblemSink(std::function<void(const FileProblem&)> sink);

// The reports of this run, in order; forgetting lets a path be reported again. For tests.
std::vector<FileProblem> ReportedFileProblems();
void ForgetFileProblems();

}  // namespace platform
