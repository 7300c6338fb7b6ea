#pragma once

#include "platform/core/win32_types.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vudo {

// The program's message box; the custom controls provide it. Flags 0: OK; 1: OK and Cancel.
class IMessageBoxHost {
public:
    // Titled with the product name.
    virtual int ShowTextMessage(HWND owner, const std::wstring& text, int flags) = 0;
    virtual int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& title, int flags) = 0;
    // A head and a list, one a line, titled with the product name: the box shows the lines
    // it holds whole and more(n) for the n it leaves out, then the closing line (what to do),
    // where there is one, whatever it leaves out. Without a box of its own to measure, a host
    // shows every line.
    virtual int ShowLinesMessage(HWND owner, const std::vector<std::wstring>& lines,
                                 const std::function<std::wstring(size_t)>& more, int flags,
                                 const std::wstring& closing);

protected:
    ~IMessageBoxHost() = default;
};

// Installed at start-up; without one a message box is not shown and answers IDCANCEL.
void SetMessageBoxHost(IMessageBoxHost* host);
IMessageBoxHost* GetMessageBoxHost();

} // namespace vudo
