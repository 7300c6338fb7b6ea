#include "FileOpen.h"

#include "platform/text/codepage.h"
#include "platform/files/files.h"

namespace vudo {

std::string NativeFilePath(const std::wstring& path)
{
    return platform::NativePath(platform::EncodeCodePage(CP_ACP, path));
}

std::FILE* OpenFile(const std::wstring& path, const char* mode)
{
    return std::fopen(NativeFilePath(path).c_str(), mode);
}

} // namespace vudo
