#pragma once
// The process's toolkit application object: an event loop for timers, sockets and posted
// messages, and windows when they are needed. Exactly one lives, on the UI thread, for as
// long as the program (or a test binary) runs.

#include <memory>

namespace platform {

class Application {
public:
    enum class Kind {
        Core,     // event loop only: timers, sockets, messages
        Windows,  // and windows
    };

    // argc must outlive the object (the toolkit keeps a reference to it).
    Application(int& argc, char** argv, Kind kind);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the event loop until Quit; returns the code given to Quit.
    static int Exec();
    // Ends Exec's loop and every loop nested in it. Outside Exec it does nothing: the toolkit
    // would keep the quit for the thread, and every event loop entered later (a modal popup's,
    // a bounded wait's) would return at once.
    static void Quit(int code);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
