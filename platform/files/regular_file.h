#pragma once
// Opening the files the program reads (lists, languages, skin, settings, tables) so that a
// name that is not a plain file cannot stop the program: a named pipe would block the open
// until a writer comes, a device could block a read, and a folder reads as nothing. Each
// failure comes back with a short reason that names what the path is.

#include <cstdio>
#include <optional>
#include <string>

namespace platform {

struct RegularFileResult {
    std::FILE* file = nullptr;  // owned by the caller (fclose); null on failure
    bool missing = false;       // the path names nothing: most callers stay silent then
    std::string why;            // on failure, what the path is or why it does not open
};

// Opens an existing regular file (after links) for reading in binary mode, never blocking.
RegularFileResult OpenRegularFile(const std::string& native_path);

// The whole content of a regular file, read once; std::nullopt with the reason on failure.
struct RegularFileText {
    std::optional<std::string> bytes;
    bool missing = false;
    std::string why;
};
RegularFileText ReadRegularFile(const std::string& native_path);

}  // namespace platform
