// The operating system's document opener: shows a file or URL in the desktop's default
// application for it. Here that is xdg-open, where a desktop session exists.
#pragma once

#include <string>
#include <vector>

// Opens path with its default application; parameters are handed over for the interface and
// must be empty here. False when there is no desktop to open it on, no opener, or the opener
// failed; the reason is kept with the request (platform_opener::takeRequests).
bool OpenWithDefaultApplication(const char* path, const char* parameters);

namespace platform_opener {

struct Request {
    std::string path;
    bool opened = false;
    std::string why; // when not opened: one sentence
};

// The requests made since the last call, oldest first.
std::vector<Request> takeRequests();

} // namespace platform_opener
