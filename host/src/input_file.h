// The one check every input file passes before it is opened: a regular file (a directory, a
// device such as /dev/zero or a pipe without a writer would fail late, read forever or block in
// open), and not larger than its reader takes. Host-internal.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// The largest scene, string table or description file read: far above any real one, and small
// enough that reading it cannot exhaust memory.
inline constexpr std::uintmax_t maxJsonFileBytes = std::uintmax_t(64) << 20;

// Why path cannot be read as an input file, as the end of a sentence ("no such file", "is a
// directory", "is not a regular file", "is larger than 64 MB"); empty when it can be.
// maxBytes 0: any size.
std::string InputFileProblem(const std::string& path, std::uintmax_t maxBytes = 0);

} // namespace host
