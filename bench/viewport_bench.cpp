// The overlay of `ovrin360 viewport` at 1280 × 720: every tag's Draw in the object pass and the
// rasterising of all recorded calls over the shaded scene (which is rendered once, outside the
// timing). Two views of the demo scene, as scripts/demo draws them: its fulldome camera, and the
// same camera as a stereo panorama with the eye preview (a full sphere, the heaviest preview).
// Milliseconds per overlay.
#include "c4d_basedocument.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "c4d_renderdata.h"
#include "editor_view.h"
#include "plugin_start.h"
#include "scene/scene_file.h"

#include "OvrinTag/otag_ids.h"
#include "ovrin/ovrin_plugin_ids.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_Overlay(benchmark::State& state, bool stereoPanorama) {
    std::string error;
    if (!bench::StartPlugin()) {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    bench::DocumentPtr doc(host::LoadSceneFile(OVRIN_BENCH_DEMO_SCENE, error));
    if (!doc) {
        state.SkipWithError(error.c_str());
        return;
    }
    SetActiveDocument(doc.get());
    if (stereoPanorama) {
        BaseObject* camera = doc->SearchObject("Camera");
        BaseContainer& tag = *camera->GetTag(ID_OVRINTAG)->GetDataInstance();
        tag.SetInt32(OVRINTAG_PROJECTION, OVRINTAG_PROJECTION_PANORAMA);
        tag.SetFloat(OVRINTAG_STEREO_EYE_SEPARATION, 40);
        tag.SetFloat(OVRINTAG_STEREO_CONVERGENCE, 700);
        tag.SetFloat(OVRINTAG_STEREO_PREVIEW_LONGITUDE, 0.6);
        camera->SetRelRot(Vector());
        doc->GetActiveRenderData()->GetDataInstance()->SetBool(RENDERDATA_STEREO, true);
    }
    host::EditorViewJob job;
    job.placed = true;
    job.from = Vector64(200, 290, -240);
    job.to = Vector64(0, 170, 0);
    host::ViewCamera camera;
    host::ViewImage scene;
    if (!host::PlaceViewCamera(doc.get(), job, camera, error) ||
        !host::RenderSceneLayer(*doc, camera, 0, scene, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BaseDraw* bd = doc->GetActiveBaseDraw();
    host::ViewImage image;
    size_t calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        image = scene;
        state.ResumeTiming();
        host::DrawDocumentTags(doc.get(), bd);
        host::RasteriseDrawing(host::DrawingOf(*bd).calls, camera, image);
        calls = host::DrawingOf(*bd).calls.size();
        benchmark::DoNotOptimize(image.rgba.data());
    }
    state.counters["calls"] = double(calls);
    SetActiveDocument(nullptr);
}

} // namespace

BENCHMARK_CAPTURE(BM_Overlay, fulldome, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Overlay, stereo_panorama, true)->Unit(benchmark::kMillisecond);
