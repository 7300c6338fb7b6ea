#include "FileProblemBox.h"

#include "IMessageBoxHost.h"
#include "platform/text/codepage.h"
#include "platform/windows/event_loop.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

struct WaitingBoxes {
    std::mutex mutex;
    std::map<std::string, std::vector<platform::FileProblem>> by_folder;
};

WaitingBoxes& Waiting()
{
    static WaitingBoxes boxes;
    return boxes;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('/') + 1); }

// The path and the reason are data, shown as they are: the language files that would give
// the box its words may be the very files it tells of.
std::wstring BoxText(const std::string& folder, const std::vector<platform::FileProblem>& problems)
{
    const auto wide = [](const std::string& text, UINT code_page) { return platform::DecodeCodePage(code_page, text); };
    if (problems.size() == 1)
        return wide(problems.front().path, CP_ACP) + L"\n" + wide(problems.front().what, CP_UTF8);
    std::wstring text = wide(folder, CP_ACP);
    for (const platform::FileProblem& problem : problems)
        text += L"\n" + wide(problem.path.substr(folder.size()), CP_ACP) + L": " + wide(problem.what, CP_UTF8);
    return text;
}

void ShowFolder(const std::string& folder)
{
    std::vector<platform::FileProblem> problems;
    {
        std::lock_guard lock(Waiting().mutex);
        problems = std::move(Waiting().by_folder[folder]);
        Waiting().by_folder.erase(folder);
    }
    if (vudo::IMessageBoxHost* host = vudo::GetMessageBoxHost())
        host->ShowTextMessage(nullptr, BoxText(folder, problems), 0);
}

}  // namespace

void ShowFileProblem(const platform::FileProblem& problem)
{
    const std::string folder = FolderOf(problem.path);
    bool first = false;
    {
        std::lock_guard lock(Waiting().mutex);
        std::vector<platform::FileProblem>& problems = Waiting().by_folder[folder];
        first = problems.empty();
        problems.push_back(problem);
    }
    if (first)
        platform::PostToUiThread([folder] { ShowFolder(folder); });
}
