// The frame pipeline: the start-of-render check, the work of each Execute call point, and the
// per-pixel and per-line hooks.
#include "Ovrin360CamVP.h"

#include "C4DSyphonServer.h"
#include "Ovrin360CamVP/cubemap_grid.h"
#include "Ovrin360CamVP/ovp_ids.h"
#include "OvrinTag/otag_ids.h"
#include "c4d_basebitmap.h"
#include "c4d_basedocument.h"
#include "c4d_basedraw.h"
#include "c4d_renderdata.h"
#include "ovrin/ovrin_console.h"

namespace {

// The name the Syphon server starts under when OpenSequence finds publishing on.
constexpr const char* syphonServerName = "Ovrin 360 Cam";

// Whether the pass blanks what lies outside the dome circle.
bool MasksDome(const LensState& lens) {
    // Only the circle mode blanks pixels; a custom mask image is not blanked here but stamped over
    // the pass by StampOverlays when the pass closes.
    return lens.isFulldome && lens.domeMaskMode == OVRINVP_DOME_MASK_CIRCLE;
}

// a + b as fractions, without reducing.
BaseTime addTimes(const BaseTime& t, const BaseTime& o) {
    // Cross-multiplies: t = 1/24 and o = 1/30 give (1·30 + 24·1)/(24·30) = 54/720, left unreduced.
    return BaseTime(t.GetNumerator() * o.GetDenominator() + t.GetDenominator() * o.GetNumerator(),
                    t.GetDenominator() * o.GetDenominator());
}

// The host is an interactive edition: it can show frames to other applications.
bool interactiveHost() {
    const Int32 edition = GeGetVersionType();
    // Any of the three listed edition values, or the flag 2 in the system info, makes the host
    // non-interactive, and PreparePublishing then keeps Syphon off.
    return edition != 8 && edition != 9 && edition != 10 && (GeGetSystemInfo() & 2) == 0;
}

} // namespace

Ovrin360CamVP::Ovrin360CamVP() {
    // The overlay bitmaps live as long as the effect: LoadOverlayImages flushes and refills them
    // each sequence instead of allocating new ones.
    logoBitmap = BaseBitmap::Alloc();
    maskBitmap = BaseBitmap::Alloc();
    for (BaseBitmap*& b : faceLabelBitmaps)
        b = BaseBitmap::Alloc();
}

Ovrin360CamVP::~Ovrin360CamVP() {
    // Released here as well as in CloseSequence, so a shader from a sequence that never closed
    // goes with the effect.
    ReleaseSeparationShader();
    BaseBitmap::Free(logoBitmap);
    BaseBitmap::Free(maskBitmap);
    for (BaseBitmap*& b : faceLabelBitmaps)
        BaseBitmap::Free(b);
}

Int32 Ovrin360CamVP::GetRenderInfo(BaseVideoPost*) {
    // With lensActive 0, as AllocateBuffers leaves it for a missing camera, tag or pass, none of
    // the lens, pixel or line hooks are asked for.
    return lens.lensActive
               ? VIDEOPOSTINFO_CUSTOMLENS | VIDEOPOSTINFO_EXECUTEPIXEL | VIDEOPOSTINFO_EXECUTELINE
               : 0;
}

Bool Ovrin360CamVP::RenderEngineCheck(BaseVideoPost*, Int32) {
    return true;
}

void Ovrin360CamVP::MakeCubemapGrid(Bool editorView) {
    const BaseContainer empty;
    // Without a node, an empty container makes the grid builder read each setting's default; the
    // cells, columns and rows it writes are what DeriveFaceViews reads in OpenSequence.
    const BaseContainer* vpData = Get() ? Get()->GetDataInstance() : &empty;
    BuildCubemapGrid(gridCells, gridColumns, gridRows, *vpData, FoundTagData(), editorView);
}

void Ovrin360CamVP::AllocateBuffers(BaseVideoPost* node, Render* render, BaseDocument* doc) {
    BaseDraw* bd = FindCamera(doc);
    const BaseContainer* vpData = node->GetDataInstance();
    // Cleared every render so a link made for an earlier editor render is not undone or repeated
    // by this one; only the editor branch below sets it.
    linkSceneCamera = false;
    Bool active = true;

    // Outside an editor render, active stays true and only the checks below can switch the lens
    // off.
    if (CheckIsRunning(CHECKISRUNNING_EDITORRENDERING) && tagData) {
        // A view that looks through a scene camera follows the tag's switch for that view;
        // otherwise the tag's editor switch decides and the tagged camera is linked in.
        const BaseDraw* view = doc ? doc->GetActiveBaseDraw() : nullptr;
        if (view && view->HasCameraLink()) {
            active = tagData->GetBool(OVRINTAG_EDITOR_RENDER_VIEW);
        } else if (tagData->GetBool(OVRINTAG_EDITOR_RENDER)) {
            active = true;
            // The tagged camera is linked only when the render view has no camera link of its own;
            // CloseSequence unlinks it again.
            if (!bd || !bd->HasCameraLink())
                linkSceneCamera = true;
        } else {
            active = false;
        }
    }
    // Each missing prerequisite switches the lens off for the whole render and returns before any
    // render data is touched.
    if (!camera) {
        OvrinPrintf("No Ovrin camera found! Create a camera on the Plugins Menu.");
        lens.lensActive = 0;
        return;
    }
    if (!tag || !tagData) {
        OvrinPrintf("No Ovrin tag found! Add a Ovrin tag to the active camera.");
        lens.lensActive = 0;
        return;
    }
    if (!tagData->GetBool(OVRINTAG_ENABLED)) {
        lens.lensActive = 0;
        return;
    }
    // The editor decision takes effect only once a camera and an enabled tag exist.
    lens.lensActive = active ? 1 : 0;
    if (!active)
        return;

    RenderData* rd = doc->GetActiveRenderData();
    // A copy: nothing reaches the render until SetRenderData, and changed records whether that
    // write is needed.
    BaseContainer rdc = render->GetRenderData();
    Bool changed = false;

    SetProjection(lens, tagData->GetInt32(OVRINTAG_PROJECTION));
    // The host's camera count for the render; zero means nothing to render, so the lens goes off
    // below.
    plan.passCount = StereoGetCameraCountRenderer(node, doc, rd);

    // Read before a cubemap switches the host's multi-camera render on for its faces.
    lens.stereoActive = rdc.GetBool(RENDERDATA_STEREO);
    if (lens.stereoActive) {
        rdc.SetBool(RENDERDATA_ALPHACHANNEL, false);
        OvrinPrintf("Alpha channel disabled for Stereoscopic render");
        changed = true;
    }
    // The early return still writes the alpha change made just above.
    if (plan.passCount == 0) {
        lens.lensActive = 0;
        if (changed)
            render->SetRenderData(rdc);
        return;
    }
    // Because stereoActive was read first, turning the host's stereo switch on here for the faces
    // does not make the lens itself stereo.
    if (lens.isCubemap && vpData->GetInt32(OVRINVP_CUBEMAP_LAYOUT) != OVRIN_CUBEMAP_SINGLE_FACE) {
        // The faces render as the host's multi-camera passes.
        rdc.SetBool(RENDERDATA_STEREO, true);
        rdc.SetBool(RENDERDATA_ALPHACHANNEL, false);
        changed = true;
    }
    if (changed)
        render->SetRenderData(rdc);
}

RENDERRESULT Ovrin360CamVP::Execute(BaseVideoPost* node, VideoPostStruct* vps) {
    if (!lens.lensActive)
        return RENDERRESULT_OK;
    BaseDocument* doc = vps->doc;
    BaseDraw* bd = doc ? doc->GetRenderBaseDraw() : nullptr;
    RenderData* rd = doc ? doc->GetActiveRenderData() : nullptr;
    // Render data from the running render when there is one, else the document's active render
    // data, else an empty container.
    const BaseContainer rdc = vps->render ? vps->render->GetRenderData()
                                          : (rd ? *rd->GetDataInstance() : BaseContainer());

    switch (vps->vp) {
    case VIDEOPOSTCALL_FRAMESEQUENCE:
        // Open and close arrive as separate calls of the same call point: a sequence's opening
        // sets up the lens and plan, a pass's closing stamps the overlays.
        if (vps->open)
            OpenSequence(node, vps, bd, rd, rdc);
        else
            CloseSequence(bd);
        break;
    case VIDEOPOSTCALL_RENDER:
        if (vps->open)
            OpenPass(vps);
        else
            StampOverlays(vps);
        break;
    case VIDEOPOSTCALL_FRAME:
        // Key-framed lens settings (a field of view, an eye separation) and a moving camera take
        // each frame's value: the eyes are placed again from the camera as it is at this frame.
        if (vps->open && tagData) {
            // PrepareLens rereads the mask mode from the settings each frame, so the check below
            // must turn a custom mask without an image back off each time.
            PrepareLens(lens, *tagData, *node->GetDataInstance(), lens.stereoActive);
            // A mask image that did not load at the sequence's start stays no mask.
            if (lens.domeMaskMode == OVRINVP_DOME_MASK_CUSTOM && maskBitmap->GetBw() == 0)
                lens.domeMaskMode = OVRINVP_DOME_MASK_NONE;
            if (lens.stereoActive)
                PlaceEyes(node, vps->doc, bd, rd);
        }
        // The finished frame is published when publishing is on, whichever Syphon mode is chosen.
        if (!vps->open && publish.syphonEnabled && vps->render)
            C4DSyphonServer::Instance()->publishBuffer(vps->render->GetBuffer(VPBUFFER_RGBA, 0));
        break;
    default:
        break;
    }
    return RENDERRESULT_OK;
}

// Order matters: PrepareOverlays needs the projection from PrepareLens, LoadOverlayImages needs
// the overlay and mask modes, and DeriveFaceViews needs the first eye and, for a cubemap, the
// grid.
void Ovrin360CamVP::OpenSequence(BaseVideoPost* node, VideoPostStruct* vps, BaseDraw* bd,
                                 RenderData* rd, const BaseContainer& rdc) {
    BaseDocument* doc = vps->doc;
    const BaseContainer& vpData = *node->GetDataInstance();
    if (linkSceneCamera && bd)
        bd->SetSceneCamera(camera, false);

    // Editor-view renders are always mono.
    const Bool stereo = lens.stereoActive && !viewportRender;
    PrepareLens(lens, *tagData, vpData, stereo);
    lens.camera = camera;
    merge = PrepareMerge(vpData, stereo);
    overlay = PrepareOverlays(vpData, lens.isFulldome != 0);
    overlay.documentName = doc ? doc->GetDocumentName() : Filename();
    overlay.frameRate = rdc.GetFloat(RENDERDATA_FRAMERATE);
    // The document's name, frame rate and time range are kept for the overlay text.
    overlay.documentMinTime = doc ? doc->GetMinTime() : BaseTime();
    overlay.documentMaxTime = doc ? doc->GetMaxTime() : BaseTime();
    publish = PreparePublishing(vpData, interactiveHost());
    if (stereo)
        PrepareSeparationShader(vpData, doc);

    LoadOverlayImages(vpData);

    // Areas of the image, the eyes and the faces.
    plan.renderSize = Vector(rdc.GetFloat(RENDERDATA_WIDTH), rdc.GetFloat(RENDERDATA_HEIGHT), 0);
    plan.frameArea = WholeImageArea(plan.renderSize.x, plan.renderSize.y);
    if (viewportRender)
        FitEditorView(plan.frameArea, tagData->GetFloat(OVRINTAG_ASPECT), lens.isCubemap != 0);
    // −1 so the first OpenPass steps to pass 0.
    plan.passIndex = -1;

    DeriveEyeViews(plan.eyes, plan.frameArea,
                   PrepareEyeLayout(vpData, merge, stereo, plan.eyeCount));
    if (stereo)
        PlaceEyes(node, doc, bd, rd);

    if (lens.isCubemap)
        MakeCubemapGrid(viewportRender != 0);
    DeriveFaceViews(plan.faces, plan.eyes[0], lens.isCubemap != 0, gridCells, gridColumns,
                    gridRows);

    C4DSyphonServer* syphon = C4DSyphonServer::Instance();
    if (publish.syphonEnabled) {
        syphon->start(syphonServerName, false);
        syphon->setSize(plan.renderSize, false);
        // Before the first pass the render area is the whole (fitted) frame.
        syphon->setArea(plan.frameArea.start, plan.frameArea.size);
    } else {
        // Shut down when off, so a server started for an earlier sequence stops.
        syphon->shutdown();
    }
}

void Ovrin360CamVP::OpenPass(VideoPostStruct* vps) {
    overlay.overlayTime = addTimes(vps->time, overlay.timecodeOffset);
    const Int32 passCount = plan.passCount, faceCount = plan.faceCount;
    // Passes run eye by eye, face by face: with 12 passes of 6 faces, pass 7 gives face 7 % 6 = 1
    // and eye 7 / 6 = 1; after the last pass the index wraps to 0.
    plan.passIndex = passCount > 0 ? (plan.passIndex + 1) % passCount : 0;
    const Int32 face = faceCount > 0 ? plan.passIndex % faceCount : 0;
    const Int32 eye = faceCount > 0 ? plan.passIndex / faceCount : 0;
    const ViewCell& faceView = plan.faces[face];
    // Eye indices past the second take the second eye's view.
    const ViewCell& eyeView = plan.eyes[eye < 2 ? eye : 1];
    PrepareLensPass(lens, faceView, eyeView,
                    PassArea(faceView, eyeView, plan.frameArea, viewportRender != 0),
                    camera ? camera->GetMg() : Matrix64());
    // Re-derived each pass because the eye area changes; the area rule applies only to editor-view
    // renders.
    DeriveKeptPixels(eyeView.area, viewportRender != 0, MasksDome(lens), keptPixels);
    if (lens.isFulldome) {
        // The dome corner follows this pass's render area, and StampOverlays reads the diameter
        // and logo corner when the pass closes.
        const DomeCorner corner = DeriveDomeCorner(lens.renderArea);
        overlay.domeDiameter = corner.domeDiameter;
        overlay.cornerSize = corner.cornerSize;
        overlay.logoCorner = corner.logoCorner;
    }
}

void Ovrin360CamVP::PlaceEyes(BaseVideoPost* node, BaseDocument* doc, BaseDraw* bd,
                              RenderData* rd) {
    // At most two eyes, the size of plan.eyes.
    for (Int32 i = 0; i < plan.eyeCount && i < 2; ++i)
        StereoGetCameraInfo(node, doc, bd, rd, plan.eyes[i].channel, plan.eyes[i].info);
}

void Ovrin360CamVP::CloseSequence(BaseDraw* bd) {
    if (bd && linkSceneCamera)
        bd->SetSceneCamera(nullptr, false);
    ReleaseSeparationShader();
    // An editor-view cubemap leaves the grid built for a non-editor render behind.
    if (lens.isCubemap && viewportRender)
        MakeCubemapGrid(false);
}

void Ovrin360CamVP::ExecutePixel(BaseVideoPost*, PixelPost* pp, Int32 x, Int32, Int32) {
    // Nothing to do without colour data or when the table blanks nothing.
    if (!lens.lensActive || !pp || !pp->col || !keptPixels.BlanksAny())
        return;
    if (!keptPixels.Blanked(lens.currentEye.area, x, pp->line))
        return;
    // col holds the line from xmin on, comp floats per pixel; the cast keeps the offset in pointer
    // width.
    Float32* c = pp->col + static_cast<std::ptrdiff_t>(x - pp->xmin) * pp->comp;
    c[0] = c[1] = c[2] = 0.0f;
    // Opaque black: alpha is set to 1 only when the line carries a fourth component.
    if (pp->comp >= 4)
        c[3] = 1.0f;
}

void Ovrin360CamVP::ExecuteLine(BaseVideoPost*, PixelPost* pp) {
    // Lines are published only in lines mode; whole frames go out from Execute instead.
    if (!publish.syphonEnabled || publish.syphonMode != OVRINVP_SYPHON_MODE_LINES || !pp ||
        !pp->validLine)
        return;
    // The lock lets one line at a time reach the Syphon server.
    std::lock_guard<std::mutex> hold(syphonLock);
    C4DSyphonServer::Instance()->publishLine(pp);
}
