/*
 * Checks a path before any reader opens it: the status with links followed must name a regular
 * file, and its size is queried only when maxBytes is set.
 */
#include "input_file.h"

#include <filesystem>

namespace host {

std::string InputFileProblem(const std::string& path, std::uintmax_t maxBytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec); // follows links to what they name
    if (ec || !fs::exists(status))
        return "no such file";
    if (fs::is_directory(status))
        return "is a directory";
    if (!fs::is_regular_file(status))
        return "is not a regular file";
    if (maxBytes > 0) {
        const std::uintmax_t size = fs::file_size(path, ec);
        if (ec)
            return "cannot be read (" + ec.message() + ")";
        // maxBytes >> 20 rounds down to whole MiB, so the default JSON limit reads "64 MB".
        if (size > maxBytes)
            return "is larger than " + std::to_string(maxBytes >> 20) + " MB";
    }
    return {};
}

} // namespace host
