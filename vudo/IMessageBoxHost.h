#pragma once

#include "platform/core/win32_types.h"

#include <string>

namespace vudo {

// The program's message box; the custom controls provide it. Flags 0: OK; 1: OK and Cancel.
class IMessageBoxHost {
public:
    // Titled with the product name.
    virtual int ShowTextMessage(HWND owner, const std::wstring& text, int flags) = 0;
    virtual int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& title, int flags) = 0;

protected:
    ~IMessageBoxHost() = default;
};

// Installed at start-up; without one a message box is not shown and answers IDCANCEL.
void SetMessageBoxHost(IMessageBoxHost* host);
IMessageBoxHost* GetMessageBoxHost();

} // namespace vudo
