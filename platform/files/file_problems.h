#pragma once
// Files the program reads but cannot use as they are written (a broken list, a language file
// that is not text, a skin size out of reach, a setting out of range). Each such file is told
// in one message a run: on standard error in one line, and to the sink, a message box, once a
// window can show one. A problem found later in a file already told, when one of its values
// is used, joins that file's message, and is one more line on standard error that says so. The
// words are the path and the reasons, as data: the language files that would translate them may
// be the broken files themselves.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The one thing a user does to mend a file, where one fits.
enum class FileRemedy {
    None,
    OwnCopy,         // a user's own copy, read in place of the program's file: remove it
    Reinstall,       // a file of the installed package: the reinstall command restores it
    RestoreSetting,  // a site's setting under /etc/rivozor: remove it, and the command restores it
    Rebuild,         // a file of a build tree: build again
};

struct FileProblem {
    std::string path;  // as the file system takes it: the file actually read
    // "line 3: ..." where a line is to blame; several reasons one a line. Where a read found
    // more faulty lines than it names, its reasons end in a line "and N more faulty lines".
    std::string what;
    size_t more = 0;  // the faulty lines found and not named: the Ns of those lines
    std::string link;  // the name the program reads, where that is a link leading to path
    FileRemedy remedy = FileRemedy::None;  // of a file's first report
};

// Where the installed package came from: apt reinstalls a package by its name only where an apt
// source offers it, and one installed from its file is reinstalled from that file.
enum class PackageFrom { File, AptSource };

// The package's file as it is built: rivozor_<version>_<architecture>.deb.
std::string PackageFileName();
// The command of a remedy that has one (empty for the others), for a package from there.
std::string RemedyCommand(FileRemedy remedy, PackageFrom from);
// The command that removes these files (a site's settings, by the paths read), each path one
// word of the shell; the package puts back only a missing setting, and the damaged one stays
// in force until it is gone.
std::string RemovalCommand(const std::vector<std::string>& paths);
// What to do about the file read at path, in English, as standard error says it (empty for None).
std::string RemedyWords(FileRemedy remedy, const std::string& path);

// What one read found wrong with a file.
struct FileFaults {
    std::string unusable;              // what the file lacks, where nothing of it could be used
    std::vector<std::string> reasons;  // the first faults found, each a line
    size_t more = 0;                   // faults found beyond those
};

// The first report of a path opens its message; later ones of the same path join it, each
// reason once. A file of independent settings names the setting as the topic: each setting is
// told once, whatever its reason. A message ends in what to do, where one thing fits: a user's
// own copy is removed, a package's file restored, a build tree's built again.
// A link is named as the program reads it and by the file it leads to, the one read, and a path
// by the way a user would type it; standard error gets no control characters, and a name too
// long to read shortened. Each line of what is a fault of its own; a name it quotes is shown in
// it already (ShownName), and the line is marked as a line is (ShownLine).
void ReportFileProblem(const std::string& path, const std::string& what, const std::string& topic = {});
void ReportFileFaults(const std::string& path, const FileFaults& faults);

// While it lasts, what this thread reports of that path is gathered, and told as one message
// when it ends: a file read once is told once, however many of its parts are wrong.
class FileProblemRead {
public:
    explicit FileProblemRead(const std::string& path);
    ~FileProblemRead();
    FileProblemRead(const FileProblemRead&) = delete;
    FileProblemRead& operator=(const FileProblemRead&) = delete;

private:
    std::string m_path;
};

// While it lasts, every report this thread makes is held, and each file told once when it ends,
// in the order first reported: a start that reads a file, then finds it short of texts, tells it
// in one line. The reasons of later reads follow the first read's named ones, before its count.
// The outermost of nested holds tells.
class FileProblemHold {
public:
    FileProblemHold();
    ~FileProblemHold();
    FileProblemHold(const FileProblemHold&) = delete;
    FileProblemHold& operator=(const FileProblemHold&) = delete;
};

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
