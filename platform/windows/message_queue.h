#pragma once
// One per thread that owns windows: receives the messages posted to those windows, in the
// order posted, and dispatches each to its window (a destroyed window's messages are dropped).

#include "platform/core/win32_types.h"

#include <QEvent>
#include <QObject>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::detail {

// A message sent from another thread: the sender waits until the window's thread ran the
// procedure, or until that thread's queue went (then the answer is 0).
class SentMessage {
public:
    void Complete(LRESULT result);
    LRESULT Wait();

private:
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    LRESULT result_ = 0;
};

class MessageQueue : public QObject {
public:
    ~MessageQueue() override;

    void Post(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // With the registry lock held, so that the queue cannot go while the message is handed over.
    void Send(HWND window, UINT message, WPARAM wparam, LPARAM lparam, const std::shared_ptr<SentMessage>& sent);

protected:
    bool event(QEvent* event) override;

private:
    std::vector<std::weak_ptr<SentMessage>> sent_;  // under the registry lock
};

}  // namespace platform::detail
