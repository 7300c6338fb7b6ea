#include "UnansweredStart.h"

#include "IMessageBoxHost.h"
#include "LangKeys.h"
#include "LangText.h"

#include <cstdio>
#include <string>

void TellUnansweredStart(std::optional<pid_t> running)
{
    // What to do after what is wrong: a busy copy answers later, a stopped one only once ended.
    if (running)
        std::fprintf(stderr,
                     "rivozor: a copy of Rivozor is already running (process %d) and does not answer: wait a moment and "
                     "start Rivozor again, or end process %d first\n",
                     static_cast<int>(*running), static_cast<int>(*running));
    else
        std::fprintf(stderr, "rivozor: a copy of Rivozor is already running and does not answer: wait a moment and "
                             "start Rivozor again\n");
    std::fflush(stderr);
    std::wstring text = GetLangText(IDS_RUNNING_NO_ANSWER) + L"\n";
    text += running ? ReplaceLangArg1(GetLangText(IDS_RUNNING_PROCESS), std::to_wstring(*running))
                    : GetLangText(IDS_RUNNING_WAIT);
    if (vudo::IMessageBoxHost* host = vudo::GetMessageBoxHost())
        host->ShowTextMessage(nullptr, text, 0);
}
