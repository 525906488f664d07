#include "c4d_console.h"

#include "library_noise.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Guards the capture chain and the writes to standard error, so every line leaves whole.
std::mutex consoleMutex;
host::ConsoleCapture* activeCapture = nullptr;
// While library noise is caught: the real standard error, where console lines still go.
int consoleFd = -1;
// One catch of library noise at a time (they redirect the one standard error).
std::mutex noiseMutex;

} // namespace

void GePrint(const String& text) {
    std::lock_guard lock(consoleMutex);
    if (activeCapture) {
        activeCapture->lines_.push_back(text.GetStdString());
        return;
    }
    std::string line = text.GetStdString();
    line += '\n';
    if (consoleFd >= 0) {
        for (size_t done = 0; done < line.size();) {
            const ssize_t n = ::write(consoleFd, line.data() + done, line.size() - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void GeDebugStop(const char* message) {
#ifndef NDEBUG
    std::fprintf(stderr, "Debug stop: %s\n", message ? message : "");
    std::abort();
#else
    (void)message;
#endif
}

namespace host {

ConsoleCapture::ConsoleCapture() {
    std::lock_guard lock(consoleMutex);
    previous_ = activeCapture;
    activeCapture = this;
}

ConsoleCapture::~ConsoleCapture() {
    std::lock_guard lock(consoleMutex);
    // Captures normally end newest first; one that ends out of order is unlinked from the chain.
    if (activeCapture == this) {
        activeCapture = previous_;
        return;
    }
    for (ConsoleCapture* c = activeCapture; c; c = c->previous_) {
        if (c->previous_ == this) {
            c->previous_ = previous_;
            return;
        }
    }
}

std::vector<std::string> ConsoleCapture::Lines() const {
    std::lock_guard lock(consoleMutex);
    return lines_;
}

} // namespace host

namespace host {

LibraryNoise::LibraryNoise() {
    noiseMutex.lock();
    std::lock_guard lock(consoleMutex);
    std::fflush(stderr);
    file_ = ::memfd_create("library-noise", MFD_CLOEXEC);
    saved_ = file_ >= 0 ? ::dup(STDERR_FILENO) : -1;
    if (saved_ < 0 || ::dup2(file_, STDERR_FILENO) < 0) {
        // Nothing caught: the noise stays on standard error.
        if (saved_ >= 0)
            ::close(saved_);
        if (file_ >= 0)
            ::close(file_);
        saved_ = file_ = -1;
        return;
    }
    consoleFd = saved_;
}

LibraryNoise::~LibraryNoise() {
    Take();
    noiseMutex.unlock();
}

std::string LibraryNoise::Take() {
    if (saved_ < 0)
        return {};
    {
        std::lock_guard lock(consoleMutex);
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
        consoleFd = -1;
    }
    std::string text;
    char buffer[4096];
    ::lseek(file_, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(file_, buffer, sizeof buffer)) > 0 && text.size() < 65536;)
        text.append(buffer, size_t(n));
    ::close(file_);
    file_ = -1;
    // One line: every line trimmed, empty ones left out.
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string part = text.substr(start, end - start);
        const size_t first = part.find_first_not_of(" \t\r");
        const size_t last = part.find_last_not_of(" \t\r");
        if (first != std::string::npos)
            line += (line.empty() ? "" : "; ") + part.substr(first, last - first + 1);
        start = end + 1;
    }
    return line;
}

} // namespace host
