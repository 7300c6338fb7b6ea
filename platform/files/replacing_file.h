#pragma once

#include "platform/files/part_files.h"

#include <cstdio>
#include <string>

#include <sys/types.h>

namespace platform {

// A file written out of its folder's listing and put in its final name's place only when
// complete, so that a failed write leaves the earlier file whole and no partial file behind.
// Where the file system makes unnamed files, the file has no name until it is complete: it is
// then named and renamed over the final name at once, and a process killed while writing
// leaves nothing. Elsewhere it is written under a temporary name beside the final one, cut to
// the file system's longest name, which a kill leaves behind (a run that ends where it stands
// removes it: see part_files.h). Each write gets a name of its
// own in the same folder: two processes saving the same file at once each replace it whole,
// the later rename winning, and neither spoils the other's write.
//
// Replacing keeps what a writer through the name would keep: a symbolic link at the name stays,
// and the file it leads to is replaced, beside itself; the earlier file's permission bits stay,
// with its owner and group where this user may set them; and a file this user may not write is
// refused, not replaced.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Who may read a new file (nothing at the name): its owner alone, or anyone the umask lets.
    // A file that replaces another has the other's permission bits.
    enum Readers : mode_t { kOwner = 0600, kAnyone = 0666 };

    // Tests take unnamed files away, as a file system without them does.
    static void SetUnnamedFiles(bool made);

    // The stream to write to, forward only; null when no temporary file can be made, or the
    // file at the name may not be written, errno telling why (EACCES, EROFS, ELOOP for links
    // that lead round, EISDIR for a folder).
    std::FILE* open(const std::string& native_path, Readers readers);
    std::FILE* get() const { return m_file; }
    // The file commit replaces: the name, or the file the links at the name lead to.
    const std::string& target_path() const { return m_final; }
    // Flushes to the disk, closes and renames; false (nothing replaced, the temporary file
    // gone) when any step failed, errno telling the first failure, a write's too.
    bool commit();
    // Drops what was written: the temporary file goes, the file at the final name stays as it
    // was. Also done when the object goes.
    void discard();

private:
    static ssize_t Write(void* self, const char* bytes, size_t size);
    // Gives the unnamed file a temporary name beside the final one; false, errno telling why.
    bool NameUnnamed();

    std::FILE* m_file = nullptr;
    int m_descriptor = -1;
    int m_write_error = 0;  // of the first write that failed
    bool m_unnamed = false;
    std::string m_temporary;  // empty while the file has no name
    PartFileNote m_part;      // of m_temporary while it names the file
    std::string m_final;
};

}  // namespace platform
