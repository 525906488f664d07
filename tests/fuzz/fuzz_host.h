// What every fuzz target shares: the host with the plug-in's tag and render effect registered
// on the source tree's resources (as after start-up), and a console that keeps quiet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Registers the plug-in's node types once; later calls do nothing.
void StartHost();

// data as text.
inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes data to a file of this process with the given extension; returns its path.
std::string WriteTemporary(const uint8_t* data, size_t size, const std::string& extension);

} // namespace fuzz
