#pragma once

#include <cstdio>
#include <string>

namespace vudo {

// A file written beside its final name and renamed over it only when complete, so that a
// failed write leaves the earlier file whole and no partial file behind.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The temporary file to write to; null when it cannot be made.
    std::FILE* open(const std::wstring& path);
    std::FILE* get() const { return m_file; }
    // Closes and renames; false (and nothing replaced) when any write failed.
    bool commit();

private:
    void discard();

    std::FILE* m_file = nullptr;
    std::string m_temporary;
    std::string m_final;
};

} // namespace vudo
