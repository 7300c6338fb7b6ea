#include "FileProblemBox.h"

#include "IMessageBoxHost.h"
#include "LangKeys.h"
#include "LangText.h"
#include "platform/text/codepage.h"
#include "platform/windows/event_loop.h"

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

// A control character drawn as it is ends the text (a NUL) or draws nothing that says it is
// there: a damaged file's bytes are shown as the replacement character.
std::wstring Visible(std::wstring text)
{
    for (wchar_t& c : text)
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            c = L'\uFFFD';
    return text;
}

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

// The reasons of one report, one a line; a last line that counts faulty lines not named is
// said in the box's language and stands for all of them.
std::vector<BoxLine> LinesOf(const platform::FileProblem& problem)
{
    std::vector<BoxLine> lines;
    const std::string& utf8 = problem.what;
    size_t start = 0;
    while (true) {
        const size_t end = utf8.find('\n', start);
        lines.push_back({Visible(platform::DecodeCodePage(CP_UTF8, utf8.substr(start, end - start))), 1});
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
// and the reasons that joined it later, are told together under its name.
std::vector<BoxLine> BoxLines(const std::string& folder, const std::vector<platform::FileProblem>& problems)
{
    const auto name = [](const std::string& text) {
        return Visible(platform::DecodeCodePage(CP_ACP, platform::ShortenedName(text, kLongestShownName)));
    };
    std::vector<std::string> paths;
    for (const platform::FileProblem& problem : problems)
        if (std::find(paths.begin(), paths.end(), problem.path) == paths.end())
            paths.push_back(problem.path);
    std::vector<BoxLine> lines{{name(paths.size() == 1 ? paths.front() : folder), 0}};
    for (const std::string& path : paths) {
        const size_t first = lines.size();
        for (const platform::FileProblem& problem : problems)
            if (problem.path == path)
                for (BoxLine& line : LinesOf(problem))
                    lines.push_back(std::move(line));
        if (paths.size() > 1)
            lines[first].text = name(path.substr(folder.size())) + L": " + lines[first].text;
    }
    return lines;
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
        host->ShowLinesMessage(nullptr, texts, left_out, 0);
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
