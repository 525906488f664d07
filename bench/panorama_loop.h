// What the render-loop benchmarks share: a 4096 × 2048 equirectangular panorama made in memory
// (smooth colour ramps with a checker of 256-pixel squares on top, like bench/reproject's input
// file), a tracer that sees only it, and the 2048 × 2048 dome frame the loop renders into.
#pragma once

#include "frame_sampler.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace bench {

inline constexpr int domeSize = 2048;
inline constexpr int panoramaWidth = 4096, panoramaHeight = 2048;

inline std::shared_ptr<const host::ImagePixels> MakePanorama() {
    auto image = std::make_shared<host::ImagePixels>();
    image->width = panoramaWidth;
    image->height = panoramaHeight;
    image->rgba.resize(size_t(image->width) * size_t(image->height) * 4);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            float* p = &image->rgba[(size_t(y) * size_t(image->width) + size_t(x)) * 4];
            const float checker = float((x / 256 + y / 256) % 2) * 0.15f;
            p[0] = float(x) / float(image->width) + checker;
            p[1] = float(y) / float(image->height) + checker;
            p[2] = 0.5f + checker;
            p[3] = 1.0f;
        }
    return image;
}

// The tracer over the panorama and the frame, ready for the loop; false (with the reason given
// to state) when the tracer cannot be built.
struct PanoramaLoop {
    host::Tracer tracer;
    host::ImagePixels frame;

    bool Prepare(benchmark::State& state) {
        static const std::shared_ptr<const host::ImagePixels> panorama = MakePanorama();
        host::RenderScene scene;
        scene.environment.image = panorama;
        std::string error;
        if (!tracer.Build(scene, error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        frame.width = frame.height = domeSize;
        frame.rgba.assign(size_t(domeSize) * domeSize * 4, 0.0f); // page faults belong to setup
        return true;
    }
};

// Output megapixels per second, as items and as the "MP/s" counter.
inline void SetDomeRate(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * domeSize * domeSize);
    state.counters["MP/s"] = benchmark::Counter(
        double(state.iterations()) * domeSize * domeSize * 1e-6, benchmark::Counter::kIsRate);
}

} // namespace bench
