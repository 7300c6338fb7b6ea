#include "platform/files/file_problems.h"

#include "platform/files/per_user_files.h"
#include "platform/files/shell_word.h"
#include "platform/files/shown_name.h"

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

// A file as the program named it: the file read, and the link that led there.
struct Named {
    std::string path;
    std::string link;
};

// A file's message: what was told first, then each reason that joined it later, in order.
struct Message {
    std::string path;
    std::string link;
    FileRemedy remedy = FileRemedy::None;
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
    std::string link;
    FileFaults faults;
};
thread_local std::vector<Gathering> t_gathering;

// What this thread's holds keep back, a file each, in the order first reported.
struct Holding {
    int depth = 0;
    std::vector<Gathering> files;
};
thread_local Holding t_hold;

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

constexpr char kSiteSettings[] = "/etc/rivozor/";

// What a user does to mend the file: the name the program reads says whose it is (the user's,
// the package's, a build tree's), and a link into /etc/rivozor leads to a site's setting, which
// the package restores only when it is gone.
FileRemedy RemedyOf(const Named& file)
{
    const std::string& named = file.link.empty() ? file.path : file.link;
    const std::string store = PerUserFolder();
    if (!store.empty() && named.starts_with(store + "/"))
        return FileRemedy::OwnCopy;
    if (file.path.starts_with(kSiteSettings))
        return FileRemedy::RestoreSetting;
    const ProgramTree tree = TheProgramTree();
    if (tree.folder.empty() || !named.starts_with(tree.folder))
        return FileRemedy::None;
    return tree.installed ? FileRemedy::Reinstall : FileRemedy::Rebuild;
}

// The file a link leads to is the one read, and the one to mend: an installation links its
// settings from the program folder to /etc, where an editor that replaces the file would
// break the link; the link is the name the user knows the file by. Steps back through a folder
// the program took on its way are no part of the name a user types.
Named ReadPath(const std::string& path)
{
    const std::string normal = path.empty() ? path : std::filesystem::path(path).lexically_normal().string();
    std::error_code error;
    if (!std::filesystem::is_symlink(normal, error))
        return {normal, {}};
    // A link may lead to nothing (a setting deleted in /etc): it is followed as far as it goes.
    std::filesystem::path target = std::filesystem::read_symlink(normal, error);
    if (!error && target.is_relative())
        target = std::filesystem::path(normal).parent_path() / target;
    if (!error)
        target = std::filesystem::weakly_canonical(target, error);
    return error ? Named{normal, {}} : Named{target.string(), normal};
}

std::string Counted(size_t more)
{
    return "and " + std::to_string(more) + " more faulty line" + (more > 1 ? "s" : "");
}

std::vector<std::string> LinesOf(const FileFaults& faults)
{
    std::vector<std::string> lines;
    if (!faults.unusable.empty())
        lines.push_back(faults.unusable);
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
    for (const FileFaults& faults : message.parts) {
        const std::vector<std::string> part = LinesOf(faults);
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

// A later read's faults after what the file's held message names, before its count, each
// once; what a later step finds of the file as a whole (what the program did without it) is
// its first line, the news. A read that adds nothing adds no count.
void Hold(Gathering& to, const FileFaults& faults)
{
    FileFaults& held = to.faults;
    const auto known = [&](const std::string& reason) {
        return reason.empty() || reason == held.unusable || Holds(held.reasons, reason);
    };
    bool added = false;
    if (!known(faults.unusable)) {
        if (!held.unusable.empty())
            held.reasons.insert(held.reasons.begin(), held.unusable);
        held.unusable = faults.unusable;
        added = true;
    }
    for (const std::string& reason : faults.reasons) {
        if (known(reason))
            continue;
        held.reasons.push_back(reason);
        added = true;
    }
    if (added)
        held.more += faults.more;
}

std::string PrintedName(const std::string& path)
{
    return ShownName(path, kLongestPrintedName);
}

void Tell(const Named& file, const FileFaults& faults)
{
    if (t_hold.depth > 0) {
        Gathering* held = Find(t_hold.files, file.path);
        if (held == nullptr)
            held = &t_hold.files.emplace_back(Gathering{file.path, file.link, {}});
        Hold(*held, faults);
        return;
    }
    ProblemLog& log = Log();
    std::function<void(const FileProblem&)> sink;
    FileProblem problem{file.path, {}, 0, {}, FileRemedy::None};
    {
        std::lock_guard lock(log.mutex);
        std::vector<std::string> lines;
        const char* joins = "";
        std::string link;
        if (Message* message = Find(log.messages, file.path)) {
            const FileFaults added = Join(*message, faults);
            lines = LinesOf(added);
            if (lines.empty())
                return;
            problem.more = added.more;
            link = message->link;
            joins = " (joins the message above)";
        } else {
            Message opened{file.path, file.link, RemedyOf(file), {}};
            Join(opened, faults);
            lines = LinesOf(opened);
            problem.more = More(opened);
            problem.remedy = opened.remedy;
            link = opened.link;
            log.messages.push_back(std::move(opened));
        }
        problem.what = Joined(lines, "\n");
        problem.link = link;
        if (const std::string remedy = RemedyWords(problem.remedy, file.path); !remedy.empty())
            lines.push_back(remedy);
        const std::string name =
            link.empty() ? PrintedName(file.path) : PrintedName(link) + " (a link to " + PrintedName(file.path) + ")";
        // The reasons name what they quote as shown already, and the remedy's command is to be
        // pasted as it is.
        std::fprintf(stderr, "rivozor: cannot use %s: %s%s\n", name.c_str(), ShownLine(Joined(lines, "; ")).c_str(),
                     joins);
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

std::string PackageFileName() { return RIVOZOR_PACKAGE_FILE; }

// dpkg takes the file by its name in the folder it is run in; apt would take only a path ("./").
std::string RemedyCommand(FileRemedy remedy, PackageFrom from)
{
    const bool file = from == PackageFrom::File;
    switch (remedy) {
    case FileRemedy::Reinstall:
        return file ? "sudo dpkg -i " + PackageFileName() : "sudo apt install --reinstall rivozor";
    case FileRemedy::RestoreSetting:
        return file ? "sudo dpkg -i --force-confmiss " + PackageFileName()
                    : "sudo apt install --reinstall -o Dpkg::Options::=--force-confmiss rivozor";
    default: return {};
    }
}

std::string RemovalCommand(const std::vector<std::string>& paths)
{
    std::string command = "sudo rm";
    for (const std::string& path : paths) {
        command += ' ';
        command += ShellWord(path);
    }
    return command;
}

std::string RemedyWords(FileRemedy remedy, const std::string& path)
{
    const auto restore = [remedy](const std::string& first) {
        return "to restore it, " + first + "run " + RemedyCommand(remedy, PackageFrom::File) +
               " in the folder that holds the package file, or " + RemedyCommand(remedy, PackageFrom::AptSource) +
               " where the package came from an apt source";
    };
    switch (remedy) {
    case FileRemedy::None: return {};
    case FileRemedy::OwnCopy: return "it is your own copy, read in place of the program's file: remove it to use the program's own";
    case FileRemedy::Reinstall: return restore("");
    case FileRemedy::RestoreSetting: return restore("remove it with " + RemovalCommand({path}) + ", then ");
    case FileRemedy::Rebuild: return "it belongs to a build tree: build the program again to restore it";
    }
    return {};
}

void ReportFileProblem(const std::string& named_path, const std::string& what, const std::string& topic)
{
    const Named file = ReadPath(named_path);
    if (!topic.empty()) {
        std::lock_guard lock(Log().mutex);
        if (!Log().told.emplace(file.path, topic).second)
            return;
    }
    if (!Gathered(file.path, Faults(what)))
        Tell(file, Faults(what));
}

void ReportFileFaults(const std::string& named_path, const FileFaults& faults)
{
    const Named file = ReadPath(named_path);
    if (!Gathered(file.path, faults))
        Tell(file, faults);
}

FileProblemRead::FileProblemRead(const std::string& path) : m_path(path)
{
    const Named file = ReadPath(path);
    m_path = file.path;
    t_gathering.push_back({file.path, file.link, {}});
}

FileProblemRead::~FileProblemRead()
{
    const auto mine = std::find_if(t_gathering.rbegin(), t_gathering.rend(),
                                   [&](const Gathering& gathering) { return gathering.path == m_path; });
    const Named file{mine->path, mine->link};
    const FileFaults faults = std::move(mine->faults);
    t_gathering.erase(std::next(mine).base());
    if (!faults.unusable.empty() || !faults.reasons.empty())
        Tell(file, faults);
}

FileProblemHold::FileProblemHold() { ++t_hold.depth; }

FileProblemHold::~FileProblemHold()
{
    if (--t_hold.depth > 0)
        return;
    const std::vector<Gathering> held = std::move(t_hold.files);
    t_hold.files.clear();
    for (const Gathering& file : held)
        Tell({file.path, file.link}, file.faults);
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
        problems.push_back({message.path, Joined(LinesOf(message), "\n"), More(message), message.link, message.remedy});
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
