// StereoMergeImages on 4096 × 2048 pass images: two eyes (anaglyph optimized, side by side,
// interlaced) and a twelve-pass stereo cubemap, as merged megapixels per second, beside a memcpy
// of the same number of source bytes (every pass image, float RGBA) in the same run.
#include "Ovrin360CamVP.h"
#include "Ovrin360CamVP/cubemap_grid.h"
#include "Ovrin360CamVP/ovp_ids.h"
#include "c4d_basebitmap.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr Int32 width = 4096, height = 2048;

// Sets up the effect's plan, lens and merge settings for one stereo output. images owns the pass
// bitmaps, and sources holds their raw pointers in pass order for StereoMergeImages. dest is
// allocated here and freed by the destructor.
struct MergeSetup {
    Ovrin360CamVP vp;
    std::vector<std::unique_ptr<BaseBitmap>> images;
    std::vector<const BaseBitmap*> sources;
    MultipassBitmap* dest = nullptr;

    // output picks anaglyph, side by side or interlaced, and side by side also sets splitWidth.
    // passCount is 2 eyes × 6 faces = 12 for the cubemap and 2 × 1 = 2 otherwise.
    MergeSetup(Int32 output, Bool cubemap) {
        const Area whole = WholeImageArea(width, height);
        EyeLayout layout;
        layout.stereo = true;
        layout.eyeCount = 2;
        layout.sideBySide = output == OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE;
        layout.splitWidth = layout.sideBySide;
        vp.plan.eyeCount = 2;
        vp.plan.faceCount = cubemap ? 6 : 1;
        vp.plan.passCount = vp.plan.eyeCount * vp.plan.faceCount;
        vp.lens.stereoActive = true;
        vp.merge.stereoAnaglyph = output == OVRINVP_STEREO_OUTPUT_ANAGLYPH;
        vp.merge.stereoSideBySide = layout.sideBySide;
        vp.merge.stereoInterlaced = output == OVRINVP_STEREO_OUTPUT_INTERLACED;
        vp.merge.splitWidth = layout.splitWidth;
        vp.merge.anaglyphMethod = OVRINVP_ANAGLYPH_METHOD_OPTIMIZED;
        vp.merge.anaglyphGamma = 1.0;
        vp.merge.interlacePattern = OVRINVP_INTERLACE_CHECKERBOARD;
        vp.lens.renderArea = whole;
        // The eye views are derived before the face views because DeriveFaceViews reads eyes[0].
        DeriveEyeViews(vp.plan.eyes, whole, layout);
        if (cubemap) {
            BaseContainer settings;
            settings.SetInt32(OVRINVP_CUBEMAP_LAYOUT, OVRIN_CUBEMAP_CROSS_HORIZONTAL);
            // The horizontal-cross grid is built only for the cubemap case, and the face views
            // then use its cells, columns and rows.
            BuildCubemapGrid(vp.gridCells, vp.gridColumns, vp.gridRows, settings, nullptr, false);
        }
        DeriveFaceViews(vp.plan.faces, vp.plan.eyes[0], cubemap, vp.gridCells, vp.gridColumns,
                        vp.gridRows);
        for (Int32 p = 0; p < vp.plan.passCount; ++p) {
            auto bmp = std::make_unique<BaseBitmap>();
            bmp->Init(width, height, 32);
            // Each pass gets its own fill: p = 0 gives (40, 200, 90) and p = 11 gives (150, 90,
            // 90), both within 0..255.
            bmp->Clear(40 + 10 * p, 200 - 10 * p, 90);
            sources.push_back(bmp.get());
            images.push_back(std::move(bmp));
        }
        dest = MultipassBitmap::Alloc(width, height, COLORMODE_RGBf);
    }
    ~MergeSetup() { MultipassBitmap::Free(dest); }
    // Counts four floats per pixel per pass. Twelve passes give 12 × 4096 × 2048 × 16 =
    // 1,610,612,736 bytes, and two passes give 268,435,456.
    std::size_t SourceBytes() const {
        return std::size_t(vp.plan.passCount) * width * height * 4 * sizeof(float);
    }
};

// Each iteration counts 4096 × 2048 × 1e-6 = 8.388608 megapixels, and kIsRate divides the total by
// elapsed time. The memcpy case uses the same figure, so both rows compare directly.
void Report(benchmark::State& state) {
    state.counters["merged_MP/s"] = benchmark::Counter(
        double(width) * height * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Merge(benchmark::State& state) {
    // range(0) is the stereo output mode; any nonzero range(1) selects the cubemap.
    MergeSetup setup(Int32(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        const Bool ok = setup.vp.StereoMergeImages(nullptr, setup.dest, setup.sources.data(),
                                                   Int32(setup.sources.size()), BaseContainer(),
                                                   COLORSPACETRANSFORMATION_NONE);
        // The merge result is only kept from being optimized away and is not checked.
        benchmark::DoNotOptimize(ok);
    }
    // Bytes are source bytes, the same measure as the memcpy floor.
    state.SetBytesProcessed(Int64(state.iterations()) * Int64(setup.SourceBytes()));
    Report(state);
}

// The floor: copying every source byte once.
void BM_MemcpySourceBytes(benchmark::State& state) {
    // Uses the same formula as SourceBytes; the arguments 2 and 12 match the two-eye and cubemap
    // merges.
    const std::size_t bytes = std::size_t(state.range(0)) * width * height * 4 * sizeof(float);
    std::vector<char> from(bytes, 1), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        // ClobberMemory keeps the copy from being dropped as a dead store.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(Int64(state.iterations()) * Int64(bytes));
    Report(state);
}

} // namespace

BENCHMARK(BM_Merge)
    ->ArgNames({"output", "cubemap"})
    ->Args({OVRINVP_STEREO_OUTPUT_ANAGLYPH, 0})
    ->Args({OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE, 0})
    ->Args({OVRINVP_STEREO_OUTPUT_INTERLACED, 0})
    ->Args({OVRINVP_STEREO_OUTPUT_ANAGLYPH, 1})
    ->Args({OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE, 1})
    ->Args({OVRINVP_STEREO_OUTPUT_INTERLACED, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MemcpySourceBytes)
    ->ArgName("passes")
    ->Arg(2)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
