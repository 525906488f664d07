// The tag's output shape written into its container, and the fit of the render resolution.
#include "OvrinTag.h"

#include "Ovrin360CamVP/ovp_ids.h"
#include "c4d_basedocument.h"
#include "c4d_basetag.h"
#include "c4d_general.h"
#include "c4d_renderdata.h"
#include "c4d_resource.h"
#include "ge_math.h"
#include "otag_ids.h"
#include "otag_output_shape.h"
#include "ovrin/ovrin_console.h"

#include <cstdio>

namespace {

// String table entries of the fit's dialogs.
constexpr Int32 IDS_FIT_QUESTION = 10012;   // printf: W, H, W', H' (Int32), current, target
constexpr Int32 IDS_FIT_MATCHES = 10013;    // the size already has the lens's aspect
constexpr Int32 IDS_FIT_IMPOSSIBLE = 10020; // printf: W, H (Int32)

// Tells the render settings that their values changed, so their views refresh.
constexpr Int32 MSG_RENDERDATA_CHANGED = 7;

// The document whose render settings the tag shapes: its own, else the active one.
BaseDocument* TagDocument(BaseTag* tag) {
    // Falls back to the active document when the tag is null or not yet in a document.
    BaseDocument* doc = tag ? tag->GetDocument() : nullptr;
    return doc ? doc : GetActiveDocument();
}

} // namespace

void CalculateAspect(BaseTag* tag) {
    BaseDocument* doc = TagDocument(tag);
    // Looked up with create set, so computing the aspect can append the render effect to the
    // render settings.
    BaseVideoPost* vp = FindOvrinVideoPost(doc, true);
    // Without a tag or an effect nothing is written, and the container keeps its last values.
    if (!tag || !vp)
        return;
    const BaseContainer& effect = *vp->GetDataInstance();
    const RenderData* rd = doc ? doc->GetActiveRenderData() : nullptr;
    // Copies the render settings' data, or uses an empty container when there are none; the stereo
    // flag then reads false.
    const BaseContainer renderSettings = rd ? rd->GetData() : BaseContainer();
    BaseContainer& bc = *tag->GetDataInstance();

    ShapeSettings s;
    s.projection = bc.GetInt32(OVRINTAG_PROJECTION);
    s.partial = bc.GetBool(OVRINTAG_PANORAMA_PARTIAL);
    s.panoramaHfov = bc.GetFloat(OVRINTAG_PANORAMA_HFOV);
    s.latMin = bc.GetFloat(OVRINTAG_PANORAMA_LAT_MIN);
    s.latMax = bc.GetFloat(OVRINTAG_PANORAMA_LAT_MAX);
    s.cylinderFov = bc.GetFloat(OVRINTAG_CYLINDER_FOV);
    s.cylinderRadius = bc.GetFloat(OVRINTAG_CYLINDER_RADIUS);
    s.cylinderHeight = bc.GetFloat(OVRINTAG_CYLINDER_HEIGHT);
    s.cylinderVertical = bc.GetInt32(OVRINTAG_CYLINDER_ORIENTATION) == OVRINTAG_CYLINDER_VERTICAL;
    // The cubemap layout and the stereo output and arrangement come from the render effect. The
    // stereo switch comes from the render settings, and everything else from the tag.
    s.cubemapLayout = effect.GetInt32(OVRINVP_CUBEMAP_LAYOUT);
    s.effectOn = IsOvrinVideoPostOn(vp);
    s.stereoOn = renderSettings.GetBool(RENDERDATA_STEREO);
    s.stereoOutput = effect.GetInt32(OVRINVP_STEREO_OUTPUT);
    s.stereoArrangement = effect.GetInt32(OVRINVP_STEREO_ARRANGEMENT);

    // An OVRIN_EDITION of 20 or more applies the rules that make every projection but the panorama
    // square.
    const OutputShape a = ComputeOutputShape(s, OVRIN_EDITION >= 20);
    // All five values are written on every call, so a shape with no aspect clears the old aspects
    // to 0 and the labels to empty.
    bc.SetFloat(OVRINTAG_PANORAMA_VFOV, a.panoramaVfov);
    bc.SetFloat(OVRINTAG_ASPECT, a.aspect);
    bc.SetFloat(OVRINTAG_STEREO_ASPECT, a.stereoAspect);
    bc.SetString(OVRINTAG_ASPECT_LABEL, String(a.label));
    bc.SetString(OVRINTAG_STEREO_ASPECT_LABEL, String(a.stereoLabel));
}

void FitRenderResolution(BaseTag* tag, Int32 button) {
    BaseDocument* doc = TagDocument(tag);
    RenderData* rd = doc ? doc->GetActiveRenderData() : nullptr;
    if (!tag || !rd)
        return;
    const BaseContainer settings = rd->GetData();
    const Float w = settings.GetFloat(RENDERDATA_WIDTH), h = settings.GetFloat(RENDERDATA_HEIGHT);
    const BaseContainer& bc = *tag->GetDataInstance();
    // With stereo on, the fit targets the whole stereo frame: 4.0 for a 2:1 panorama placed side
    // by side. Otherwise it targets the single image.
    const Float target = settings.GetBool(RENDERDATA_STEREO) ? bc.GetFloat(OVRINTAG_STEREO_ASPECT)
                                                             : bc.GetFloat(OVRINTAG_ASPECT);
    // The fit height button keeps the width; the other button, fit width, keeps the height.
    const FitProposal fit =
        ProposeFit(w, h, target, button == OVRINTAG_FIT_HEIGHT, RENDERDATA_SIZE_MAX);

    // One buffer serves both dialogs; snprintf cuts any text past 1023 characters.
    char text[1024];
    switch (fit.verdict) {
    case FitProposal::Verdict::Fits:
        GeOutString(GeLoadString(IDS_FIT_MATCHES), GEMB_OK);
        return;
    case FitProposal::Verdict::Refused:
        // This message names the current size even when the refusal came from a missing aspect
        // rather than from an unusable fitted size.
        std::snprintf(text, sizeof text, GeLoadString(IDS_FIT_IMPOSSIBLE).GetCString(),
                      SAFEINT32(w), SAFEINT32(h));
        GeOutString(String(text), GEMB_OK);
        return;
    case FitProposal::Verdict::Propose:
        break;
    }
    const Int32 w0 = SAFEINT32(w), h0 = SAFEINT32(h);
    const Int32 w1 = SAFEINT32(fit.width), h1 = SAFEINT32(fit.height);
    std::snprintf(text, sizeof text, GeLoadString(IDS_FIT_QUESTION).GetCString(), w0, h0, w1, h1,
                  fit.current, target);
    // Any answer but Yes leaves the render settings unchanged.
    if (GeOutString(String(text), GEMB_YESNO | GEMB_ICONQUESTION) != GEMB_R_YES)
        return;
    OvrinPrintfNull("SET RES [%d,%d] > [%d,%d] aspect [%.3f]", w0, h0, w1, h1, fit.current);
    BaseContainer* data = rd->GetDataInstance();
    // Writes into the live render settings container. The changed message then lets their views
    // refresh, and EventAdd updates the scene.
    data->SetFloat(RENDERDATA_WIDTH, fit.width);
    data->SetFloat(RENDERDATA_HEIGHT, fit.height);
    rd->Message(MSG_RENDERDATA_CHANGED);
    EventAdd();
}
