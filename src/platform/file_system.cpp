// FileSystem: open with O_NONBLOCK so that a FIFO with no writer cannot hold the open, then
// fstat the descriptor itself (no window between a check and the open), and only then hand a
// blocking stream to the caller.
#include "platform/file_system.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ENOENT and ENOTDIR both mean a part of the path is absent, so both read "missing"; any other
// error falls back to strerror's text.
std::string reasonFor(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "missing";
    case EACCES: return "not readable (permission denied)";
    case EISDIR: return "not a regular file (a folder)";
    default: return std::strerror(error);
    }
}

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "not a regular file (a folder)";
    if (S_ISFIFO(mode))
        return "not a regular file (a FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "not a regular file (a device)";
    if (S_ISSOCK(mode))
        return "not a regular file (a socket)";
    // This covers file kinds the tests above do not name.
    return "not a regular file";
}

// This deleter lets the unique_ptr in readRegularFile close the stream on every return path.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}

std::FILE* openRegularFile(const char* path, std::string* why)
{
    // A null or empty path is reported as missing without calling open.
    if (path == nullptr || *path == '\0') {
        *why = "missing";
        return nullptr;
    }
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal, and O_CLOEXEC keeps
    // the descriptor out of child processes.
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        *why = reasonFor(errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        *why = S_ISREG(status.st_mode) ? reasonFor(errno) : kindOf(status.st_mode);
        ::close(descriptor);
        return nullptr;
    }
    // Reads of a regular file never wait, but the stream should not see EAGAIN semantics.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags != -1)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    // On success the stream owns the descriptor and fclose closes it; on failure the descriptor is
    // still ours and is closed here.
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (file == nullptr) {
        *why = reasonFor(errno);
        ::close(descriptor);
    }
    return file;
}

bool readRegularFile(const char* path, long long maxBytes, std::vector<unsigned char>* bytes,
                     std::string* why)
{
    const std::unique_ptr<std::FILE, FileCloser> file(openRegularFile(path, why));
    if (!file)
        return false;
    struct stat status {};
    // This stat is taken through the open stream's descriptor, so the size is that of the file
    // actually being read.
    if (::fstat(::fileno(file.get()), &status) != 0) {
        *why = reasonFor(errno);
        return false;
    }
    // A file of size zero is refused as "empty".
    if (status.st_size <= 0) {
        *why = "empty";
        return false;
    }
    // For example, 5000 bytes with maxBytes of 4096 gives "too large (5000 bytes, at most 4096)".
    if (status.st_size > maxBytes) {
        *why = "too large (" + std::to_string(status.st_size) + " bytes, at most " +
               std::to_string(maxBytes) + ")";
        return false;
    }
    bytes->resize(static_cast<size_t>(status.st_size));
    const size_t got = std::fread(bytes->data(), 1, bytes->size(), file.get());
    // A short count is either a read error, which ferror reports, or an early end of file, as when
    // the file shrank after fstat.
    if (got != bytes->size()) {
        *why = std::ferror(file.get()) ? "could not be read to its end" : "cut short while reading";
        return false;
    }
    return true;
}

PathKind pathKind(const std::string& path)
{
    struct stat status {};
    // stat follows symbolic links, so a link to a file reports RegularFile; any stat failure is
    // reported as Missing.
    if (::stat(path.c_str(), &status) != 0)
        return PathKind::Missing;
    if (S_ISREG(status.st_mode))
        return PathKind::RegularFile;
    if (S_ISDIR(status.st_mode))
        return PathKind::Folder;
    return PathKind::Other;
}

std::string executableFolder()
{
    char* base = SDL_GetBasePath();
    // When SDL cannot determine the base path, the result is an empty string.
    if (base == nullptr)
        return std::string();
    std::string folder = base;
    SDL_free(base);
    // Trailing slashes are removed but a lone "/" is kept; for example "/opt/show/" becomes
    // "/opt/show".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}
