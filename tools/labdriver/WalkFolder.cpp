/*
 * Builds a folder tree that stands in for the driver's own: the real folders are made first, since
 * the links and copies are then placed inside them.
 */
#include "WalkFolder.h"

#include <filesystem>
#include <system_error>

namespace labdriver {

std::optional<std::string> MakeWalkFolder(const std::string& executable, const std::string& holder,
                                          std::string* problem)
{
    namespace fs = std::filesystem;
    // Must be absolute: a link stores its target as given, and a relative one would be resolved
    // from the link's own folder.
    const fs::path driver(executable);
    // For /a/bin/driver this is /a/bin, so the language files are linked from /a/Lang.
    const fs::path from = driver.parent_path();
    const fs::path program = fs::path(holder) / "program";
    const fs::path settings = "RivozorCfg";
    std::error_code error;
    fs::create_directories(program / settings, error);
    if (!error)
        fs::create_symlink(from.parent_path() / "Lang", fs::path(holder) / "Lang", error);
    if (!error)
        fs::create_symlink(driver, program / driver.filename(), error);
    // The pictures a walk leaves in the driver's folder are no part of the program.
    for (fs::directory_iterator entry(from, error), end; !error && entry != end; entry.increment(error)) {
        // The settings folder is already a real one here; a link in its place would send the
        // walk's writes to the driver's.
        if (entry->path().filename() != settings && entry->is_directory(error))
            fs::create_symlink(entry->path(), program / entry->path().filename(), error);
    }
    for (fs::directory_iterator entry(from / settings, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->path().filename() != "LangID.ini")
            fs::copy(entry->path(), program / settings / entry->path().filename(), fs::copy_options::recursive, error);
    }
    if (error) {
        *problem = error.message();
        return std::nullopt;
    }
    return program.string();
}

}  // namespace labdriver
