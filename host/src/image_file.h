// Reading image files into float RGBA pixels, for every part of the host that loads pictures
// (bitmaps, shaders, environments). Host-internal: the plug-in never sees it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace host {

struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<float> rgba; // width · height · 4, rows top to bottom
    bool hasAlpha = false;   // the file has an alpha channel (else alpha reads 1)

    const float* Pixel(int x, int y) const {
        return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    }
};

// The most pixels an image read may have: a 16384 × 16384 panorama (4 GiB as float RGBA).
inline constexpr size_t maxImagePixels = size_t(1) << 28;

// The error for a width × height image at path beyond maxPixels pixels or, when maxSide > 0,
// wider or taller than maxSide; empty when it keeps to both. Every reader asks before it
// allocates a pixel.
std::string ImageSizeProblem(const std::string& path, size_t width, size_t height, size_t maxPixels,
                             int maxSide);

// How colour stands to alpha in the pixels read: multiplied by it (what filtering and the
// renderer take), or straight (what bitmaps hold and the compositor blends).
enum class AlphaForm { Associated, Straight };

// Reads the first subimage of path. Grey images fill R, G and B; a missing alpha reads as 1.
// On failure returns false and sets error to one sentence naming the file (what the image
// libraries write to standard error meanwhile is folded into it). Only regular files are read,
// and none of more than maxPixels pixels; maxSide > 0 also refuses, before any pixel is
// allocated, an image wider or taller than that. Colour comes in the given form, whichever the
// file stores.
bool ReadImageFile(const std::string& path, ImagePixels& out, std::string& error,
                   size_t maxPixels = maxImagePixels, int maxSide = 0,
                   AlphaForm alpha = AlphaForm::Associated);

} // namespace host
