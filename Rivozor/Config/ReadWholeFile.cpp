#include "ReadWholeFile.h"

#include "platform/files/regular_file.h"
#include "platform/files/path_bytes.h"

bool ReadWholeFile(const std::wstring& path, std::string& content)
{
    // A folder or a named pipe picked by the user is refused at once rather than read as
    // nothing or waited on for ever.
    platform::RegularFileText file = platform::ReadRegularFile(platform::PathBytes(path));
    if (!file.bytes)
        return false;
    content = std::move(*file.bytes);
    return true;
}
