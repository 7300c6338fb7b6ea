#include "FileProblemBox.h"

#include "IMessageBoxHost.h"
#include "LangKeys.h"
#include "LangText.h"
#include "platform/files/shown_name.h"
#include "platform/text/codepage.h"
#include "platform/windows/event_loop.h"
#include "textkeys/EnglishTexts.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ProblemFolders {
    std::mutex mutex;
    std::map<std::string, std::vector<platform::FileProblem>> waiting;
    std::set<std::string> told;
};

ProblemFolders& Folders()
{
    static ProblemFolders folders;
    return folders;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('/') + 1); }

// A name longer than this would fill the box's width alone: shortened in the middle, where
// its reason stays whole beside it.
constexpr size_t kLongestShownName = 80;

// A line of the box, and how many of the file's faults it stands for: what a count of the
// lines left out counts.
struct BoxLine {
    std::wstring text;
    size_t faults;
};

// In the chosen language where its file gives the words, else in English.
std::wstring LinesLeftOut(size_t count)
{
    std::wstring words = GetLangText(IDS_FILE_PROBLEM_MORE);
    if (words.find(L"%1") == std::wstring::npos)
        words = L"and %1 more";
    return ReplaceLangArg1(words, std::to_wstring(count));
}

// A key's text with its placeholders %1.. filled in one pass (a name may hold "%2"); where
// the language file's text lacks one, the program's own English text: a damaged file may hold
// any words.
std::wstring Filled(const std::wstring& key, const std::vector<std::wstring>& arguments)
{
    std::wstring text = GetLangText(key);
    for (size_t i = 1; i <= arguments.size(); ++i)
        if (text.find(L"%" + std::to_wstring(i)) == std::wstring::npos)
            text = textkeys::BuiltInEnglish().at(key);
    std::wstring filled;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t n = i + 1 < text.size() ? static_cast<size_t>(text[i + 1] - L'0') : 0;
        if (text[i] == L'%' && n >= 1 && n <= arguments.size()) {
            filled += arguments[n - 1];
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

std::wstring Command(const std::string& command) { return platform::DecodeCodePage(CP_UTF8, command); }

// The command on a line of its own, each: where the package came from is the user's to know. A
// site's settings are removed first, by the command before them: the package puts back only
// what is missing.
std::wstring Restoring(const std::wstring& key, platform::FileRemedy remedy, const std::vector<std::string>& removed)
{
    std::wstring text = GetLangText(key);
    if (!removed.empty())
        text += L"\n" + Command(platform::RemovalCommand(removed));
    return text + L"\n" + Command(platform::RemedyCommand(remedy, platform::PackageFrom::File)) + L"\n" +
           GetLangText(IDS_FILE_PROBLEM_APT_SOURCE) + L"\n" +
           Command(platform::RemedyCommand(remedy, platform::PackageFrom::AptSource));
}

// What the user does about the files of that remedy, in the box's language.
std::wstring RemedyLine(platform::FileRemedy remedy, const std::vector<std::string>& paths)
{
    switch (remedy) {
    case platform::FileRemedy::None: return {};
    case platform::FileRemedy::OwnCopy: return GetLangText(IDS_FILE_PROBLEM_OWN_COPY);
    case platform::FileRemedy::Reinstall: return Restoring(IDS_FILE_PROBLEM_REINSTALL, remedy, {});
    case platform::FileRemedy::RestoreSetting: return Restoring(IDS_FILE_PROBLEM_RESTORE_SETTING, remedy, paths);
    case platform::FileRemedy::Rebuild: return GetLangText(IDS_FILE_PROBLEM_REBUILD);
    }
    return {};
}

std::wstring ShownName(const std::string& text) { return platform::ShownNameText(text, kLongestShownName); }

// The file by the name the program reads it, and where a link leads: the link is what the user
// knows, the file it leads to what is wrong. In a box of several files a name is told within
// the folder the box names.
std::wstring NameOf(const platform::FileProblem& problem, const std::string& folder)
{
    if (problem.link.empty())
        return ShownName(problem.path.substr(folder.size()));
    return Filled(IDS_FILE_PROBLEM_LINK, {ShownName(problem.link), ShownName(problem.path)});
}

// The reasons of one report, one a line; a last line that counts faulty lines not named is
// said in the box's language and stands for all of them.
std::vector<BoxLine> LinesOf(const platform::FileProblem& problem)
{
    std::vector<BoxLine> lines;
    const std::string& utf8 = problem.what;
    size_t start = 0;
    while (true) {
        const size_t end = utf8.find('\n', start);
        // A damaged file's bytes are marked as a name's are: a control character drawn as it is
        // ends the text (a NUL) or draws nothing that says it is there. A name a reason quotes
        // is shown in it already.
        lines.push_back({platform::ShownLineText(utf8.substr(start, end - start)), 1});
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (problem.more > 0)
        lines.back() = {LinesLeftOut(problem.more), problem.more};
    return lines;
}

// The path and the reason are data, shown as they are: the language files that would give
// the box its words may be the very files it tells of. The reports of one file, its message
// and the reasons that joined it later, are told together under its name. Where the box tells
// several files, each file's first reason comes before any file's further ones, each line
// under its file's name: a box that holds a few lines names every file it can.
std::vector<BoxLine> BoxLines(const std::string& folder, const std::vector<platform::FileProblem>& problems)
{
    std::vector<const platform::FileProblem*> files;  // each file's first report
    for (const platform::FileProblem& problem : problems)
        if (std::none_of(files.begin(), files.end(), [&](const auto* file) { return file->path == problem.path; }))
            files.push_back(&problem);
    if (files.size() == 1) {
        std::vector<BoxLine> lines{{NameOf(*files.front(), {}), 0}};
        for (const platform::FileProblem& problem : problems)
            for (BoxLine& line : LinesOf(problem))
                lines.push_back(std::move(line));
        return lines;
    }
    std::vector<BoxLine> lines{{ShownName(folder), 0}};
    std::vector<BoxLine> further;
    for (const platform::FileProblem* file : files) {
        const std::wstring name = NameOf(*file, folder) + L": ";
        bool first = true;
        for (const platform::FileProblem& problem : problems)
            if (problem.path == file->path)
                for (BoxLine& line : LinesOf(problem)) {
                    (first ? lines : further).push_back({name + line.text, line.faults});
                    first = false;
                }
    }
    lines.insert(lines.end(), further.begin(), further.end());
    return lines;
}

// What to do, each once: the files of one folder are mostly mended alike, and the settings to
// remove are removed by one command.
std::wstring ClosingOf(const std::vector<platform::FileProblem>& problems)
{
    std::vector<platform::FileRemedy> remedies;
    for (const platform::FileProblem& problem : problems)
        if (problem.remedy != platform::FileRemedy::None &&
            std::find(remedies.begin(), remedies.end(), problem.remedy) == remedies.end())
            remedies.push_back(problem.remedy);
    std::wstring closing;
    for (const platform::FileRemedy remedy : remedies) {
        std::vector<std::string> paths;
        for (const platform::FileProblem& problem : problems)
            if (problem.remedy == remedy)
                paths.push_back(problem.path);
        closing += (closing.empty() ? L"" : L"\n") + RemedyLine(remedy, paths);
    }
    return closing;
}

void ShowFolder(const std::string& folder)
{
    std::vector<platform::FileProblem> problems;
    {
        std::lock_guard lock(Folders().mutex);
        problems = std::move(Folders().waiting[folder]);
        Folders().waiting.erase(folder);
        Folders().told.insert(folder);
    }
    const std::vector<BoxLine> lines = BoxLines(folder, problems);
    std::vector<std::wstring> texts;
    for (const BoxLine& line : lines)
        texts.push_back(line.text);
    // The lines left out are the last ones: counted by the faults they stand for.
    const auto left_out = [lines](size_t count) {
        size_t faults = 0;
        for (size_t i = lines.size() - std::min(count, lines.size()); i < lines.size(); ++i)
            faults += lines[i].faults;
        return LinesLeftOut(faults);
    };
    if (vudo::IMessageBoxHost* host = vudo::GetMessageBoxHost())
        host->ShowLinesMessage(nullptr, texts, left_out, 0, ClosingOf(problems));
}

}  // namespace

void ShowFileProblem(const platform::FileProblem& problem)
{
    const std::string folder = FolderOf(problem.path);
    bool first = false;
    {
        std::lock_guard lock(Folders().mutex);
        if (Folders().told.contains(folder))
            return;
        std::vector<platform::FileProblem>& problems = Folders().waiting[folder];
        first = problems.empty();
        // A reason found later in a file that waits joins it: the file is named once.
        problems.push_back(problem);
    }
    if (first)
        platform::PostToUiThread([folder] { ShowFolder(folder); });
}

void ForgetFileProblemFolders()
{
    std::lock_guard lock(Folders().mutex);
    Folders().told.clear();
}
