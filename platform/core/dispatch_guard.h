#pragma once
// No exception crosses the toolkit's event loop: window procedures, timer callbacks and
// posted tasks run inside this guard. An exception that reaches it is handed to the
// unhandled-exception handler, which by default reports it on stderr and ends the program
// with a non-zero status (an application may install one that also shows it).

#include <exception>
#include <functional>

namespace platform {

using UnhandledExceptionHandler = std::function<void(const std::exception_ptr&)>;

// Null restores the default.
void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);

namespace detail {
void RunGuarded(const std::function<void()>& work);
}

}  // namespace platform
