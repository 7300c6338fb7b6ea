#include "platform/files/file_problems.h"

#include "platform/files/per_user_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <utility>

namespace platform {

namespace {

struct ProblemLog {
    std::mutex mutex;
    std::set<std::pair<std::string, std::string>> told;  // topics told, by path
    std::vector<FileProblem> messages;  // one a path
    std::vector<FileProblem> undelivered;
    std::function<void(const FileProblem&)> sink;
};

ProblemLog& Log()
{
    static ProblemLog log;
    return log;
}

FileProblem* Find(std::vector<FileProblem>& problems, const std::string& path)
{
    const auto found =
        std::find_if(problems.begin(), problems.end(), [&](const FileProblem& problem) { return problem.path == path; });
    return found == problems.end() ? nullptr : &*found;
}

// Whether the message holds these reasons already, as whole lines: a file read again tells
// the same.
bool Holds(const std::string& message, const std::string& reasons)
{
    return ("\n" + message + "\n").find("\n" + reasons + "\n") != std::string::npos;
}

// A user's own copy, read in place of the program's file, is what the user must mend.
std::string Opening(const std::string& path)
{
    const std::string store = PerUserFolder();
    if (store.empty() || !path.starts_with(store + "/"))
        return {};
    return "your own copy in " + store + ", read in place of the program's file\n";
}

// The file a link leads to is the one read, and the one to mend: an installation links its
// settings from the program folder to /etc, where an editor that replaces the file would
// break the link.
std::string ReadPath(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target.string();
}

// A damaged file's bytes are no orders for the terminal that shows standard error.
std::string Printable(std::string text)
{
    for (char& c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F)
            c = '?';
    return text;
}

}  // namespace

void ReportFileProblem(const std::string& named_path, const std::string& what, const std::string& topic)
{
    ProblemLog& log = Log();
    std::function<void(const FileProblem&)> sink;
    const std::string path = ReadPath(named_path);
    FileProblem problem{path, what};
    {
        std::lock_guard lock(log.mutex);
        if (!topic.empty() && !log.told.emplace(path, topic).second)
            return;
        if (FileProblem* message = Find(log.messages, path)) {
            if (Holds(message->what, what))
                return;
            message->what += "\n" + what;
        } else {
            problem.what = Opening(path) + what;
            log.messages.push_back(problem);
        }
        std::string shown = problem.what;
        for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 1))
            shown.insert(at + 1, "    ");
        std::fprintf(stderr, "Rivozor: cannot use %s: %s\n", Printable(path).c_str(), Printable(shown).c_str());
        if (!log.sink) {
            if (FileProblem* waiting = Find(log.undelivered, path))
                waiting->what += "\n" + problem.what;
            else
                log.undelivered.push_back(problem);
            return;
        }
        sink = log.sink;
    }
    // Outside the lock: a message box runs its own loop, in which another file may be read.
    sink(problem);
}

void SetFileProblemSink(std::function<void(const FileProblem&)> sink)
{
    ProblemLog& log = Log();
    std::vector<FileProblem> waiting;
    {
        std::lock_guard lock(log.mutex);
        log.sink = sink;
        if (sink)
            waiting.swap(log.undelivered);
    }
    for (const FileProblem& problem : waiting)
        sink(problem);
}

std::vector<FileProblem> ReportedFileProblems()
{
    std::lock_guard lock(Log().mutex);
    return Log().messages;
}

void ForgetFileProblems()
{
    ProblemLog& log = Log();
    std::lock_guard lock(log.mutex);
    log.told.clear();
    log.messages.clear();
    log.undelivered.clear();
}

}  // namespace platform
