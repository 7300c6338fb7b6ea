/*
 * Resolves server hosts on worker threads and brings each answer back to the thread that created
 * the parser. StartParse records a request in pending_ and starts a Worker, which calls Resolve
 * and posts kParserDoneMessage to a hidden window; OnMessage then hands the result to the manager.
 * The creating thread must therefore pump messages. Destruction does not wait for workers: it
 * nulls the window in the shared ParserWindowRef, and a worker that sees null leaves its request
 * alone.
 */
#include "Server/ServerParserManage.h"

#include "Server/ServerAddressFunctions.h"
#include "Server/ServerManage.h"

#include "platform/core/handles.h"
#include "platform/threads/threads.h"
#include "platform/windows/window.h"

#include <atomic>
#include <mutex>
#include <sstream>

namespace ServerMan {

// Shared by the parser and its running workers; whoever drops the last reference frees it. A
// null window means the parser is gone.
struct ParserWindowRef {
    HWND window = nullptr;
    // One for the parser and one for each of its workers: 3 with two look-ups running, 2 once the
    // parser has gone.
    int count = 0;
};

struct ParseRequest {
    std::uint32_t serverId = 0;
    // Until this is true, host is the name to resolve; afterwards host and port are the answer.
    bool ok = false;
    std::wstring host;
    std::wstring base;
    std::uint16_t port = 0;
};

namespace {

struct StartRecord {
    ParseRequest* request;
    ParserWindowRef* ref;
};

// Guards every window reference, the requests while workers may use them, the class count and
// the parsers' destruction.
std::mutex& ParserLock()
{
    static std::mutex lock;
    return lock;
}

int g_class_count = 0;
std::atomic<int> g_running_workers{0};

const std::string& ClassName(WNDPROC procedure)
{
    // Built once, so registering, creating and unregistering share one name. The procedure's
    // address keeps it apart from another module's copy of this code.
    static const std::string name = [procedure] {
        std::ostringstream text;
        text << reinterpret_cast<const void*>(procedure) << " serverman server parser";
        return text.str();
    }();
    return name;
}

// Drops one reference; frees the record when it was the last. Called under the lock.
void ReleaseRef(ParserWindowRef* ref)
{
    if (--ref->count == 0)
        delete ref;
}

std::wstring Resolve(const std::wstring& host, const std::wstring& base, std::uint16_t& port)
{
    port = 0;
    if (IsIPv4Text(host))
        return host;
    std::wstring text;
    if (LookupHostOverHttp(base, host, text, port))
        return text;
    // A failed look-up may have written a port, which must not be paired with a host found by name
    // resolution.
    port = 0;
    if (ResolveHostByName(host, text))
        return text;
    // Text that fails the strict check above but still reads as a non-zero address is kept as
    // written.
    if (IpTextValue(host) != 0)
        return host;
    return std::wstring();
}

} // namespace

CServerParserManage::CServerParserManage(CServerManage* owner) : owner_(owner)
{
    const std::string& name = ClassName(&CServerParserManage::WindowProc);
    {
        std::lock_guard lock(ParserLock());
        // The first live parser registers the window class and the last one removes it.
        if (++g_class_count == 1) {
            WNDCLASSEXA window_class{};
            window_class.cbSize = sizeof(window_class);
            window_class.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
            window_class.lpfnWndProc = &CServerParserManage::WindowProc;
            window_class.lpszMenuName = "";
            window_class.lpszClassName = name.c_str();
            RegisterClassExA(&window_class);
        }
    }
    window_ = CreateWindowExA(0, name.c_str(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (window_ != nullptr) {
        ShowWindow(window_, SW_HIDE);
        // Messages sent during creation find no user data yet and go to DefWindowProcA.
        SetWindowLongA(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ref_ = new ParserWindowRef{window_, 1};
}

CServerParserManage::~CServerParserManage()
{
    {
        std::lock_guard lock(ParserLock());
        if (window_ != nullptr) {
            // DestroyWindow calls WindowProc before it returns; with the user data cleared, those
            // messages no longer reach this parser. Windows lets only the creating thread destroy
            // a window, so the parser must end on that thread.
            SetWindowLongA(window_, GWL_USERDATA, 0);
            DestroyWindow(window_);
            window_ = nullptr;
        }
        // Must come before the deletes: workers check it under the lock and then keep off their
        // requests.
        ref_->window = nullptr;
        ReleaseRef(ref_);
        ref_ = nullptr;
        for (ParseRequest* request : pending_)
            delete request;
        pending_.clear();
    }
    owner_ = nullptr;
    std::lock_guard lock(ParserLock());
    if (--g_class_count == 0)
        UnregisterClassA(ClassName(&CServerParserManage::WindowProc).c_str(), nullptr);
}

bool CServerParserManage::SetUrl(const wchar_t* url)
{
    base_ = url == nullptr ? std::wstring() : std::wstring(url);
    return true;
}

int CServerParserManage::RunningWorkers() { return g_running_workers.load(); }

bool CServerParserManage::StartParse(std::uint32_t serverId, const std::wstring& host)
{
    if (window_ == nullptr)
        return false;
    std::lock_guard lock(ParserLock());
    // Taken on the worker's behalf before it exists. If the thread cannot start, it is given back
    // below and cannot reach 0, as the parser holds its own.
    ++ref_->count;
    auto* request = new ParseRequest{serverId, false, host, base_, 0};
    auto* start = new StartRecord{request, ref_};
    ++g_running_workers;
    // Starts suspended, so the request is in pending_ before the thread can run.
    HANDLE thread = CreateThread(nullptr, 0, &CServerParserManage::Worker, start, CREATE_SUSPENDED, nullptr);
    if (thread == nullptr) {
        --g_running_workers;
        --ref_->count;
        delete request;
        delete start;
        return false;
    }
    pending_.insert(request);
    ResumeThread(thread);
    CloseHandle(thread);
    return true;
}

DWORD WINAPI CServerParserManage::Worker(LPVOID parameter)
{
    auto* start = static_cast<StartRecord*>(parameter);
    ParseRequest* request = start->request;
    ParserWindowRef* ref = start->ref;
    delete start;

    try {
        std::wstring host;
        std::wstring base;
        bool gone = false;
        {
            std::lock_guard lock(ParserLock());
            gone = ref->window == nullptr;
            if (!gone) {
                // Copied because the request may be deleted once the lock is released.
                host = request->host;
                base = request->base;
                request->ok = false;
            }
        }
        if (!gone) {
            std::uint16_t port = 0;
            // Runs without the lock, since network waits would otherwise hold up other parsers and
            // their destruction.
            std::wstring text = Resolve(host, base, port);
            std::lock_guard lock(ParserLock());
            if (ref->window != nullptr) {
                request->ok = !text.empty();
                if (request->ok) {
                    request->host = text;
                    request->port = port;
                }
            }
        }
    } catch (...) {
        // A failed resolution is answered like any other: ok stays false.
    }

    {
        std::lock_guard lock(ParserLock());
        HWND window = ref->window;
        ReleaseRef(ref);
        // Posted under the lock, so the destructor cannot destroy the window between the check and
        // the post.
        if (window != nullptr)
            PostMessageA(window, kParserDoneMessage, reinterpret_cast<WPARAM>(request), 0);
    }
    --g_running_workers;
    return 0;
}

LRESULT CALLBACK CServerParserManage::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* parser = reinterpret_cast<CServerParserManage*>(GetWindowLongA(window, GWL_USERDATA));
    if (parser == nullptr)
        return DefWindowProcA(window, message, wparam, lparam);
    return parser->OnMessage(message, wparam, lparam);
}

LRESULT CServerParserManage::OnMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message != kParserDoneMessage)
        return DefWindowProcA(window_, message, wparam, lparam);
    auto* request = reinterpret_cast<ParseRequest*>(wparam);
    // Only a request of this parser that is still pending is read.
    if (pending_.erase(request) == 0)
        return 0;
    std::uint32_t serverId = request->serverId;
    bool ok = request->ok;
    // After a failure the request still holds the name asked for, so an empty host is delivered
    // instead.
    std::wstring host = ok ? request->host : std::wstring();
    std::uint16_t port = ok ? request->port : 0;
    delete request;
    if (owner_ != nullptr)
        owner_->DeliverHostResolved(serverId, ok, host, port);
    return 0;
}

} // namespace ServerMan
