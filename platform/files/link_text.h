#pragma once
// Symbolic links followed by the program itself, one at a time, where what each leads to must
// be seen: a path checked as it resolves, a file replaced where a link at its name leads.

#include <string>

namespace platform {

// As many links as the kernel follows in one path's resolution; more lead round.
inline constexpr int kMostLinks = 40;

// The text of the symbolic link at path, as it was written (a relative one is read from the
// link's own folder); false, errno telling why: EINVAL when what is there is no link.
bool ReadLinkText(const std::string& path, std::string& text);

}  // namespace platform
