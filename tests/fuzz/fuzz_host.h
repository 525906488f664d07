// What every fuzz target shares: the host with a tag and a render effect registered under the
// plug-in's ids and description resources (the source tree's res/), as after start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Registers the node types once; later calls do nothing.
void StartHost();

// data as text.
inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes data to a file of this process with the given extension; returns its path.
std::string WriteTemporary(const uint8_t* data, size_t size, const std::string& extension);

} // namespace fuzz
