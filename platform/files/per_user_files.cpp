#include "platform/files/per_user_files.h"
#include "platform/files/path_status.h"
#include "platform/files/path_names.h"

#include "platform/files/files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace {

using platform::detail::Exists;
using platform::detail::IsFolder;

constexpr char kInstalledMarker[] = "installed";

struct ProgramPlace {
    bool known = false;
    bool per_user = false;  // the folder exists, and is installed or this user may not write it
    bool installed = false;  // marked by the install rules
    std::string folder;     // lexically normal, with a trailing '/'
};

std::mutex g_placeMutex;
ProgramPlace g_place;

ProgramPlace Learn()
{
    ProgramPlace place;
    place.known = true;
    char executable[4096];
    const DWORD n = GetModuleFileNameA(nullptr, executable, sizeof executable);
    const std::string path(executable, n < sizeof executable ? n : 0);
    // A program at the root has no folder to keep apart.
    if (platform::LastNameAt(path) < 2)
        return place;
    place.folder = std::filesystem::path(platform::HolderOf(path)).lexically_normal().string();
    if (place.folder.back() != '/')
        place.folder += '/';
    // The install rules mark an installed folder, which nobody writes at run time, root
    // included. Otherwise only a refusal counts: a folder that is missing has nothing to keep
    // apart.
    place.installed = IsFolder(place.folder) && Exists(place.folder + kInstalledMarker);
    place.per_user = IsFolder(place.folder) &&
                     (place.installed ||
                      (access(place.folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM)));
    return place;
}

ProgramPlace Place()
{
    std::lock_guard lock(g_placeMutex);
    if (!g_place.known)
        g_place = Learn();
    return g_place;
}

// The program folder when its files go to the user's store; empty when they stay in place.
std::string PerUserProgramFolder()
{
    const ProgramPlace place = Place();
    return place.per_user ? place.folder : std::string();
}

std::string AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

std::string HomeFolder()
{
    std::string home = AbsoluteVariable("HOME");
    if (!home.empty())
        return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        home = found->pw_dir;
    return home;
}

bool IsPattern(const std::string& path)
{
    return path.find_first_of("*?", platform::LastNameAt(path)) != std::string::npos;
}

}  // namespace

namespace platform {

std::string PerUserFolder()
{
    std::string config = AbsoluteVariable("XDG_CONFIG_HOME");
    if (config.empty()) {
        const std::string home = HomeFolder();
        if (home.empty())
            return {};
        config = home + "/.config";
    }
    return config + "/rivozor";
}

ProgramTree TheProgramTree()
{
    const ProgramPlace place = Place();
    if (place.folder.size() < 2)
        return {};
    const std::string above = platform::HolderOf(std::string_view(place.folder).substr(0, place.folder.size() - 1));
    return {above == "/" ? above : above + "/", place.installed};
}

namespace detail {

std::string PerUserPath(const std::string& native_path)
{
    if (native_path.empty() || native_path[0] != '/' || IsPattern(native_path))
        return native_path;
    const std::string folder = PerUserProgramFolder();
    if (folder.empty())
        return native_path;
    // "..\Lang" beside the program folder is not below it.
    const std::string normal = std::filesystem::path(native_path).lexically_normal().string();
    if (normal.size() <= folder.size() || normal.compare(0, folder.size(), folder) != 0)
        return native_path;
    const std::string store = PerUserFolder();
    if (store.empty())
        return native_path;
    const std::string relative = normal.substr(folder.size());
    const std::string own = store + "/" + relative;
    if (Exists(own))
        return own;
    if (Exists(native_path))
        return native_path;
    const std::filesystem::path in_place(normal);
    if (IsFolder(in_place.parent_path().string())) {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(own).parent_path(), ignored);
    }
    return own;
}

void ForgetProgramFolder()
{
    std::lock_guard lock(g_placeMutex);
    g_place = {};
}

}  // namespace detail

}  // namespace platform
