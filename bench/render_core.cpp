// Output megapixels per second of the frame sampler reprojecting a 4096 × 2048 equirectangular
// environment (made in memory, the same as bench/reproject_core's) into a 2048 × 2048 dome master,
// one sample per pixel, on 1 and 2 render threads. No geometry and no file I/O: this is the cost of
// the per-pixel loop, the camera call and the environment lookup.
#include "ovrin_trig.h"
#include "panorama_loop.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using bench::domeSize;

// A 180° dome master: the zenith (+Y) at the image centre, the horizon on the inscribed
// circle, nothing outside it.
struct DomeCamera {
    void operator()(Ray& ray, double x, double y) const {
        const double nx = 2.0 * x / domeSize - 1.0, ny = 2.0 * y / domeSize - 1.0;
        const double r = std::sqrt(nx * nx + ny * ny);
        if (r > 1.0)
            return; // zero origin and direction: no sample
        double sinTheta, cosTheta;
        ovrin::sinCos(r * (PI * 0.5), sinTheta, cosTheta);
        const double s = r > 0.0 ? sinTheta / r : 0.0;
        ray.p = {0, 0, 0};
        ray.v = {nx * s, cosTheta, -ny * s};
    }
};

void BM_DomeFromPanorama(benchmark::State& state) {
    bench::PanoramaLoop loop;
    if (!loop.Prepare(state))
        return;
    host::RenderThreads threads(int(state.range(0)));
    for (auto _ : state) {
        host::SampleFrame(threads, loop.tracer, 1, loop.frame, DomeCamera{});
        benchmark::DoNotOptimize(loop.frame.rgba.data());
        benchmark::ClobberMemory();
    }
    bench::SetDomeRate(state);
}

} // namespace

BENCHMARK(BM_DomeFromPanorama)
    ->Name("dome_from_panorama/threads")
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->MeasureProcessCPUTime() // CPU time of all render threads, not only the main one
    ->Unit(benchmark::kMillisecond);
