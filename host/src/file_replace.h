// Replacing a file whole: the new content is written beside it under a hidden temporary name,
// flushed to the disk, then renamed over it, so a reader (or a crash) finds the old file or the
// complete new one, never a part. Host-internal: scene files and rendered images use it.
#pragma once

#include <filesystem>
#include <string>

namespace host {

// A hidden name beside target (".NAME.tmp-PID-N"), unique in this process.
std::filesystem::path TemporaryPathBeside(const std::filesystem::path& target);

// Flushes the written temp to the disk and renames it over target. On failure temp is removed
// and reason holds the system's message.
bool ReplaceWithTemporary(const std::filesystem::path& temp, const std::filesystem::path& target,
                          std::string& reason);

// Replaces path with text that way; on failure path is untouched, no temporary is left and
// reason holds why.
bool ReplaceFileWith(const std::filesystem::path& path, const std::string& text,
                     std::string& reason);

} // namespace host
