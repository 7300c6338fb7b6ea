/*
 * Reads one symbolic link's text without following it further.
 */
#include "platform/files/link_text.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace platform {

bool ReadLinkText(const std::string& path, std::string& text)
{
    text.assign(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    if (length < 0)
        return false;
    // readlink cuts silently, so a full buffer may hold only part of the text and is refused; one
    // byte less is known to be whole.
    if (static_cast<std::size_t>(length) == text.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    text.resize(static_cast<std::size_t>(length));
    return true;
}

}  // namespace platform
