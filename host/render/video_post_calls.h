// How the renderer hands its samples and pixels to a render effect: the lens's pixel
// coordinates, and the line records of a finished pixel and of a complete row.
#pragma once

#include "c4d_videopostdata.h"
#include "c4d_vpbuffer.h"
#include "render_color.h"

namespace host {

// The lens's pixel coordinates have whole numbers at pixel centres (column 0 is the first
// pixel's centre, width − 1 the last's); the sampler counts from pixel corners (pixel i covers
// [i, i + 1)), the pinhole camera too. Lens coordinate = sampler coordinate + lensFromSampler.
inline constexpr double lensFromSampler = -0.5;

// The effect's ray through the sampler's position (x, y).
inline void CreateLensRay(VideoPostData* lens, Ray& ray, double x, double y) {
    lens->CreateRay(&ray, x + lensFromSampler, y + lensFromSampler);
}

// The record of pixel x of row y, finished: its colour, RGBA.
inline PixelPost FinishedPixel(Rgba& pixel, int x, int y) {
    PixelPost pp;
    pp.col = &pixel.r;
    pp.comp = 4;
    pp.xmin = pp.xmax = x;
    pp.line = y;
    return pp;
}

// The record of row y, complete: width RGBA pixels from row.
inline PixelPost CompleteRow(float* row, int width, int y) {
    PixelPost pp;
    pp.col = row;
    pp.comp = 4;
    pp.xmin = 0;
    pp.xmax = width - 1;
    pp.line = y;
    pp.validLine = true;
    return pp;
}

} // namespace host
