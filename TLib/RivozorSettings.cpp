#include "RivozorSettings.h"

#include "AppPaths.h"

#include "platform/files/file_problems.h"
#include "platform/files/text_file_lines.h"
#include "platform/text/codepage.h"

#include <map>
#include <mutex>
#include <optional>
#include <string_view>

namespace {

// A value holds at most this many characters; the rest of a longer one is dropped as it is
// read, so that a damaged file costs no more memory than a sound one.
constexpr size_t kValueLimit = 259;
// Of a longer line only this much is looked at: room for any name before its value.
constexpr size_t kLineLimit = 4096;

struct Setting {
    std::string value;
    size_t line = 0;
    bool told = false;  // its line was told as read: whatever else is wrong with it, it is told once
};

struct Settings {
    std::mutex mutex;
    std::string override_path;
    std::string read_from;
    std::optional<std::map<std::string, Setting>> values;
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

// The first value of each name, read in one pass; the reader tells the file's faulty lines.
std::map<std::string, Setting> ReadSettings(const std::string& path)
{
    std::map<std::string, Setting> values;
    const platform::TextFileRead file = platform::ReadLineFile(
        path, {platform::TextFileEncoding::kMarkedOrAnsi, kLineLimit, {}}, [&](const platform::TextLine& line) {
            const std::wstring_view text = Trimmed(line.text);
            if (text.empty() || text[0] == L';' || text[0] == L'#' || text[0] == L'[')
                return platform::LineUse::Skipped();
            const auto equals = text.find(L'=');
            if (equals == std::wstring_view::npos)
                return platform::LineUse::Bad("not a setting of the form Name=Value");
            const std::string name = Narrow(Trimmed(text.substr(0, equals)));
            const std::wstring_view value = Trimmed(text.substr(equals + 1));
            if (values.contains(name))
                return platform::LineUse::Skipped();
            const bool cut = line.cut || value.size() > kValueLimit;
            values.emplace(name, Setting{Narrow(value.substr(0, kValueLimit)), line.number, cut});
            if (cut)
                return platform::LineUse::Bad(name + "= holds more than " + std::to_string(kValueLimit) +
                                              " characters");
            return platform::LineUse::Used();
        });
    return file.read ? values : std::map<std::string, Setting>{};
}

// The settings of the file in force, read at the first call for it.
const std::map<std::string, Setting>& ValuesLocked(Settings& settings, const std::string& path)
{
    if (!settings.values || settings.read_from != path) {
        settings.values = ReadSettings(path);
        settings.read_from = path;
    }
    return *settings.values;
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
    const std::map<std::string, Setting>& values = ValuesLocked(settings, path);
    const auto found = values.find(name);
    return found == values.end() || found->second.value.empty() ? fallback : found->second.value;
}

void ReportRivozorSetting(const std::string& name, const std::string& what)
{
    std::string path;
    std::string line;
    {
        Settings& settings = TheSettings();
        std::lock_guard lock(settings.mutex);
        path = PathLocked(settings);
        const std::map<std::string, Setting>& values = ValuesLocked(settings, path);
        if (const auto found = values.find(name); found != values.end()) {
            if (found->second.told)
                return;
            line = "line " + std::to_string(found->second.line) + ": ";
        }
    }
    // Outside the lock: the report may show a box, whose loop may read a setting.
    platform::ReportFileProblem(path, line + what, name);
}

void SetRivozorSettingsFile(const std::string& path)
{
    Settings& settings = TheSettings();
    std::lock_guard lock(settings.mutex);
    settings.override_path = path;
    settings.values.reset();
}
