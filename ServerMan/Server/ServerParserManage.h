#pragma once

#include "platform/core/win32_types.h"

#include <cstdint>
#include <set>
#include <string>

namespace ServerMan {

class CServerManage;
struct ParseRequest;
struct ParserWindowRef;

// Resolves servers' host names on worker threads, one per request, and hands each answer back
// on the thread that owns the parser, through a hidden window, as the owner's
// DeliverHostResolved. A resolution tries the dotted text itself, the HTTP look-up service at
// the base set by SetUrl, the system's name resolution, then the text as an address.
class CServerParserManage {
public:
    static constexpr UINT kParserDoneMessage = WM_APP + 1;

    explicit CServerParserManage(CServerManage* owner);
    virtual ~CServerParserManage();
    CServerParserManage(const CServerParserManage&) = delete;
    CServerParserManage& operator=(const CServerParserManage&) = delete;

    // False when the parser has no window or no worker could be started; the answer always
    // comes later, never from this call.
    bool StartParse(std::uint32_t serverId, const std::wstring& host);
    bool SetUrl(const wchar_t* url);
    const std::wstring& GetUrl() const { return base_; }

    // Workers of every parser still running (a parser's destruction does not wait for them).
    static int RunningWorkers();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static DWORD WINAPI Worker(LPVOID start);
    LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);

    CServerManage* owner_;
    HWND window_ = nullptr;
    ParserWindowRef* ref_ = nullptr;
    std::set<ParseRequest*> pending_;
    std::wstring base_;
};

} // namespace ServerMan
