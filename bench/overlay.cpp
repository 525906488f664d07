// The dome overlays' cost beside the render they are stamped into: the demo scene's fulldome
// pass at 4096 × 4096, one sample per pixel on two render threads (overlays off), against the
// stamping of that pass with every overlay on (the example mask, the built-in logo and its name,
// text, information block, timecode and frame number). The first pass of a render also loads the
// images and scales them to the pass; every later pass blends the kept copies.
#include "Ovrin360CamVP/ovp_ids.h"
#include "c4d_basedocument.h"
#include "c4d_general.h"
#include "c4d_render.h"
#include "c4d_renderdata.h"
#include "c4d_videopostdata.h"
#include "document_render.h"
#include "ovrin/ovrin_plugin_ids.h"
#include "plugin_start.h"
#include "render_state.h"
#include "scene_file.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr Int32 side = 4096;

using bench::DocumentPtr;
using bench::StartPlugin;

// The demo scene (its camera carries a fulldome tag) at side × side with the overlays on or off.
DocumentPtr DemoDome(bool overlays, std::string& error) {
    if (!StartPlugin()) {
        error = "the plug-in did not start";
        return nullptr;
    }
    DocumentPtr doc(host::LoadSceneFile(OVRIN_BENCH_DEMO_SCENE, error));
    if (!doc)
        return nullptr;
    RenderData* rd = doc->GetActiveRenderData();
    BaseVideoPost* node = rd ? rd->GetFirstVideoPost() : nullptr;
    if (!node || node->GetType() != ID_OVRIN360CAMVP) {
        error = "the demo scene has no Ovrin render effect";
        return nullptr;
    }
    rd->GetDataInstance()->SetFloat(RENDERDATA_WIDTH, side);
    rd->GetDataInstance()->SetFloat(RENDERDATA_HEIGHT, side);
    BaseContainer& vp = *node->GetDataInstance();
    vp.SetBool(OVRINVP_DOME_OVERLAYS, overlays);
    vp.SetInt32(OVRINVP_DOME_MASK, overlays ? OVRINVP_DOME_MASK_CUSTOM : OVRINVP_DOME_MASK_CIRCLE);
    vp.SetFilename(OVRINVP_DOME_MASK_FILE, GeGetPluginResourcePath() + Filename("dome_mask.png"));
    vp.SetInt32(OVRINVP_LOGO, OVRINVP_LOGO_OWN);
    for (const Int32 id : {OVRINVP_OVERLAY_INFO, OVRINVP_OVERLAY_TIMECODE, OVRINVP_OVERLAY_FRAME,
                           OVRINVP_OVERLAY_TEXT})
        vp.SetBool(id, overlays);
    return doc;
}

// One pass of the demo's dome, rendered by the host with the overlays off.
void BM_RenderPass(benchmark::State& state) {
    std::string error;
    DocumentPtr doc = DemoDome(false, error);
    if (!doc) {
        state.SkipWithError(error.c_str());
        return;
    }
    host::RenderJob job;
    job.threads = 2;
    job.samplesPerAxis = 1;
    for (auto _ : state) {
        host::RenderOutcome outcome;
        if (!host::RenderDocument(doc.get(), job, outcome, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(outcome.lastFrame.rgba.data());
    }
}

// The render effect opened as the renderer opens it, and one pass's open and close per stamp.
class Stamper {
public:
    bool Open(benchmark::State& state) {
        std::string error;
        doc_ = DemoDome(true, error);
        if (!doc_) {
            state.SkipWithError(error.c_str());
            return false;
        }
        RenderData* rd = doc_->GetActiveRenderData();
        node_ = rd->GetFirstVideoPost();
        effect_ = node_->GetVideoPostData();
        render_.SetRenderData(*rd->GetDataInstance());
        host::RenderState::Scope running(CHECKISRUNNING_EXTERNALRENDERING);
        effect_->AllocateBuffers(node_, &render_, doc_.get());
        if (!effect_->GetRenderInfo(node_)) {
            state.SkipWithError("the render effect stays out of the render");
            return false;
        }
        Float32* p = buffer_.Data();
        for (size_t i = 0; i < size_t(side) * side * 4; ++i)
            p[i] = 0.5f;
        render_.SetBuffer(&buffer_);
        return true;
    }
    void Call(VIDEOPOSTCALL point, bool open) {
        VideoPostStruct vps;
        vps.doc = doc_.get();
        vps.render = &render_;
        vps.vp = point;
        vps.open = open;
        vps.time = BaseTime(12, 30.0);
        effect_->Execute(node_, &vps);
    }
    void Pass() {
        Call(VIDEOPOSTCALL_RENDER, true);
        Call(VIDEOPOSTCALL_RENDER, false);
    }

private:
    DocumentPtr doc_;
    BaseVideoPost* node_ = nullptr;
    VideoPostData* effect_ = nullptr;
    Render render_;
    VPBuffer buffer_{side, side, 4};
};

// The first pass of a render: the images loaded at the sequence's start, scaled to the pass and
// kept, everything stamped.
void BM_StampFirstPass(benchmark::State& state) {
    Stamper stamper;
    if (!stamper.Open(state))
        return;
    for (auto _ : state) {
        stamper.Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
        stamper.Pass();
        stamper.Call(VIDEOPOSTCALL_FRAMESEQUENCE, false);
    }
}

// Every later pass: the kept mask and logo blended, the text drawn and blended.
void BM_StampPass(benchmark::State& state) {
    Stamper stamper;
    if (!stamper.Open(state))
        return;
    stamper.Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
    stamper.Pass();
    for (auto _ : state)
        stamper.Pass();
    stamper.Call(VIDEOPOSTCALL_FRAMESEQUENCE, false);
}

} // namespace

BENCHMARK(BM_RenderPass)
    ->Name("render_pass_4096/overlays_off")
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampFirstPass)
    ->Name("stamp_4096/first_pass")
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampPass)
    ->Name("stamp_4096/later_pass")
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
