#include "RivozorSettings.h"

#include "AppPaths.h"

#include "platform/files/file_problems.h"
#include "platform/files/text_file_lines.h"
#include "platform/text/codepage.h"

#include <map>
#include <mutex>
#include <optional>

namespace {

// A value holds at most this many characters; the rest of a longer one is dropped as it is
// read, so that a damaged file costs no more memory than a sound one.
constexpr size_t kValueLimit = 259;
// Of a longer line only this much is looked at: room for any name before its value.
constexpr size_t kLineLimit = 4096;

struct Settings {
    std::mutex mutex;
    std::string override_path;
    std::string read_from;
    std::optional<std::map<std::string, std::string>> values;
};

Settings& TheSettings()
{
    static Settings settings;
    return settings;
}

std::string PathLocked(const Settings& settings)
{
    if (!settings.override_path.empty())
        return settings.override_path;
    return GetAppFolderA() + "/RivozorCfg/Rivozor.ini";
}

std::wstring_view Trimmed(std::wstring_view text)
{
    constexpr std::wstring_view kSpace = L" \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::wstring_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string Narrow(std::wstring_view text) { return platform::EncodeCodePage(CP_ACP, std::wstring(text)); }

// The first value of each name, read in one pass.
std::map<std::string, std::string> ReadSettings(const std::string& path)
{
    std::map<std::string, std::string> values;
    size_t line = 0;
    bool continued = false;  // the piece at hand goes on with the line before
    const platform::TextFileRead file = platform::ReadTextFileLines(
        path, platform::TextFileEncoding::kMarkedOrAnsi, kLineLimit, [&](std::wstring_view piece) {
            const bool rest_of_line = continued;
            // A full piece without its line feed: the line goes on.
            continued = piece.size() >= kLineLimit && piece.back() != L'\n';
            if (rest_of_line)
                return;
            ++line;
            const std::wstring_view text = Trimmed(piece);
            if (text.empty() || text[0] == L';' || text[0] == L'#' || text[0] == L'[')
                return;
            const auto equals = text.find(L'=');
            if (equals == std::wstring_view::npos)
                return;
            const std::string name = Narrow(Trimmed(text.substr(0, equals)));
            std::wstring_view value = Trimmed(text.substr(equals + 1));
            if (values.contains(name))
                return;
            if (continued || value.size() > kValueLimit) {
                value = value.substr(0, kValueLimit);
                platform::ReportFileProblem(path,
                                            "line " + std::to_string(line) + ": " + name + "= holds more than " +
                                                std::to_string(kValueLimit) + " characters",
                                            name);
            }
            values.emplace(name, Narrow(value));
        });
    if (!file.read) {
        if (!file.missing)
            platform::ReportFileProblem(path, file.why);
        return {};
    }
    return values;
}

}  // namespace

std::string RivozorSettingsPath()
{
    std::lock_guard lock(TheSettings().mutex);
    return PathLocked(TheSettings());
}

std::string ReadRivozorSetting(const std::string& name, const std::string& fallback)
{
    Settings& settings = TheSettings();
    std::lock_guard lock(settings.mutex);
    const std::string path = PathLocked(settings);
    if (!settings.values || settings.read_from != path) {
        settings.values = ReadSettings(path);
        settings.read_from = path;
    }
    const auto found = settings.values->find(name);
    return found == settings.values->end() || found->second.empty() ? fallback : found->second;
}

void SetRivozorSettingsFile(const std::string& path)
{
    Settings& settings = TheSettings();
    std::lock_guard lock(settings.mutex);
    settings.override_path = path;
    settings.values.reset();
}
