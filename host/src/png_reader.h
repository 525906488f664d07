// A fast reader for the PNG files sequences are made of: 8- or 16-bit grey or RGB without
// transparency, not interlaced. The whole zlib stream is inflated in one call by libdeflate
// (about twice zlib's speed on the same data), then each row is unfiltered and widened to float
// RGBA. Other PNG files are left to OpenImageIO. Host-internal.
#pragma once

#include "image_file.h"

#include <string>

namespace host {

enum class PngRead {
    Done,     // out holds the image
    NotTaken, // a PNG of a kind this reader leaves to others (or no PNG): out untouched
    Failed,   // a PNG of its kind that is damaged: error names the file
};

// Reads the PNG file at path into out as float RGBA (samples / 255 or / 65535, alpha 1), the
// values OpenImageIO gives for the same file. An image beyond maxPixels or maxSide (see
// ReadImageFile) fails as soon as its header is read, before any pixel is allocated.
PngRead ReadPlainPng(const std::string& path, ImagePixels& out, std::string& error,
                     size_t maxPixels = maxImagePixels, int maxSide = 0);

} // namespace host
