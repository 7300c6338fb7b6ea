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

// The reasons a read names before it only counts the rest: a user mends a file from its first
// faults, and a damaged file can have thousands.
constexpr size_t kNamedReasons = 3;
// Names on standard error, where a terminal wraps them; the box has its own room.
constexpr size_t kLongestPrintedName = 255;

// A file's message: what was told first, then each reason that joined it later, in order.
struct Message {
    std::string path;
    std::string opening;  // a user's own copy says so
    std::vector<FileFaults> parts;
};

struct ProblemLog {
    std::mutex mutex;
    std::set<std::pair<std::string, std::string>> told;  // topics told, by path
    std::vector<Message> messages;  // one a path
    std::vector<FileProblem> undelivered;
    std::function<void(const FileProblem&)> sink;
};

ProblemLog& Log()
{
    static ProblemLog log;
    return log;
}

// What this thread's reads of files are gathering, innermost last.
struct Gathering {
    std::string path;
    FileFaults faults;
};
thread_local std::vector<Gathering> t_gathering;

template <typename Item>
Item* Find(std::vector<Item>& items, const std::string& path)
{
    const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.path == path; });
    return found == items.end() ? nullptr : &*found;
}

bool Holds(const std::vector<std::string>& reasons, const std::string& reason)
{
    return std::find(reasons.begin(), reasons.end(), reason) != reasons.end();
}

bool Holds(const Message& message, const std::string& reason)
{
    return std::any_of(message.parts.begin(), message.parts.end(),
                       [&](const FileFaults& part) { return part.unusable == reason || Holds(part.reasons, reason); });
}

// A user's own copy, read in place of the program's file, is what the user must mend.
std::string Opening(const std::string& path)
{
    const std::string store = PerUserFolder();
    if (store.empty() || !path.starts_with(store + "/"))
        return {};
    return "your own copy in " + store + ", read in place of the program's file";
}

// The file a link leads to is the one read, and the one to mend: an installation links its
// settings from the program folder to /etc, where an editor that replaces the file would
// break the link. Steps back through a folder the program took on its way are no part of the
// name a user types.
std::string ReadPath(const std::string& path)
{
    const std::string normal = path.empty() ? path : std::filesystem::path(path).lexically_normal().string();
    std::error_code error;
    if (!std::filesystem::is_symlink(normal, error))
        return normal;
    const std::filesystem::path target = std::filesystem::weakly_canonical(normal, error);
    return error ? normal : target.string();
}

// A damaged file's bytes are no orders for the terminal that shows standard error.
std::string Printable(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return text;
}

std::string Counted(size_t more)
{
    return "and " + std::to_string(more) + " more faulty line" + (more > 1 ? "s" : "");
}

std::vector<std::string> LinesOf(const std::string& opening, const FileFaults& faults)
{
    std::vector<std::string> lines;
    for (const std::string* line : {&opening, &faults.unusable})
        if (!line->empty())
            lines.push_back(*line);
    lines.insert(lines.end(), faults.reasons.begin(), faults.reasons.end());
    if (faults.more > 0)
        lines.push_back(Counted(faults.more));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines, const char* between)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : between) + line;
    return text;
}

// A reason of several lines is several faults.
FileFaults Faults(const std::string& what)
{
    FileFaults faults;
    for (size_t start = 0; start <= what.size();) {
        const size_t end = std::min(what.find('\n', start), what.size());
        faults.reasons.push_back(what.substr(start, end - start));
        start = end + 1;
    }
    return faults;
}

// What the message does not hold yet, added to it as its last part.
FileFaults Join(Message& to, const FileFaults& faults)
{
    FileFaults added;
    if (!faults.unusable.empty() && !Holds(to, faults.unusable))
        added.unusable = faults.unusable;
    for (const std::string& reason : faults.reasons)
        if (!Holds(to, reason) && !Holds(added.reasons, reason))
            added.reasons.push_back(reason);
    // The same reasons again are the same read again, whose count is the same faults.
    if (added.unusable.empty() && added.reasons.empty())
        return added;
    added.more = faults.more;
    to.parts.push_back(added);
    return added;
}

std::vector<std::string> LinesOf(const Message& message)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < message.parts.size(); ++i) {
        const std::vector<std::string> part = LinesOf(i == 0 ? message.opening : std::string(), message.parts[i]);
        lines.insert(lines.end(), part.begin(), part.end());
    }
    return lines;
}

size_t More(const Message& message)
{
    size_t more = 0;
    for (const FileFaults& part : message.parts)
        more += part.more;
    return more;
}

void Tell(const std::string& path, const FileFaults& faults)
{
    ProblemLog& log = Log();
    std::function<void(const FileProblem&)> sink;
    FileProblem problem{path, {}, 0};
    {
        std::lock_guard lock(log.mutex);
        std::vector<std::string> lines;
        const char* joins = "";
        if (Message* message = Find(log.messages, path)) {
            const FileFaults added = Join(*message, faults);
            lines = LinesOf({}, added);
            if (lines.empty())
                return;
            problem.more = added.more;
            joins = " (joins the message above)";
        } else {
            Message opened{path, Opening(path), {}};
            Join(opened, faults);
            lines = LinesOf(opened);
            problem.more = More(opened);
            log.messages.push_back(std::move(opened));
        }
        problem.what = Joined(lines, "\n");
        std::fprintf(stderr, "Rivozor: cannot use %s: %s%s\n", Printable(ShortenedName(path, kLongestPrintedName)).c_str(),
                     Printable(Joined(lines, "; ")).c_str(), joins);
        if (!log.sink) {
            log.undelivered.push_back(problem);
            return;
        }
        sink = log.sink;
    }
    // Outside the lock: a message box runs its own loop, in which another file may be read.
    sink(problem);
}

// Where this thread gathers the faults of that path, a read of it is under way.
bool Gathered(const std::string& path, const FileFaults& faults)
{
    Gathering* gathering = Find(t_gathering, path);
    if (gathering == nullptr)
        return false;
    FileFaults& to = gathering->faults;
    if (!faults.unusable.empty() && to.unusable.empty())
        to.unusable = faults.unusable;
    else if (!faults.unusable.empty() && faults.unusable != to.unusable)
        to.reasons.push_back(faults.unusable);
    for (const std::string& reason : faults.reasons) {
        if (Holds(to.reasons, reason))
            continue;
        if (to.reasons.size() < kNamedReasons)
            to.reasons.push_back(reason);
        else
            ++to.more;
    }
    to.more += faults.more;
    return true;
}

}  // namespace

void ReportFileProblem(const std::string& named_path, const std::string& what, const std::string& topic)
{
    const std::string path = ReadPath(named_path);
    if (!topic.empty()) {
        std::lock_guard lock(Log().mutex);
        if (!Log().told.emplace(path, topic).second)
            return;
    }
    if (!Gathered(path, Faults(what)))
        Tell(path, Faults(what));
}

void ReportFileFaults(const std::string& named_path, const FileFaults& faults)
{
    const std::string path = ReadPath(named_path);
    if (!Gathered(path, faults))
        Tell(path, faults);
}

FileProblemRead::FileProblemRead(const std::string& path) : m_path(ReadPath(path))
{
    t_gathering.push_back({m_path, {}});
}

FileProblemRead::~FileProblemRead()
{
    const auto mine = std::find_if(t_gathering.rbegin(), t_gathering.rend(),
                                   [&](const Gathering& gathering) { return gathering.path == m_path; });
    const FileFaults faults = std::move(mine->faults);
    t_gathering.erase(std::next(mine).base());
    if (!faults.unusable.empty() || !faults.reasons.empty())
        Tell(m_path, faults);
}

std::string ShortenedName(const std::string& name, size_t most)
{
    // Where each character begins: a UTF-8 continuation byte begins none.
    std::vector<size_t> starts;
    for (size_t i = 0; i < name.size(); ++i)
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    if (starts.size() <= most || most < 3)
        return name;
    const size_t head = (most - 1) / 2;
    const size_t tail = most - 1 - head;
    return name.substr(0, starts[head]) + "\u2026" + name.substr(starts[starts.size() - tail]);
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
    std::vector<FileProblem> problems;
    for (const Message& message : Log().messages)
        problems.push_back({message.path, Joined(LinesOf(message), "\n"), More(message)});
    return problems;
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
