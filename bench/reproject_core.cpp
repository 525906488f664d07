// The render loop of `ovrin360 reproject IMAGE --preset fulldome --size 2048x2048` without the
// files: a 4096 × 2048 equirectangular panorama (made in memory) seen through the plug-in's own
// lens, set up by the fulldome preset, into a 2048 × 2048 dome master, one sample per pixel, on
// 1 and 2 render threads. Output megapixels per second.
//
//   render_loop      the per-pixel work of one pass as the host renderer runs it: the render
//                    effect's CreateRay for every sample, the environment lookup, the effect's
//                    ExecutePixel and ExecuteLine hooks. The effect is opened for the frame and
//                    the pass once, through the same call points the renderer uses.
//   kept_loop        the same pass on a later frame of a sequence: the environment lookups the
//                    first frame recorded repeated instead of calling the lens (the hooks still
//                    run), as the renderer does while the lens work is unchanged.
//   render_document  host::RenderDocument on the same document with no output file: the whole
//                    frame through the renderer (set-up, call points, the pass and frame buffer
//                    copies). It also reads the panorama, from an uncompressed float EXR in the
//                    page cache, so it is the loop plus the fixed cost of a frame.
#include "c4d_basedocument.h"
#include "c4d_baseobject.h"
#include "c4d_plugin.h"
#include "c4d_render.h"
#include "c4d_renderdata.h"
#include "c4d_resource.h"
#include "c4d_videopostdata.h"
#include "document_render.h"
#include "host_events.h"
#include "ovrin/ovrin_plugin_ids.h"
#include "panorama_loop.h"
#include "plugin_registry.h"
#include "plugin_start.h"
#include "render_state.h"
#include "video_post_calls.h"

#include <OpenImageIO/imageio.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using bench::domeSize;
using bench::MakePanorama;

using bench::DocumentPtr;
using bench::StartPlugin;

// The document `ovrin360 reproject` builds: a new camera at the origin set up by the fulldome
// command, rendering domeSize × domeSize, the environment image (if any) all around.
DocumentPtr ReprojectDocument(const std::string& environment, std::string& error) {
    if (!StartPlugin()) {
        error = "the plug-in did not start";
        return nullptr;
    }
    DocumentPtr doc(BaseDocument::Alloc());
    BaseDocument* previous = GetActiveDocument();
    SetActiveDocument(doc.get()); // a new tag adds the render effect to this document
    if (!environment.empty())
        doc->GetDataInstance()->SetFilename(DOCUMENT_ENVIRONMENT_IMAGE,
                                            Filename(String(environment)));
    RenderData* rd = doc->GetActiveRenderData();
    rd->GetDataInstance()->SetFloat(RENDERDATA_WIDTH, domeSize);
    rd->GetDataInstance()->SetFloat(RENDERDATA_HEIGHT, domeSize);
    // The plug-in's fulldome command makes the camera, as `ovrin360 reproject` runs it.
    const bool ok = host::RunCommand(ID_OVRINCREATE_FULLDOME);
    SetActiveDocument(previous);
    if (!ok) {
        error = "the fulldome command failed";
        return nullptr;
    }
    return doc;
}

// The render loop of one pass; kept: the loop of a later frame of a sequence, which repeats the
// environment lookups the first frame recorded instead of calling the lens.
void RenderLoop(benchmark::State& state, bool kept) {
    std::string error;
    DocumentPtr doc = ReprojectDocument("", error);
    if (!doc) {
        state.SkipWithError(error.c_str());
        return;
    }
    RenderData* rd = doc->GetActiveRenderData();
    BaseVideoPost* node = rd->GetFirstVideoPost();
    VideoPostData* lens = node ? node->GetVideoPostData() : nullptr;
    if (!lens || node->GetType() != ID_OVRIN360CAMVP || !lens->RenderEngineCheck(node, 0)) {
        state.SkipWithError("the document has no active Ovrin render effect");
        return;
    }

    // The renderer's set-up and call points, as far as one pass.
    Render render;
    render.SetRenderData(*rd->GetDataInstance());
    host::RenderState::Scope running(CHECKISRUNNING_EXTERNALRENDERING);
    lens->AllocateBuffers(node, &render, doc.get());
    const Int32 info = lens->GetRenderInfo(node);
    if (!(info & VIDEOPOSTINFO_CUSTOMLENS)) {
        state.SkipWithError("the render effect does not make the camera rays");
        return;
    }
    VPBuffer passBuffer(domeSize, domeSize, 4);
    render.SetBuffer(&passBuffer);
    auto call = [&](VIDEOPOSTCALL point, bool open) {
        VideoPostStruct vps;
        vps.doc = doc.get();
        vps.render = &render;
        vps.vp = point;
        vps.open = open;
        vps.time = BaseTime(0, 30.0);
        lens->Execute(node, &vps);
    };
    call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
    call(VIDEOPOSTCALL_FRAME, true);
    call(VIDEOPOSTCALL_RENDER, true);

    bench::PanoramaLoop loop;
    if (!loop.Prepare(state))
        return;
    host::RenderThreads threads(int(state.range(0)));
    host::ImagePixels& frame = loop.frame;

    // The per-pixel and per-line hooks the renderer hands the sampler.
    const bool pixelHook = info & VIDEOPOSTINFO_EXECUTEPIXEL;
    const bool lineHook = info & VIDEOPOSTINFO_EXECUTELINE;
    auto pixelHookCall = [&](int x, int y, host::Rgba& pixel) {
        if (!pixelHook)
            return;
        PixelPost pp = host::FinishedPixel(pixel, x, y);
        lens->ExecutePixel(node, &pp, x, 0, 0);
    };
    auto lineHookCall = [&](int y) {
        if (!lineHook)
            return;
        PixelPost pp =
            host::CompleteRow(&frame.rgba[size_t(y) * size_t(domeSize) * 4], domeSize, y);
        lens->ExecuteLine(node, &pp);
    };
    auto lensRay = [lens](Ray& ray, double x, double y) { host::CreateLensRay(lens, ray, x, y); };
    std::vector<host::KeptTap> taps;
    if (kept) { // the first frame, which records the lookups (not timed)
        taps.resize(size_t(domeSize) * size_t(domeSize));
        host::FrameExtras extras;
        extras.kept = taps.data();
        host::SampleFrame(threads, loop.tracer, 1, frame.rgba.data(), domeSize, domeSize, lensRay,
                          pixelHookCall, lineHookCall, extras);
    }
    for (auto _ : state) {
        if (kept)
            host::SampleKeptFrame(threads, taps.data(), *loop.tracer.EnvironmentImage(), 1,
                                  frame.rgba.data(), domeSize, domeSize, pixelHookCall,
                                  lineHookCall);
        else
            host::SampleFrame(threads, loop.tracer, 1, frame, lensRay, pixelHookCall, lineHookCall);
        benchmark::DoNotOptimize(frame.rgba.data());
        benchmark::ClobberMemory();
    }
    call(VIDEOPOSTCALL_RENDER, false);
    call(VIDEOPOSTCALL_FRAME, false);
    call(VIDEOPOSTCALL_FRAMESEQUENCE, false);
    render.SetBuffer(nullptr);
    bench::SetDomeRate(state);
}

// The panorama as an uncompressed float EXR in a folder of its own, written on first use and
// removed at exit. An empty path when it cannot be written.
class PanoramaFile {
public:
    static const std::string& Path() {
        static const PanoramaFile file;
        return file.path_;
    }

private:
    PanoramaFile()
        : dir_(std::filesystem::temp_directory_path() /
               ("ovrin_reproject_core_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
        const std::string file = (dir_ / "panorama.exr").string();
        const std::shared_ptr<const host::ImagePixels> image = MakePanorama();
        auto out = OIIO::ImageOutput::create(file);
        OIIO::ImageSpec spec(image->width, image->height, 4, OIIO::TypeDesc::FLOAT);
        spec.attribute("compression", "none");
        if (out && out->open(file, spec) &&
            out->write_image(OIIO::TypeDesc::FLOAT, image->rgba.data()) && out->close())
            path_ = file;
    }
    ~PanoramaFile() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::filesystem::path dir_;
    std::string path_;
};

void BM_RenderDocument(benchmark::State& state) {
    const std::string& panorama = PanoramaFile::Path();
    std::string error;
    DocumentPtr doc = panorama.empty() ? nullptr : ReprojectDocument(panorama, error);
    if (!doc) {
        state.SkipWithError(panorama.empty() ? "cannot write the panorama" : error.c_str());
        return;
    }
    host::RenderJob job;
    job.threads = int(state.range(0));
    for (auto _ : state) {
        host::RenderOutcome outcome;
        if (!host::RenderDocument(doc.get(), job, outcome, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(outcome.lastFrame.rgba.data());
    }
    bench::SetDomeRate(state);
}

} // namespace

void BM_RenderLoop(benchmark::State& state) {
    RenderLoop(state, false);
}

void BM_KeptLoop(benchmark::State& state) {
    RenderLoop(state, true);
}

BENCHMARK(BM_RenderLoop)
    ->Name("reproject_core/render_loop/threads")
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_KeptLoop)
    ->Name("reproject_core/kept_loop/threads")
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RenderDocument)
    ->Name("reproject_core/render_document/threads")
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
