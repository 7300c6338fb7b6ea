#include "platform/windows/display_reach.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace platform {

namespace {

bool Named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// The value of a toolkit option that takes the next word (-platform NAME, --platform NAME).
const char* OptionValue(int argc, const char* const* argv, std::string_view name)
{
    const char* value = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view word = argv[i];
        if (word.starts_with("--"))
            word.remove_prefix(1);
        if (word.starts_with('-') && word.substr(1) == name)
            value = argv[++i];
    }
    return value;
}

// The platforms the toolkit tries in turn: "wayland;xcb", each perhaps with ":options".
std::vector<std::string_view> Platforms(std::string_view list)
{
    std::vector<std::string_view> names;
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        const std::string_view entry = list.substr(0, end);
        names.push_back(entry.substr(0, entry.find(':')));
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return names;
}

void (*unreachable_report)(const std::string&) = nullptr;
QtMessageHandler next_handler = nullptr;
std::string tried;  // what the toolkit could not reach, in its order

void Pass(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (next_handler != nullptr)
        next_handler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Outside input bound for a terminal.
std::string Printable(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return text;
}

void NoteTried(const std::string& what)
{
    tried += (tried.empty() ? "" : "; ") + what;
}

// Each platform the toolkit tries tells that it cannot connect (xcb as a warning, wayland as a
// critical message); with no other left the toolkit ends with a fatal message, which ends the
// run here instead.
void WatchToolkitStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const QLatin1String kNoX("could not connect to display");
    const std::string_view category = context.category != nullptr ? context.category : "";
    if (type == QtWarningMsg && category == "qt.qpa.xcb" && message.startsWith(kNoX)) {
        const std::string name = Printable(message.mid(kNoX.size()).trimmed().toStdString());
        NoteTried(name.empty() ? "DISPLAY is unset" : "no X server answers at DISPLAY " + name);
        return;
    }
    if (type == QtCriticalMsg && message.startsWith(QLatin1String("Failed to create wl_display"))) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        NoteTried("no Wayland compositor answers at WAYLAND_DISPLAY " + Printable(name != nullptr ? name : ""));
        return;
    }
    // The toolkit's notes that it passes over a platform it could not start.
    if (!tried.empty() && type != QtFatalMsg && category == "qt.qpa.plugin")
        return;
    if (!tried.empty() && type == QtFatalMsg && message.contains(QLatin1String("no Qt platform plugin"))) {
        unreachable_report(tried);
        std::exit(1);
    }
    Pass(type, context, message);
}

}  // namespace

std::optional<std::string> MissingDisplay(int argc, const char* const* argv)
{
    const bool x11 = Named("DISPLAY") || OptionValue(argc, argv, "display") != nullptr;
    const char* chosen = OptionValue(argc, argv, "platform");
    if ((chosen == nullptr || *chosen == '\0') && Named("QT_QPA_PLATFORM"))
        chosen = std::getenv("QT_QPA_PLATFORM");
    if (chosen == nullptr || *chosen == '\0') {
        if (x11 || Named("WAYLAND_DISPLAY"))
            return std::nullopt;
        return "DISPLAY and WAYLAND_DISPLAY are unset";
    }
    for (const std::string_view name : Platforms(chosen)) {
        if (name != "xcb" || x11)
            return std::nullopt;
    }
    return "DISPLAY is unset";
}

void EndWhenDisplayUnreachable(void (*report)(const std::string& what))
{
    if (unreachable_report == nullptr)
        next_handler = qInstallMessageHandler(&WatchToolkitStart);
    unreachable_report = report;
}

}  // namespace platform
