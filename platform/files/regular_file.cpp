/*
 * Opens a file by name, accepts it only if it is a regular one, and can read it whole. The kind is
 * checked on the open descriptor, not on the path, so the file tested is the file read even if the
 * name is given to another meanwhile. ReadRegularFile takes over the stream that OpenRegularFile
 * returns and closes it on every way out.
 */
#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace platform {

namespace {

std::string KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISFIFO(mode))
        return "is a named pipe, not a file";
    if (S_ISSOCK(mode))
        return "is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a file";
    return "is not a regular file";
}

}  // namespace

RegularFileResult OpenRegularFile(const std::string& native_path)
{
    RegularFileResult result;
    // Without O_NONBLOCK, opening a pipe waits for a writer for ever.
    const int fd = ::open(native_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR is missing too: "a/b" names nothing when "a" is a plain file.
        result.missing = errno == ENOENT || errno == ENOTDIR;
        result.why = std::strerror(errno);
        return result;
    }
    struct stat status {};
    // If fstat fails, status is still zeroed and KindOf falls through to its last answer.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        result.why = KindOf(status.st_mode);
        ::close(fd);
        return result;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // The flag served only the open; the caller gets a blocking stream.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        result.why = std::strerror(errno);
        ::close(fd);
        return result;
    }
    result.file = ::fdopen(fd, "rb");
    if (result.file == nullptr) {
        result.why = std::strerror(errno);
        ::close(fd);
    }
    return result;
}

RegularFileText ReadRegularFile(const std::string& native_path)
{
    RegularFileText text;
    RegularFileResult opened = OpenRegularFile(native_path);
    if (opened.file == nullptr) {
        text.missing = opened.missing;
        text.why = std::move(opened.why);
        return text;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened.file, &std::fclose);
    std::string bytes;
    // Read whole into room made once: growing the string block by block copies it again and again.
    struct stat status {};
    // The size is only a hint: the loop reads until fread returns 0, so a file that has grown
    // still comes whole.
    if (::fstat(::fileno(file.get()), &status) == 0 && status.st_size > 0)
        bytes.reserve(static_cast<size_t>(status.st_size));
    char block[65536];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file.get())) > 0;)
        bytes.append(block, got);
    // fread returns 0 at the end and on an error alike; after an error the part read is dropped
    // and bytes stays unset.
    if (std::ferror(file.get()) != 0) {
        text.why = "cannot be read";
        return text;
    }
    text.bytes = std::move(bytes);
    return text;
}

}  // namespace platform
