// The operating system's document opener: opens a file or web address with its default
// application. The stand-in records what it was asked to open.
#pragma once

#include <string>
#include <vector>

// Hands path to its default application, with parameters for it; true when handed over (a
// non-empty path).
bool OpenWithDefaultApplication(const char* path, const char* parameters);

namespace platform_probe {
// Every path handed over since the last clear, in order.
std::vector<std::string> openedDocuments();
void clearOpenedDocuments();
} // namespace platform_probe
