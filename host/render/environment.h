// What a ray that hits no geometry sees: an equirectangular panorama, or, when none is given,
// a procedural sky above a gridded ground plane. Host-internal.
#pragma once

#include "image_file.h"
#include "render_color.h"

#include "ge_vector.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace host {

struct EquirectPosition {
    float u = 0; // 0..1 left to right; 0.5 is straight ahead (+Z)
    float v = 0; // 0..1 top to bottom; 0 is straight up (+Y)
};

// atan2(y, x) in single precision without a library call, for the per-sample lookups. The
// polynomial is Abramowitz & Stegun 4.4.49 (atan on [−1, 1], error below 2·10⁻⁸ rad), so the
// result is as good as float allows; octants are unfolded exactly, atan2(0, 0) = 0.
inline float FastAtan2(float y, float x) {
    constexpr float halfPi = 1.57079632679489662f, pi = 3.14159265358979324f;
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float hi = ax > ay ? ax : ay, lo = ax > ay ? ay : ax;
    const float a = lo / (hi > 0.0f ? hi : 1.0f); // hi = 0 only where lo = 0 too
    const float s = a * a;
    float r = -0.0161657367f + s * 0.0028662257f;
    r = 0.0429096138f + s * r;
    r = -0.0752896400f + s * r;
    r = 0.1065626393f + s * r;
    r = -0.1420889944f + s * r;
    r = 0.1999355085f + s * r;
    r = -0.3333314528f + s * r;
    r = a + a * s * r;
    // Selects rather than branches, so that a loop over many calls vectorises.
    r = ay > ax ? halfPi - r : r;
    r = x < 0.0f ? pi - r : r;
    return y < 0.0f ? -r : r;
}

// The panorama convention of the host world: a direction d (any length) goes to
// u = 0.5 + atan2(d.x, d.z)/(2π), v = acos(d.y/|d|)/π, so +Z reads the image centre, +X the
// point three quarters across and +Y the top edge. v is taken as atan2(√(x² + z²), y)/π, which
// equals the arc cosine without normalising d and stays accurate at the poles.
inline float EquirectU(float x, float z) {
    constexpr float inv2Pi = 0.15915494309189535f;
    return 0.5f + FastAtan2(x, z) * inv2Pi;
}
inline float EquirectV(float x, float y, float z) {
    constexpr float invPi = 0.3183098861837907f;
    return FastAtan2(std::sqrt(x * x + z * z), y) * invPi;
}
inline EquirectPosition DirectionToEquirect(const Vector64& d) {
    const float x = float(d.x), y = float(d.y), z = float(d.z);
    return {EquirectU(x, z), EquirectV(x, y, z)};
}

// DirectionToEquirect for count directions given as separate x, y and z arrays (single
// precision), into u and v. One loop without calls or branches over plain arrays: the compiler
// runs it four directions at a time in SIMD registers. Same values as DirectionToEquirect.
inline void DirectionsToEquirect(const float* x, const float* y, const float* z, int count,
                                 float* u, float* v) {
    for (int k = 0; k < count; ++k) {
        u[k] = EquirectU(x[k], z[k]);
        v[k] = EquirectV(x[k], y[k], z[k]);
    }
}

// Where a bilinear lookup reads: its four texels and the weights between them.
struct EquirectTap {
    const float* p00; // (x0, y0); p10 is (x1, y0), p01 (x0, y1), p11 (x1, y1)
    const float* p10;
    const float* p01;
    const float* p11;
    float tx, ty; // weights of the x1 column and the y1 row
};

// The texels of a bilinear lookup, by column and row, and the weights between them.
struct EquirectTexels {
    int x0, x1, y0, y1;
    float tx, ty; // weights of the x1 column and the y1 row
};

// The texels of a bilinear lookup between texel centres in a w × h image. Column i's centre sits
// at u = (i + ½)/w and row j's at v = (j + ½)/h, as photographs, stitchers and image tools place
// them. u wraps around, so a lookup beyond the last column's centre blends it with the first
// (the panorama's seam); v clamps to the first and last rows' centres (the poles). Any u and v
// are safe, NaN included.
inline EquirectTexels EquirectTexelsAt(int w, int h, float u, float v) {
    if (!(u >= 0.0f && u <= 1.0f)) { // off the usual range: wrap it (NaN and ±∞ become 0)
        u -= std::floor(u);
        if (!(u >= 0.0f && u < 1.0f))
            u = 0.0f;
    }
    // The texel coordinate is u·w − ½; one more keeps it positive, so truncation floors it and
    // the weight comes out exact.
    const float fx = u * float(w) + 0.5f; // in [½, w + ½]
    const int right = int(fx);            // 0 … w: the column whose centre is just right of u
    const float tx = fx - float(right);
    const int x0 = right > 0 ? right - 1 : w - 1; // left of the first centre: the last column
    const int x1 = right < w ? right : 0;         // right of the last centre: the first column

    float fy = v * float(h) - 0.5f;
    fy = fy > 0.0f ? fy : 0.0f; // NaN → 0
    fy = fy < float(h - 1) ? fy : float(h - 1);
    const int y0 = int(fy);
    const float ty = fy - float(y0);
    const int y1 = y0 + 1 < h ? y0 + 1 : y0;
    return {x0, x1, y0, y1, tx, ty};
}

inline EquirectTap EquirectTapAt(const ImagePixels& image, float u, float v) {
    const EquirectTexels t = EquirectTexelsAt(image.width, image.height, u, v);
    return {image.Pixel(t.x0, t.y0),
            image.Pixel(t.x1, t.y0),
            image.Pixel(t.x0, t.y1),
            image.Pixel(t.x1, t.y1),
            t.tx,
            t.ty};
}

// A lookup kept for later frames of the same size (12 bytes): the (x0, y0) texel's index in the
// image, with the other three told by two flags, and the weights. Images of at most
// maxTexels texels.
struct KeptTap {
    static constexpr std::uint32_t noSample = 1u << 31; // the ray saw nothing
    static constexpr std::uint32_t wraps = 1u << 30;    // x1 is column 0 (x0 the last column)
    static constexpr std::uint32_t clamps = 1u << 29;   // y1 is y0 (the last row)
    static constexpr std::uint32_t indexBits = clamps - 1;
    static constexpr std::size_t maxTexels = clamps;

    std::uint32_t texel = noSample;
    float tx = 0, ty = 0;

    static KeptTap From(const EquirectTexels& t, int w) {
        KeptTap k;
        k.texel = std::uint32_t(std::size_t(t.y0) * std::size_t(w) + std::size_t(t.x0)) |
                  (t.x1 != t.x0 + 1 ? wraps : 0u) | (t.y1 == t.y0 ? clamps : 0u);
        k.tx = t.tx;
        k.ty = t.ty;
        return k;
    }
    // The lookup's texels in image (which has the size the tap was made for).
    EquirectTap In(const ImagePixels& image) const {
        const float* base = image.rgba.data();
        const std::size_t i00 = texel & indexBits;
        const std::size_t i10 = texel & wraps ? i00 + 1 - std::size_t(image.width) : i00 + 1;
        const std::size_t down = texel & clamps ? 0 : std::size_t(image.width);
        return {base + 4 * i00,
                base + 4 * i10,
                base + 4 * (i00 + down),
                base + 4 * (i10 + down),
                tx,
                ty};
    }
};

inline Rgba BlendTap(const EquirectTap& t) {
    float out[4];
    for (int c = 0; c < 4; ++c) {
        const float top = t.p00[c] + (t.p10[c] - t.p00[c]) * t.tx;
        const float bottom = t.p01[c] + (t.p11[c] - t.p01[c]) * t.tx;
        out[c] = top + (bottom - top) * t.ty;
    }
    return {out[0], out[1], out[2], out[3]};
}

// Bilinear lookup of an equirectangular image at (u, v).
inline Rgba SampleEquirect(const ImagePixels& image, float u, float v) {
    return BlendTap(EquirectTapAt(image, u, v));
}

// The built-in sky: a blue gradient to a hazy horizon, a sun with its glow toward toSun, and,
// below the horizon, a ground plane y = 0 with a grid of gridSpacing scene units, seen from an
// origin above it and fading into the haze with distance. dir and toSun are unit vectors.
Rgba ProceduralSky(const Vector64& origin, const Vector64& dir, const Vector64& toSun,
                   double gridSpacing);

struct Environment {
    // Equirectangular panorama, float RGBA; null selects the procedural sky.
    std::shared_ptr<const ImagePixels> image;
    double gridSpacing = 100.0; // the procedural ground grid's cell size, scene units

    // What a ray from origin along dir sees; dir need only be unit length for the sky.
    Rgba Look(const Vector64& origin, const Vector64& dir, const Vector64& toSun) const {
        if (image) {
            const EquirectPosition uv = DirectionToEquirect(dir);
            return SampleEquirect(*image, uv.u, uv.v);
        }
        return ProceduralSky(origin, dir, toSun, gridSpacing);
    }
};

// Loads an equirectangular image (any format OpenImageIO reads: EXR, HDR, PNG, JPEG, TIFF)
// with its float pixels unchanged into env.image. On failure env is left alone and error holds
// one sentence naming the file.
bool LoadEnvironmentImage(const std::string& path, Environment& env, std::string& error);

} // namespace host
