/*
 * Holds the pointer to the current message box host and gives hosts a default that joins a list of
 * lines into one text for ShowTextMessage.
 */
#include "IMessageBoxHost.h"

namespace vudo {

namespace {

// Not owned: replacing it deletes nothing, so the host must outlive its use.
IMessageBoxHost* g_host = nullptr;

} // namespace

int IMessageBoxHost::ShowLinesMessage(HWND owner, const std::vector<std::wstring>& lines,
                                      const std::function<std::wstring(size_t)>&, int flags,
                                      const std::wstring& closing)
{
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? L"" : L"\n") + lines[i];
    text += closing.empty() ? L"" : L"\n" + closing;
    return ShowTextMessage(owner, text, flags);
}

void SetMessageBoxHost(IMessageBoxHost* host) { g_host = host; }
IMessageBoxHost* GetMessageBoxHost() { return g_host; }

} // namespace vudo
