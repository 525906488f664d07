#include "document_opener.h"

#include <mutex>

namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}

std::vector<std::string>& opened() {
    static std::vector<std::string> paths;
    return paths;
}

} // namespace

bool OpenWithDefaultApplication(const char* path, const char* parameters) {
    (void)parameters;
    if (!path || !*path)
        return false;
    std::lock_guard<std::mutex> guard(lock());
    opened().emplace_back(path);
    return true;
}

namespace platform_probe {

std::vector<std::string> openedDocuments() {
    std::lock_guard<std::mutex> guard(lock());
    return opened();
}

void clearOpenedDocuments() {
    std::lock_guard<std::mutex> guard(lock());
    opened().clear();
}

} // namespace platform_probe
