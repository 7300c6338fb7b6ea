#include "platform/windows/display_reach.h"

#include "platform/files/shown_name.h"
#include "platform/windows/run_end.h"
#include "platform/windows/toolkit_messages.h"

#include <QString>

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

// The platforms chosen on the command line or in the environment; nothing when none is.
const char* ChosenPlatforms(int argc, const char* const* argv)
{
    const char* chosen = OptionValue(argc, argv, "platform");
    if ((chosen == nullptr || *chosen == '\0') && Named("QT_QPA_PLATFORM"))
        chosen = std::getenv("QT_QPA_PLATFORM");
    return chosen != nullptr && *chosen != '\0' ? chosen : nullptr;
}

void (*unreachable_report)(const std::string&) = nullptr;
std::string tried;  // what the toolkit could not reach, in its order

void NoteTried(const std::string& what)
{
    tried += (tried.empty() ? "" : "; ") + what;
}

}  // namespace

namespace detail {

// Each platform the toolkit tries tells that it cannot connect (xcb as a warning, wayland as a
// critical message); with no other left the toolkit ends with a fatal message, which ends the
// run here instead.
bool TakenAsUnreachable(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const QLatin1String kNoX("could not connect to display");
    if (unreachable_report == nullptr)
        return false;
    const std::string_view category = context.category != nullptr ? context.category : "";
    if (type == QtWarningMsg && category == "qt.qpa.xcb" && message.startsWith(kNoX)) {
        const std::string name = ShownName(message.mid(kNoX.size()).trimmed().toStdString());
        NoteTried(name.empty() ? "DISPLAY is unset" : "no X server answers at DISPLAY " + name);
        return true;
    }
    if (type == QtCriticalMsg && message.startsWith(QLatin1String("Failed to create wl_display"))) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        NoteTried("no Wayland compositor answers at WAYLAND_DISPLAY " + ShownName(name != nullptr ? name : ""));
        return true;
    }
    // The toolkit's notes that it passes over a platform it could not start.
    if (!tried.empty() && type != QtFatalMsg && category == "qt.qpa.plugin")
        return true;
    // The toolkit's objects are half made: no exit handler may tear them down.
    if (!tried.empty() && type == QtFatalMsg && message.contains(QLatin1String("no Qt platform plugin"))) {
        unreachable_report(tried);
        EndRunWhereItStands(RunEnd::kDisplayUnreachable);
    }
    return false;
}

}  // namespace detail

std::optional<std::string> MissingDisplay(int argc, const char* const* argv)
{
    const bool x11 = Named("DISPLAY") || OptionValue(argc, argv, "display") != nullptr;
    const char* chosen = ChosenPlatforms(argc, argv);
    if (chosen == nullptr) {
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

Displays DisplaysToTry(int argc, const char* const* argv)
{
    const char* chosen = ChosenPlatforms(argc, argv);
    bool xcb = chosen == nullptr;
    bool wayland = chosen == nullptr && Named("WAYLAND_DISPLAY");
    for (const std::string_view name : Platforms(chosen != nullptr ? chosen : "")) {
        xcb = xcb || name == "xcb";
        wayland = wayland || name.starts_with("wayland");
    }
    Displays displays;
    if (xcb) {
        const char* name = OptionValue(argc, argv, "display");
        if (name == nullptr)
            name = std::getenv("DISPLAY");
        displays.x11 = name != nullptr ? name : "";
    }
    if (wayland) {
        const char* name = Named("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "wayland-0";
        const char* folder = std::getenv("XDG_RUNTIME_DIR");
        if (*name == '/')
            displays.wayland = name;
        else if (folder != nullptr && *folder != '\0')
            displays.wayland = std::string(folder) + "/" + name;
    }
    return displays;
}

void NameCompositorByPath(int argc, const char* const* argv)
{
    const Displays displays = DisplaysToTry(argc, argv);
    if (!displays.wayland.empty() && displays.wayland.front() == '/')
        ::setenv("WAYLAND_DISPLAY", displays.wayland.c_str(), 1);
}

void EndWhenDisplayUnreachable(void (*report)(const std::string& what))
{
    detail::WatchToolkitMessages();
    unreachable_report = report;
}

}  // namespace platform
