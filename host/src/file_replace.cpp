/*
 * Writes a file's new content to a temporary file beside it, flushes that file to the disk and
 * renames it over the target, removing the temporary file on every failure path. ReplaceFileWith
 * creates and writes the temporary file, then hands it to ReplaceWithTemporary for the flush and
 * the rename. TemporaryPathBeside makes names unique inside the process from the process id and an
 * atomic counter.
 */
#include "file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace host {

std::filesystem::path TemporaryPathBeside(const std::filesystem::path& target) {
    // Atomic, so threads making temporary files at the same time get different numbers.
    static std::atomic<unsigned> counter{0};
    // Appended piece by piece: GCC 12 misreads a chain of + on strings here (-Wrestrict).
    std::string name(".");
    name += target.filename().string();
    name += ".tmp-";
    name += std::to_string(getpid());
    name += '-';
    name += std::to_string(counter.fetch_add(1));
    std::filesystem::path tmp = target;
    // replace_filename keeps the target's directory, so the temporary file sits on the same file
    // system, where rename can replace the target.
    tmp.replace_filename(name);
    return tmp;
}

bool ReplaceWithTemporary(const std::filesystem::path& temp, const std::filesystem::path& target,
                          std::string& reason) {
    std::error_code ec;
    // Flushed first, so that the rename never publishes an empty file after a crash.
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    // The file is reopened only to flush it; fsync on any descriptor flushes the file's data, so
    // read-only is enough.
    if (fd < 0 || ::fsync(fd) != 0) {
        // errno is read before close and remove can change it.
        reason = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        std::filesystem::remove(temp, ec);
        return false;
    }
    ::close(fd);
    // rename swaps the new file in for the target in one step, so readers see either the old
    // content or the new.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        reason = ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool ReplaceFileWith(const std::filesystem::path& path, const std::string& text,
                     std::string& reason) {
    const std::filesystem::path temp = TemporaryPathBeside(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, so the loop cannot spin forever.
        if (n <= 0) {
            reason = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
        // A partial write moves the offset on, and the rest is written on the next pass.
        done += size_t(n);
    }
    // close can report a write error that was deferred, so its result is checked before the
    // rename.
    if (::close(fd) != 0) {
        reason = std::strerror(errno);
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return ReplaceWithTemporary(temp, path, reason);
}

} // namespace host
