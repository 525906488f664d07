/*
 * Opens a document through xdg-open after checking, in order, that there is a path, that there are
 * no parameters and that a desktop exists. The first failed check supplies the recorded reason,
 * and the opener runs only when all checks pass. Every request is then appended to a process-wide
 * list under a mutex, which the probe functions copy or clear.
 */
#include "document_opener.h"

#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

std::mutex requestsLock;
std::vector<platform_probe::OpenRequest>& requests() {
    static std::vector<platform_probe::OpenRequest> list;
    return list;
}

bool hasDesktop() {
    // A variable that is set but empty counts as absent.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// Runs xdg-open on path and waits for it (it hands the document on and returns).
bool runOpener(const std::string& path, std::string& why) {
    const char* argv[] = {"xdg-open", path.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH for xdg-open and passes on this process's environment, DISPLAY
    // and WAYLAND_DISPLAY included.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
        0) {
        why = "xdg-open is not installed";
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        why = "xdg-open did not finish";
        return false;
    }
    // 127 is the status a shell gives for a command it cannot find, so it is read as a missing
    // opener.
    if (WEXITSTATUS(status) == 127) {
        why = "xdg-open is not installed";
        return false;
    }
    if (WEXITSTATUS(status) != 0) {
        why = "xdg-open failed (exit code " + std::to_string(WEXITSTATUS(status)) + ")";
        return false;
    }
    return true;
}

} // namespace

bool OpenWithDefaultApplication(const char* path, const char* parameters) {
    platform_probe::OpenRequest r;
    r.path = path ? path : "";
    if (r.path.empty())
        r.why = "there is nothing to open";
    else if (parameters && *parameters)
        r.why = "the opener takes no parameters";
    else if (!hasDesktop())
        r.why = "there is no desktop to open it on";
    else
        r.opened = runOpener(r.path, r.why);
    const bool opened = r.opened;
    // The lock is taken only to append, after the opener has finished, so requests from several
    // threads do not wait on each other's xdg-open.
    std::lock_guard<std::mutex> hold(requestsLock);
    requests().push_back(std::move(r));
    return opened;
}

namespace platform_probe {

std::vector<OpenRequest> openRequests() {
    std::lock_guard<std::mutex> hold(requestsLock);
    // Returns a copy, so the caller reads it without holding the lock.
    return requests();
}

std::vector<std::string> openedDocuments() {
    std::lock_guard<std::mutex> hold(requestsLock);
    std::vector<std::string> paths;
    for (const OpenRequest& r : requests())
        paths.push_back(r.path);
    return paths;
}

void clearOpenedDocuments() {
    std::lock_guard<std::mutex> hold(requestsLock);
    requests().clear();
}

} // namespace platform_probe
