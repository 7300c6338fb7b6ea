#pragma once
// The signals the program sets itself up for. The ways a desktop session or a terminal asks a
// program to end (SIGTERM, SIGINT, SIGHUP), turned into a call on the UI thread, so that the
// program ends as its user ends it: its windows closed, its cleanup run, its exit status its
// own. The handler only writes a byte to a pipe. Once one signal is taken the next ends the
// process where it stands, as the signals' default does, so that a run whose cleanup hangs can
// still be ended. And SIGPIPE, which ends nothing here.

#include <functional>
#include <memory>

namespace platform {

// From here on a write to a pipe or socket whose other end is closed fails with EPIPE, which
// the writer tells, instead of ending the process without a word: the toolkit writes to the
// display's server without guarding its sends, and a server that has just ended would
// otherwise end the run before the toolkit can report the loss. Called first, before the
// toolkit or any thread starts. Programs started from here get the signal's default back.
void IgnoreBrokenPipes();

// From here on the three signals are caught and kept for a QuitSignalWatch: one that comes
// before any watch lives is handed to the next watch made. A signal the process was started
// with ignored (SIGHUP under nohup, SIGINT in the background) stays ignored. Once per process;
// later calls do nothing.
void CatchQuitSignals();

// While it lives, a caught signal calls on_signal once, on the thread that made the watch,
// from that thread's event loop. Without CatchQuitSignals it watches nothing. Needs the
// toolkit's application.
class QuitSignalWatch {
public:
    explicit QuitSignalWatch(std::function<void()> on_signal);
    ~QuitSignalWatch();
    QuitSignalWatch(const QuitSignalWatch&) = delete;
    QuitSignalWatch& operator=(const QuitSignalWatch&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
