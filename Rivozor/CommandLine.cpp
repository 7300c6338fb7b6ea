#include "CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr char kHelp[] =
    "Usage: rivozor [-l<language id>] [--help] [--version]\n"
    "Finds the network video recorders (NVRs) in this machine's local networks and\n"
    "reads and changes their configuration.\n"
    "\n"
    "Options:\n"
    "  -l<language id>  the language of this run, such as -l1033 (English) or\n"
    "                   -l2052 (Chinese); without it, the language chosen in the\n"
    "                   program, else the system's\n"
    "  -h, --help       print this help and exit\n"
    "  --version        print the version and exit\n"
    "\n"
    "The Qt toolkit's own options, such as -platform NAME, are taken too.\n"
    "See rivozor(1) for the files it reads and writes and the networks it searches.\n";

// How the toolkit takes an option's value.
enum class Value {
    None,
    NextWord,          // -platform offscreen
    NextWordOrJoined,  // -style Fusion, -style=Fusion
    Joined,            // -qmljsdebugger=port:1234
};

struct ToolkitOption {
    std::string_view name;
    Value value;
};

// The toolkit's documented options; it takes each with one dash or two.
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", Value::NextWord},
    {"platformpluginpath", Value::NextWord},
    {"platformtheme", Value::NextWord},
    {"plugin", Value::NextWord},
    {"qwindowgeometry", Value::NextWord},
    {"qwindowicon", Value::NextWord},
    {"qwindowtitle", Value::NextWord},
    {"session", Value::NextWord},
    {"display", Value::NextWord},
    {"geometry", Value::NextWord},
    {"style", Value::NextWordOrJoined},
    {"stylesheet", Value::NextWordOrJoined},
    {"qmljsdebugger", Value::Joined},
    {"reverse", Value::None},
    {"widgetcount", Value::None},
    {"nograb", Value::None},
    {"dograb", Value::None},
};

// How many words, from this one on, the toolkit takes as one of its options (0: none).
int ToolkitWords(std::string_view word)
{
    if (word.starts_with("--"))
        word.remove_prefix(1);
    if (!word.starts_with('-'))
        return 0;
    word.remove_prefix(1);
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    for (const ToolkitOption& option : kToolkitOptions) {
        if (option.name != name)
            continue;
        if (equals != std::string_view::npos)
            return option.value == Value::NextWordOrJoined || option.value == Value::Joined ? 1 : 0;
        switch (option.value) {
        case Value::None: return 1;
        case Value::NextWord:
        case Value::NextWordOrJoined: return 2;
        case Value::Joined: return 0;
        }
    }
    return 0;
}

// A text that did not reach its reader (a full disk, a closed pipe) is a failure said on
// standard error, as the system's own tools say it: a status alone leaves a script guessing.
int Print(const char* text)
{
    errno = 0;
    std::fputs(text, stdout);
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0)
        return 0;
    const int error = errno;
    std::fprintf(stderr, "rivozor: write error%s%s\n", error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
    return 1;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv)
{
    for (int i = 1; i < argc;) {
        const std::string_view word = argv[i];
        if (const int taken = ToolkitWords(word); taken > 0) {
            i += taken;
            continue;
        }
        // -h, -help and -version, which users try first, answer as their "--" spellings
        // rather than start a search.
        if (word == "--help" || word == "-h" || word == "-help")
            return Print(kHelp);
        if (word == "--version" || word == "-version")
            return Print("rivozor " RIVOZOR_VERSION "\n");
        if (word.starts_with("--")) {
            std::fprintf(stderr, "rivozor: unknown option '%s' (rivozor --help lists the options)\n", argv[i]);
            return 2;
        }
        ++i;
    }
    return std::nullopt;
}
