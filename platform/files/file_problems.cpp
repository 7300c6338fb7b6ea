#include "platform/files/file_problems.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace platform {

namespace {

struct ProblemLog {
    std::mutex mutex;
    std::set<std::pair<std::string, std::string>> told;
    std::vector<FileProblem> reports;
    std::vector<FileProblem> undelivered;
    std::function<void(const FileProblem&)> sink;
};

ProblemLog& Log()
{
    static ProblemLog log;
    return log;
}

}  // namespace

void ReportFileProblem(const std::string& path, const std::string& what, const std::string& topic)
{
    ProblemLog& log = Log();
    std::function<void(const FileProblem&)> sink;
    {
        std::lock_guard lock(log.mutex);
        if (!log.told.emplace(path, topic).second)
            return;
        log.reports.push_back({path, what});
        std::fprintf(stderr, "Rivozor: cannot use %s: %s\n", path.c_str(), what.c_str());
        if (!log.sink) {
            log.undelivered.push_back({path, what});
            return;
        }
        sink = log.sink;
    }
    // Outside the lock: a message box runs its own loop, in which another file may be read.
    sink({path, what});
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
    return Log().reports;
}

void ForgetFileProblems()
{
    ProblemLog& log = Log();
    std::lock_guard lock(log.mutex);
    log.told.clear();
    log.reports.clear();
    log.undelivered.clear();
}

}  // namespace platform
