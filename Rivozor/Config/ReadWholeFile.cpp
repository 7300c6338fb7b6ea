#include "ReadWholeFile.h"

#include "platform/text/codepage.h"

#include <cstdio>
#include <memory>

bool ReadWholeFile(const std::wstring& path, std::string& content)
{
    const std::string name = platform::EncodeCodePage(CP_UTF8, path);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long length = std::ftell(file.get());
    if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    std::string bytes(static_cast<size_t>(length), '\0');
    if (length > 0 && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return false;
    content = std::move(bytes);
    return true;
}
