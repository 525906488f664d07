// Writes tiny image files for tests that load pictures through the host, and reads the pictures
// programs write.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Writes width × height pixels of RGB floats (rows top to bottom) as a 32-bit float file;
// the format follows path's extension (use .exr to keep the values exact). False on failure.
bool WriteRgbImage(const std::string& path, int width, int height, const std::vector<float>& rgb);

// The same with RGBA floats, colour straight (not multiplied by alpha): PNG and TIFF store it as
// it stands, EXR multiplied by alpha.
bool WriteRgbaImage(const std::string& path, int width, int height, const std::vector<float>& rgba);

// Reads an image file as RGBA floats (rows top to bottom; alpha 1 where the file has none).
// False when it cannot be read.
bool ReadRgbaImage(const std::string& path, int& width, int& height, std::vector<float>& rgba);

// A fresh path in the test temporary folder ending in name.
std::string TempImagePath(const std::string& name);

} // namespace testing_support
