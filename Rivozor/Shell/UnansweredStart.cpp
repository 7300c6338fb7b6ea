#include "UnansweredStart.h"

#include "IMessageBoxHost.h"
#include "LangKeys.h"
#include "LangText.h"

#include <cstdio>
#include <string>

void TellUnansweredStart(std::optional<pid_t> running)
{
    if (running)
        std::fprintf(stderr, "rivozor: a copy of Rivozor is already running (process %d) and does not answer\n",
                     static_cast<int>(*running));
    else
        std::fprintf(stderr, "rivozor: a copy of Rivozor is already running and does not answer\n");
    std::fflush(stderr);
    std::wstring text = GetLangText(IDS_RUNNING_NO_ANSWER);
    if (running)
        text += L"\n" + ReplaceLangArg1(GetLangText(IDS_RUNNING_PROCESS), std::to_wstring(*running));
    if (vudo::IMessageBoxHost* host = vudo::GetMessageBoxHost())
        host->ShowTextMessage(nullptr, text, 0);
}
