// The operating system's document opener: opens a file or web address with its default
// application. Here that is xdg-open, where a desktop session exists; every request is recorded,
// with why it was not opened.
#pragma once

#include <string>
#include <vector>

// Hands path to its default application; parameters are for the interface and must be empty
// here. True when the desktop's opener took it; false when there is no desktop, no opener, or
// the opener failed (the request's record says which).
bool OpenWithDefaultApplication(const char* path, const char* parameters);

namespace platform_probe {

struct OpenRequest {
    std::string path;
    bool opened = false;
    std::string why; // when not opened: one sentence
};

// Every request since the last clear, in order.
std::vector<OpenRequest> openRequests();
// The paths of those requests.
std::vector<std::string> openedDocuments();
void clearOpenedDocuments();

} // namespace platform_probe
