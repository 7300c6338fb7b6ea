/*
 * Writes new content to a temporary file and renames it over the target on commit. The caller
 * writes to the stream that open returns, then calls commit; discard, which the destructor and a
 * new open also run, removes an uncommitted file and leaves the target as it was.
 */
#include "ReplacingFile.h"

#include "FileOpen.h"

#include <cstdlib>
#include <unistd.h>

namespace vudo {

ReplacingFile::~ReplacingFile() { discard(); }

std::FILE* ReplacingFile::open(const std::wstring& path)
{
    discard();
    m_final = NativeFilePath(path);
    // Placed in the target's own folder, because rename cannot cross file systems.
    std::string pattern = m_final + ".tmp-XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        return nullptr;
    m_file = fdopen(descriptor, "wb");
    if (m_file == nullptr) {
        ::close(descriptor);
        ::unlink(pattern.c_str());
        return nullptr;
    }
    m_temporary = pattern;
    return m_file;
}

bool ReplacingFile::commit()
{
    if (m_file == nullptr)
        return false;
    // The data is synced before the rename, so the target's name does not come to stand for
    // content still unwritten.
    const bool written = std::ferror(m_file) == 0 && std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!written || !closed || std::rename(m_temporary.c_str(), m_final.c_str()) != 0) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    return true;
}

void ReplacingFile::discard()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

} // namespace vudo
