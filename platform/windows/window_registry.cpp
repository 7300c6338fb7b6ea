/*
 * Keeps the process-wide tables of window classes, window records and per-thread message queues,
 * and finds the procedure a message goes to. One mutex guards the tables: the lookup and change
 * methods expect the caller to hold it, while ReleaseQueue and CallWindowProcedure take it
 * themselves and would deadlock if entered with it held. Records point to their thread's queue, so
 * a queue leaves the table and the records in one locked step before it is deleted.
 */
#include "platform/windows/window_registry.h"

#include "platform/core/last_error.h"
#include "platform/windows/message_queue.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cctype>

namespace platform::detail {

// The registry is never deleted, so a thread that finishes late in process exit can still reach
// it.
WindowRegistry& WindowRegistry::Instance()
{
    static auto* instance = new WindowRegistry;
    return *instance;
}

std::string WindowRegistry::ClassKey(const std::string& name)
{
    std::string key = name;
    // Taking each byte as unsigned char keeps bytes above 127 from reaching tolower as negative
    // values, which is undefined.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

ATOM WindowRegistry::AddClass(const std::string& name, WNDPROC proc, UINT style)
{
    const std::string key = ClassKey(name);
    if (classes_.count(key))
        return 0;
    const ATOM atom = next_atom_++;
    classes_.emplace(key, WindowClass{proc, style, atom});
    return atom;
}

std::optional<WindowClass> WindowRegistry::FindClass(const std::string& name) const
{
    const auto it = classes_.find(ClassKey(name));
    if (it == classes_.end())
        return std::nullopt;
    return it->second;
}

bool WindowRegistry::HasWindowsOf(const std::string& name) const
{
    const std::string key = ClassKey(name);
    return std::any_of(windows_.begin(), windows_.end(), [&](const auto& w) { return w.second.class_key == key; });
}

// Does not look for windows of the class; a caller that must refuse while some exist asks
// HasWindowsOf under the same lock.
bool WindowRegistry::RemoveClass(const std::string& name)
{
    return classes_.erase(ClassKey(name)) > 0;
}

WindowRecord& WindowRegistry::AddWindow()
{
    const auto handle = reinterpret_cast<HWND>(next_handle_);
    // Handles run 0x10010, 0x10012 and so on, and RemoveWindow gives none back.
    next_handle_ += 2;
    WindowRecord& record = windows_[handle];
    record.handle = handle;
    return record;
}

WindowRecord* WindowRegistry::Find(HWND handle)
{
    const auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : &it->second;
}

WindowRecord* WindowRegistry::FindOrFail(HWND handle)
{
    WindowRecord* record = Find(handle);
    if (!record)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return record;
}

void WindowRegistry::RemoveWindow(HWND handle)
{
    windows_.erase(handle);
}

std::vector<HWND> WindowRegistry::ChildrenOf(HWND parent) const
{
    std::vector<HWND> children;
    for (const auto& [handle, record] : windows_)
        if (record.parent == parent)
            children.push_back(handle);
    return children;
}

MessageQueue* WindowRegistry::QueueForCurrentThread()
{
    QThread* thread = QThread::currentThread();
    const auto found = queues_.find(thread);
    if (found != queues_.end())
        return found->second;
    auto* queue = new MessageQueue;
    queues_.emplace(thread, queue);
    const bool main_thread = QCoreApplication::instance() && QCoreApplication::instance()->thread() == thread;
    // A thread that is restarted connects again; the extra ReleaseQueue call then finds no entry
    // and returns.
    if (!main_thread)
        QObject::connect(thread, &QThread::finished, [thread] { WindowRegistry::Instance().ReleaseQueue(thread); });
    return queue;
}

void WindowRegistry::ReleaseQueue(QThread* thread)
{
    MessageQueue* queue = nullptr;
    {
        std::lock_guard lock(mutex_);
        const auto found = queues_.find(thread);
        if (found == queues_.end())
            return;
        queue = found->second;
        queues_.erase(found);
        // Windows left on the thread can no longer receive posted messages.
        for (auto& [handle, record] : windows_)
            if (record.queue == queue)
                record.queue = nullptr;
    }
    delete queue;
}

LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC proc = nullptr;
    {
        auto lock = WindowRegistry::Instance().Lock();
        if (const WindowRecord* record = WindowRegistry::Instance().Find(window))
            proc = record->proc;
    }
    // Called after the lock is released, because a procedure may come back into the registry and
    // the mutex is not recursive.
    return proc ? proc(window, message, wparam, lparam) : 0;
}

}  // namespace platform::detail
