#pragma once

#include <cstdio>
#include <string>

#include <sys/types.h>

namespace platform {

// A file written beside its final name and renamed over it only when complete, so that a
// failed write leaves the earlier file whole and no partial file behind. Each write gets a
// name of its own in the same folder: two processes saving the same file at once each
// replace it whole, the later rename winning, and neither spoils the other's write.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Who may read the file made: its owner alone, or anyone the umask lets.
    enum Readers : mode_t { kOwner = 0600, kAnyone = 0666 };

    // The temporary file to write to; null when it cannot be made, errno telling why.
    std::FILE* open(const std::string& native_path, Readers readers);
    std::FILE* get() const { return m_file; }
    // The temporary file's name while it is open, for a writer that can only be given a name
    // (a library that writes its whole file as it ends): it opens that name for writing, without
    // replacing it, and what it leaves there is what commit puts in place.
    const std::string& temporary_path() const { return m_temporary; }
    // Flushes to the disk, closes and renames; false (nothing replaced, the temporary file
    // gone) when any step failed, errno telling the first failure.
    bool commit();
    // Drops what was written: the temporary file goes, the file at the final name stays as it
    // was. Also done when the object goes.
    void discard();

private:
    std::FILE* m_file = nullptr;
    std::string m_temporary;
    std::string m_final;
};

}  // namespace platform
