/*
 * Splits paths purely as text, without asking the file system, so "." and ".." are names like
 * others.
 */
#include "platform/files/path_names.h"

namespace platform {

std::size_t LastNameAt(std::string_view path)
{
    const std::string_view::size_type slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string HolderOf(std::string_view path)
{
    const std::size_t name_at = LastNameAt(path);
    if (name_at == 0)
        return ".";
    // For "/a" the name begins at 1; for "/a/b" it begins at 3, and dropping the slash too leaves
    // "/a".
    return name_at == 1 ? "/" : std::string(path.substr(0, name_at - 1));
}

std::vector<std::string> NamesOf(std::string_view path)
{
    std::vector<std::string> names;
    for (std::string_view::size_type begin = 0; begin < path.size();) {
        std::string_view::size_type end = path.find('/', begin);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > begin)
            names.emplace_back(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return names;
}

}  // namespace platform
