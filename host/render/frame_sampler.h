// The frame sampler: N × N stratified samples per pixel, each a camera ray traced by the
// Tracer, averaged into a float RGBA image on the render threads. The callbacks are template
// parameters: the per-sample camera call inlines, and nothing on the per-sample path allocates or
// locks.
#pragma once

#include "image_file.h"
#include "render_color.h"
#include "render_threads.h"
#include "tracer.h"

#include "c4d_ray.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace host {

// Position of sub-sample i of n along one axis of a pixel: the centre of its cell, (i + ½)/n.
inline double StratifiedOffset(int i, int n) {
    return (double(i) + 0.5) / double(n);
}

inline constexpr int maxSamplesPerAxis = 256;

// Frames of more bytes than this are written with streaming stores (see StorePixel).
inline constexpr std::size_t streamedFrameBytes = std::size_t(8) << 20;

// Stores a finished pixel at out (four floats). A frame larger than the caches is not read
// again while it renders, so its pixels go straight to memory (streamed): a plain store would
// first fetch each cache line only to overwrite it. Streamed stores need out 16-byte aligned,
// and a FinishStreamedStores before other threads read the pixels.
inline void StorePixel(float* out, const Rgba& pixel, bool streamed) {
#if defined(__SSE__) || defined(_M_X64)
    if (streamed) {
        _mm_stream_ps(out, _mm_setr_ps(pixel.r, pixel.g, pixel.b, pixel.a));
        return;
    }
#else
    (void)streamed;
#endif
    out[0] = pixel.r;
    out[1] = pixel.g;
    out[2] = pixel.b;
    out[3] = pixel.a;
}

inline void FinishStreamedStores() {
#if defined(__SSE__) || defined(_M_X64)
    _mm_sfence();
#endif
}

// What else a frame's render does on its threads.
struct FrameExtras {
    // Pieces of other work (reading the next frame, writing the last) that share the render
    // threads with the frame: items 0 … sideItems − 1 of run go out first, then the rows.
    int sideItems = 0;
    std::function<void(int)> sideRun;
    // Where the environment lookups of the frame's samples go (width · height · samplesPerAxis²
    // of them, in pixel order, each pixel's samples in order), for a tracer that SeesOnlyImage;
    // null: not kept.
    KeptTap* kept = nullptr;
};

// How a frame's samples add up and its pixels are stored.
struct FrameSampling {
    int n;         // samples per axis, held to 1 … maxSamplesPerAxis
    float weight;  // of each sample in its pixel
    bool streamed; // pixels stored with streaming stores (see StorePixel)

    FrameSampling(int samplesPerAxis, const float* pixels, int width, int height)
        : n(samplesPerAxis < 1
                ? 1
                : (samplesPerAxis > maxSamplesPerAxis ? maxSamplesPerAxis : samplesPerAxis)),
          weight(1.0f / float(n * n)),
          streamed(size_t(width) * size_t(height) * 4 * sizeof(float) > streamedFrameBytes &&
                   reinterpret_cast<std::uintptr_t>(pixels) % 16 == 0) {}
};

struct NoPixelHook {
    void operator()(int, int, Rgba&) const {}
};
struct NoLineHook {
    void operator()(int) const {}
};

// Renders width × height pixels with samplesPerAxis² rays per pixel (samplesPerAxis is held to
// 1..maxSamplesPerAxis).
//   camera(Ray& ray, double x, double y): fills ray.p and ray.v for the image position (x, y)
//     in pixels (x right, y down; pixel (i, j) covers [i, i+1) × [j, j+1)); ray.sample holds
//     the sample's index in its pixel. A ray left with zero origin and direction is no sample:
//     it adds colour 0 and alpha 0.
//   pixelHook(int x, int y, Rgba& pixel): may change each finished pixel before it is stored.
//   lineHook(int y): called once row y is complete in the pixels.
// Every call may run on any render thread, several at once. Each pixel's samples are summed in
// a fixed order, so the image does not depend on the number of threads.
// The pixels go to width × height float RGBA pixels at pixels (rows top to bottom), which the
// caller provides; the second form renders into image, resized to its width × height.
template <typename Camera, typename PixelHook = NoPixelHook, typename LineHook = NoLineHook>
void SampleFrame(RenderThreads& threads, const Tracer& tracer, int samplesPerAxis,
                 float* const pixels, int width, int height, Camera&& camera,
                 PixelHook&& pixelHook = {}, LineHook&& lineHook = {},
                 const FrameExtras& extras = {}) {
    if (!pixels || width <= 0 || height <= 0)
        return;
    const FrameSampling sampling(samplesPerAxis, pixels, width, height);
    const int n = sampling.n;
    const float weight = sampling.weight;
    const bool streamed = sampling.streamed;
    // The sub-sample offsets, worked out once rather than divided out for every ray.
    double offsets[maxSamplesPerAxis];
    for (int i = 0; i < n; ++i)
        offsets[i] = StratifiedOffset(i, n);

    // A row's samples go in batches: first the camera fills a batch of rays, then the batch is
    // traced. Two short loops of independent iterations keep the processor busier than one
    // long chain per sample.
    auto renderRow = [&](int y) {
        constexpr int batchSize = Tracer::maxBatch;
        Ray rays[batchSize];
        Rgba colors[batchSize];
        // The row's samples, pixel by pixel, j-major and i-minor within a pixel.
        const long long total = (long long)width * n * n;
        int camX = 0, camI = 0, camJ = 0;
        int traceX = 0, traceSample = 0;
        Rgba sum;
        for (long long first = 0; first < total; first += batchSize) {
            const int count = total - first < batchSize ? int(total - first) : batchSize;
            for (int k = 0; k < count; ++k) {
                rays[k] = Ray();
                rays[k].sample = camJ * n + camI;
                camera(rays[k], double(camX) + offsets[camI], double(y) + offsets[camJ]);
                if (++camI == n) {
                    camI = 0;
                    if (++camJ == n) {
                        camJ = 0;
                        ++camX;
                    }
                }
            }
            // A ray with zero origin and direction is no sample; any ray with a zero direction
            // comes back as colour 0, alpha 0.
            tracer.TraceBatch(
                rays, count, colors,
                extras.kept ? extras.kept + (size_t(y) * size_t(total) + size_t(first)) : nullptr);
            for (int k = 0; k < count; ++k) {
                sum += colors[k];
                if (++traceSample < n * n)
                    continue;
                Rgba pixel = sum * weight;
                pixelHook(traceX, y, pixel);
                float* out = pixels + (size_t(y) * size_t(width) + size_t(traceX)) * 4;
                StorePixel(out, pixel, streamed);
                sum = Rgba();
                traceSample = 0;
                ++traceX;
            }
        }
        if (streamed)
            FinishStreamedStores(); // the row is complete in memory for the line hook
        lineHook(y);
    };
    ForEachRowBlock(threads, height, extras, renderRow);
}

// Work goes out in blocks of rows, after the side work; each row's line hook runs as soon as
// that row is done.
template <typename RenderRow>
void ForEachRowBlock(RenderThreads& threads, int height, const FrameExtras& extras,
                     RenderRow& renderRow) {
    constexpr int blockRows = 4;
    const int side = extras.sideRun ? extras.sideItems : 0;
    threads.ForEach(side + (height + blockRows - 1) / blockRows, [&](int item) {
        if (item < side) {
            extras.sideRun(item);
            return;
        }
        const int block = item - side;
        const int end = (block + 1) * blockRows < height ? (block + 1) * blockRows : height;
        for (int y = block * blockRows; y < end; ++y)
            renderRow(y);
    });
}

// SampleFrame again for a frame whose camera, lens and size are those of the frame the lookups
// in kept were recorded for (FrameExtras::kept), over image, an environment of the size they
// were made for: the same pixels, bit for bit, as the camera would give, without the camera.
// The pixel and line hooks run as in SampleFrame.
template <typename PixelHook = NoPixelHook, typename LineHook = NoLineHook>
void SampleKeptFrame(RenderThreads& threads, const KeptTap* kept, const ImagePixels& image,
                     int samplesPerAxis, float* const pixels, int width, int height,
                     PixelHook&& pixelHook = {}, LineHook&& lineHook = {},
                     const FrameExtras& extras = {}) {
    if (!pixels || width <= 0 || height <= 0)
        return;
    const FrameSampling sampling(samplesPerAxis, pixels, width, height);
    const int n = sampling.n;
    const float weight = sampling.weight;
    const bool streamed = sampling.streamed;
    const size_t perPixel = size_t(n) * size_t(n);
    auto renderRow = [&](int y) {
        const KeptTap* tap = kept + size_t(y) * size_t(width) * perPixel;
        // The texels a few samples ahead are fetched while these are blended.
        constexpr int ahead = 16;
        const KeptTap* rowEnd = tap + size_t(width) * perPixel;
        for (int x = 0; x < width; ++x) {
            Rgba sum;
            for (size_t s = 0; s < perPixel; ++s, ++tap) {
                if (tap + ahead < rowEnd && !(tap[ahead].texel & KeptTap::noSample)) {
                    const EquirectTap next = tap[ahead].In(image);
                    __builtin_prefetch(next.p00);
                    __builtin_prefetch(next.p01);
                }
                sum += tap->texel & KeptTap::noSample ? Rgba() : BlendTap(tap->In(image));
            }
            Rgba pixel = sum * weight;
            pixelHook(x, y, pixel);
            StorePixel(pixels + (size_t(y) * size_t(width) + size_t(x)) * 4, pixel, streamed);
        }
        if (streamed)
            FinishStreamedStores();
        lineHook(y);
    };
    ForEachRowBlock(threads, height, extras, renderRow);
}

template <typename Camera, typename PixelHook = NoPixelHook, typename LineHook = NoLineHook>
void SampleFrame(RenderThreads& threads, const Tracer& tracer, int samplesPerAxis,
                 ImagePixels& image, Camera&& camera, PixelHook&& pixelHook = {},
                 LineHook&& lineHook = {}) {
    const int width = image.width > 0 ? image.width : 0;
    const int height = image.height > 0 ? image.height : 0;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    SampleFrame(threads, tracer, samplesPerAxis, image.rgba.data(), width, height,
                std::forward<Camera>(camera), std::forward<PixelHook>(pixelHook),
                std::forward<LineHook>(lineHook));
}

} // namespace host
