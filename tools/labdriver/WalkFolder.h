#pragma once
// The walk's own program folder. The client stores its language choice in its program folder;
// walks that all ran in the driver's own folder shared one choice, and a walk in English beside
// one in Chinese showed the other's language. Each walk runs in a program folder of its own
// instead, made in a folder of the walk's (the client's runtime folder, removed however the
// walk ends): its settings folder holds copies of the driver's settings files, the language
// choice left out, and its other folders, the executable and the language files beside the
// program folder are links to the driver's.

#include <optional>
#include <string>

namespace labdriver {

// Makes HOLDER/program, and HOLDER/Lang beside it, after the folder of EXECUTABLE (the driver's
// program folder); the new folder's path, or nothing when it cannot be made, with why in
// *problem.
std::optional<std::string> MakeWalkFolder(const std::string& executable, const std::string& holder,
                                          std::string* problem);

}  // namespace labdriver
