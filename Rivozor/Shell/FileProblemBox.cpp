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

// A control character drawn as it is ends the text (a NUL) or draws nothing that says it is
// there: a damaged file's bytes are shown as the replacement character.
std::wstring Visible(std::wstring text)
{
    for (wchar_t& c : text)
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            c = L'\uFFFD';
    return text;
}

std::vector<std::wstring> LinesOf(const std::string& utf8)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (true) {
        const size_t end = utf8.find('\n', start);
        lines.push_back(Visible(platform::DecodeCodePage(CP_UTF8, utf8.substr(start, end - start))));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// The path and the reason are data, shown as they are: the language files that would give
// the box its words may be the very files it tells of.
std::vector<std::wstring> BoxLines(const std::string& folder, const std::vector<platform::FileProblem>& problems)
{
    const auto path = [](const std::string& text) { return Visible(platform::DecodeCodePage(CP_ACP, text)); };
    std::vector<std::wstring> lines;
    if (problems.size() == 1) {
        lines.push_back(path(problems.front().path));
        for (std::wstring& line : LinesOf(problems.front().what))
            lines.push_back(std::move(line));
        return lines;
    }
    lines.push_back(path(folder));
    for (const platform::FileProblem& problem : problems) {
        std::vector<std::wstring> what = LinesOf(problem.what);
        what.front() = path(problem.path.substr(folder.size())) + L": " + what.front();
        for (std::wstring& line : what)
            lines.push_back(std::move(line));
    }
    return lines;
}

// In the chosen language where its file gives the words, else in English.
std::wstring LinesLeftOut(size_t count)
{
    std::wstring words = GetLangText(IDS_FILE_PROBLEM_MORE);
    if (words.find(L"%1") == std::wstring::npos)
        words = L"and %1 more";
    return ReplaceLangArg1(words, std::to_wstring(count));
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
    if (vudo::IMessageBoxHost* host = vudo::GetMessageBoxHost())
        host->ShowLinesMessage(nullptr, BoxLines(folder, problems), &LinesLeftOut, 0);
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
        const auto same = std::find_if(problems.begin(), problems.end(),
                                       [&](const platform::FileProblem& waiting) { return waiting.path == problem.path; });
        if (same != problems.end())
            same->what += "\n" + problem.what;
        else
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
