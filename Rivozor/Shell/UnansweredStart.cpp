#include "UnansweredStart.h"

#include "IMessageBoxHost.h"
#include "LangKeys.h"
#include "LangText.h"
#include "platform/files/shown_name.h"
#include "platform/text/codepage.h"

#include <cstdio>
#include <string>

namespace {

using Kind = platform::ShowAnswer::Kind;

// A path longer than a socket's fills more than the box's width on the smallest screen.
constexpr size_t kLongestShownPath = 100;

// What is in the socket's place, in the box's language.
std::wstring InTheWayText(const platform::InTheWay& in_the_way)
{
    switch (in_the_way.kind) {
    case platform::InTheWay::Kind::OtherUsersFile:
        return ReplaceLangArg1(GetLangText(IDS_RUNNING_OTHER_USERS_FILE), std::to_wstring(in_the_way.owner));
    case platform::InTheWay::Kind::Folder:
        return GetLangText(IDS_RUNNING_FOLDER);
    case platform::InTheWay::Kind::SymbolicLink:
        return GetLangText(IDS_RUNNING_LINK);
    case platform::InTheWay::Kind::NamedPipe:
        return GetLangText(IDS_RUNNING_NAMED_PIPE);
    case platform::InTheWay::Kind::NotASocket:
        break;
    }
    return GetLangText(IDS_RUNNING_NOT_A_SOCKET);
}

void Tell(const std::string& line, const std::wstring& text)
{
    std::fprintf(stderr, "rivozor: %s\n", line.c_str());
    std::fflush(stderr);
    if (vudo::IMessageBoxHost* host = vudo::GetMessageBoxHost())
        host->ShowTextMessage(nullptr, text, 0);
}

// What to do after what is wrong: a busy copy answers later, a stopped one only once ended.
void TellNoAnswer(std::optional<pid_t> running)
{
    std::string line = "a copy of Rivozor is already running";
    std::wstring text = GetLangText(IDS_RUNNING_NO_ANSWER) + L"\n";
    if (running) {
        const std::string pid = std::to_string(*running);
        line += " (process " + pid + ") and does not answer: wait a moment and start Rivozor again, or end process " +
                pid + " first";
        text += ReplaceLangArg1(GetLangText(IDS_RUNNING_PROCESS), std::to_wstring(*running));
    } else {
        line += " and does not answer: wait a moment and start Rivozor again";
        text += GetLangText(IDS_RUNNING_WAIT);
    }
    Tell(line, text);
}

}  // namespace

void TellUnansweredStart(const platform::ShowAnswer& answer, const std::string& socket,
                         const std::string& folder_variable, std::optional<pid_t> running)
{
    if (!running || answer.kind == Kind::Silent || (answer.kind == Kind::InTheWay && !answer.in_the_way)) {
        TellNoAnswer(running);
        return;
    }
    const std::string pid = std::to_string(*running);
    const std::wstring wide_pid = std::to_wstring(*running);
    // The socket's path on a line of its own: the user may have to find it, or remove what is there.
    const std::wstring path = L"\n" + platform::ShownNameText(socket) + L"\n";
    const std::string shown = platform::ShownName(socket);
    std::string line = "a copy of Rivozor is already running (process " + pid + ") and cannot be reached: ";
    std::wstring text;
    switch (answer.kind) {
    case Kind::InTheWay:
        line += platform::Describe(*answer.in_the_way) + " is in the place of its socket " + shown + ": end process " +
                pid + ", then remove " + shown + " and start Rivozor again";
        text = ReplaceLangArg1(GetLangText(IDS_RUNNING_IN_THE_WAY), InTheWayText(*answer.in_the_way)) + path +
               ReplaceLangArg1(GetLangText(IDS_RUNNING_REMOVE), wide_pid);
        break;
    case Kind::PathTooLong:
        line += "the path of its socket " + shown +
                " is longer than a socket's path may be (107 bytes): end process " + pid +
                ", then start Rivozor again with a shorter " + folder_variable;
        // Shortened in the middle: the box shows where it is, the line all of it.
        text = GetLangText(IDS_RUNNING_TOO_LONG) + L"\n" +
               platform::ShownNameText(socket, kLongestShownPath) + L"\n" +
               ReplaceLangArg2(ReplaceLangArg1(GetLangText(IDS_RUNNING_SHORTER), wide_pid),
                               platform::DecodeCodePage(CP_ACP, folder_variable));
        break;
    default:
        line += "nothing listens for a second start at its socket " + shown + ": end process " + pid +
                " and start Rivozor again";
        text = GetLangText(IDS_RUNNING_NOT_LISTENING) + path + ReplaceLangArg1(GetLangText(IDS_RUNNING_END), wide_pid);
        break;
    }
    Tell(line, text);
}
