/*
 * Connects the framework's message box and balloon hooks to this library's implementations. The
 * message box host is a stateless adapter that forwards to global functions.
 */
#include "ControlHosts.h"

#include "CDlgMessageBox.h"
#include "CExBalloonTipW.h"
#include "IBalloonHost.h"
#include "IMessageBoxHost.h"

namespace {

class MessageBoxes final : public vudo::IMessageBoxHost {
public:
    int ShowTextMessage(HWND owner, const std::wstring& text, int flags) override
    {
        // The leading :: is needed: without it the method would call itself.
        return ::ShowTextMessage(owner, text, flags);
    }
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& title, int flags) override
    {
        return ::ShowMessageBox(owner, text, title, flags);
    }
    int ShowLinesMessage(HWND owner, const std::vector<std::wstring>& lines,
                         const std::function<std::wstring(size_t)>& more, int flags,
                         const std::wstring& closing) override
    {
        return ::ShowLinesMessage(owner, lines, more, flags, closing);
    }
};

MessageBoxes g_messageBoxes;

} // namespace

void InstallControlHosts()
{
    vudo::SetMessageBoxHost(&g_messageBoxes);
    vudo::SetBalloonHost(&GetGlobalBalloon());
}

void RemoveControlHosts()
{
    // Both hooks are cleared before the balloon is released, so neither can still lead to it.
    vudo::SetBalloonHost(nullptr);
    vudo::SetMessageBoxHost(nullptr);
    ReleaseGlobalBalloon();
}
