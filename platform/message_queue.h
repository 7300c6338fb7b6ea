#pragma once
// One per thread that owns windows: receives the messages posted to those windows, in the
// order posted, and dispatches each to its window (a destroyed window's messages are dropped).

#include "win32_types.h"

#include <QEvent>
#include <QObject>

namespace platform::detail {

class MessageQueue : public QObject {
public:
    void Post(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

protected:
    bool event(QEvent* event) override;
};

}  // namespace platform::detail
