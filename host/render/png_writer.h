// A PNG encoder that filters and compresses bands of rows on several threads at once. A frame's
// PNG file is mostly deflate time, which libpng spends on one thread; split into bands that are
// compressed alone and joined into one zlib stream (each band but the last ends on a byte
// boundary with a sync flush, as pigz does), the same file takes a fraction of the time.
// Host-internal; image_output.cpp writes PNG files through it.
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct PngImage {
    int width = 0, height = 0;
    int channels = 4; // 3: RGB, 4: RGBA (colour not associated with alpha)
    int bits = 8;     // 8 or 16 bits per sample
    // width · height · channels samples, rows top to bottom: std::uint8_t for 8 bits,
    // std::uint16_t (native byte order) for 16.
    const void* samples = nullptr;
};

// Writes image to path as a PNG file: zlib level 1; each row filtered by Sub or Up, whichever
// leaves the smaller sum of absolute byte values (libpng's own heuristic, on two of its five
// filters). threads bounds the threads that work on it (0: one per core). False with one
// sentence in error when the file cannot be written; a partial file may remain.
bool WritePngFile(const std::string& path, const PngImage& image, int threads, std::string& error);

} // namespace host
