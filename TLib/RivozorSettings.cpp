#include "RivozorSettings.h"

#include "AppPaths.h"

#include "platform/files/file_problems.h"
#include "platform/files/regular_file.h"

#include <mutex>
#include <sstream>

namespace {

std::mutex settingsMutex;
std::string settingsOverride;

}  // namespace

std::string RivozorSettingsPath()
{
    std::lock_guard lock(settingsMutex);
    if (!settingsOverride.empty())
        return settingsOverride;
    return GetAppFolderA() + "/RivozorCfg/Rivozor.ini";
}

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string ReadRivozorSetting(const std::string& name, const std::string& fallback)
{
    const std::string path = RivozorSettingsPath();
    const platform::RegularFileText file = platform::ReadRegularFile(path);
    if (!file.bytes) {
        if (!file.missing)
            platform::ReportFileProblem(path, file.why);
        return fallback;
    }
    std::istringstream lines(*file.bytes);
    for (std::string line; std::getline(lines, line);) {
        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == ';' || text[0] == '#' || text[0] == '[')
            continue;
        const auto equals = text.find('=');
        if (equals == std::string::npos || Trimmed(text.substr(0, equals)) != name)
            continue;
        const std::string value = Trimmed(text.substr(equals + 1));
        return value.empty() ? fallback : value;
    }
    return fallback;
}

void SetRivozorSettingsFile(const std::string& path)
{
    std::lock_guard lock(settingsMutex);
    settingsOverride = path;
}
