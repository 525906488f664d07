// The render effect: takes over the host renderer's camera rays and drives the extra passes.
#pragma once

#include "c4d_basecontainer.h"
#include "c4d_baselink.h"
#include "c4d_baseobject.h"
#include "c4d_basetime.h"
#include "c4d_filename.h"
#include "c4d_videopostdata.h"
#include "image_areas.h"
#include "pixel_blanking.h"
#include "render_effect_state.h"

#include <mutex>

class BaseBitmap;
class BaseDraw;
class VPBuffer;
class BaseShader;
class BaseTag;

class Ovrin360CamVP : public VideoPostData {
public:
    Ovrin360CamVP();
    ~Ovrin360CamVP() override;
    Ovrin360CamVP(const Ovrin360CamVP&) = delete;
    Ovrin360CamVP& operator=(const Ovrin360CamVP&) = delete;
    static NodeData* Alloc() { return new Ovrin360CamVP(); }

    // ---- Render pipeline ---------------------------------------------------------------------
    Int32 GetRenderInfo(BaseVideoPost* node) override;
    Bool RenderEngineCheck(BaseVideoPost* node, Int32 engine) override;
    void AllocateBuffers(BaseVideoPost* node, Render* render, BaseDocument* doc) override;
    RENDERRESULT Execute(BaseVideoPost* node, VideoPostStruct* vps) override;
    void ExecutePixel(BaseVideoPost* node, PixelPost* pp, Int32 x, Int32 subx, Int32 suby) override;
    void ExecuteLine(BaseVideoPost* node, PixelPost* pp) override;

    // ---- Stereo channels -----------------------------------------------------------------------
    Int32 StereoGetCameraCountEditor(BaseVideoPost* node, BaseDocument* doc, BaseDraw* bd) override;
    Int32 StereoGetCameraCountRenderer(BaseVideoPost* node, BaseDocument* doc,
                                       RenderData* rd) override;
    Bool StereoGetCameraInfo(BaseVideoPost* node, BaseDocument* doc, BaseDraw* bd, RenderData* rd,
                             Int32 index, StereoCameraInfo& info) override;
    // Combines the pass images into dest by the stereo output (a mono cubemap becomes the
    // mosaic of its faces) and publishes the frame. False, dest untouched, for fewer than two
    // passes, an editor-view render, mismatched sizes or no memory for the row buffer.
    Bool StereoMergeImages(BaseVideoPost* node, BaseBitmap* dest, const BaseBitmap* const* source,
                           Int32 count, const BaseContainer& settings,
                           COLORSPACETRANSFORMATION transform) override;

    // ---- Camera search -------------------------------------------------------------------------
    // Finds the render's camera and its tag: the render view's linked scene camera, else the
    // first camera in the object tree with an enabled tag. Fills camera, tag and tagData and
    // returns the render view (null without a document).
    BaseDraw* FindCamera(BaseDocument* doc);
    // Pre-order search from op and its following siblings; render-mode-off cameras and
    // disabled tags are skipped, their children still searched.
    static BaseObject* FindFirstOvrinTagCamera(BaseObject* op, Int32 depth);

    // Fills gridCells, gridColumns and gridRows from the render effect's layout settings.
    void MakeCubemapGrid(Bool editorView);

    // ---- Compositing (bitmap_compositing.cpp) ----------------------------------------------
    // Blends bitmap over the inclusive pixel rectangle area of buffer (32-bit float RGBA), with
    // its alpha channel or, without one, each pixel's own alpha; the buffer's alpha only grows.
    // A bitmap of another size is scaled bicubically to the area first, and with keepScaled the
    // scaled copy replaces bitmap, so the next call of that size blends without scaling. False,
    // buffer untouched, for no buffer, an area outside it or empty, a buffer that is not 32-bit
    // RGBA (the one case reported on the console), an empty bitmap or no memory.
    static Bool DrawBitmapToVPBuffer(BaseBitmap* bitmap, VPBuffer* buffer, Area& area,
                                     Bool keepScaled);

    // ---- Settings: attribute view, buttons, layout preview (settings.cpp) ------------------
    // Defaults, face label images and the layout grid.
    Bool Init(GeListNode* node) override;
    // Hides, unfolds and previews by the stereo output, the layout and the tagged camera.
    Bool GetDDescription(GeListNode* node, Description* description,
                         DESCFLAGS_DESC& flags) override;
    Bool GetDEnabling(GeListNode* node, const DescID& id, const GeData& value,
                      DESCFLAGS_ENABLE flags, const BaseContainer* itemdesc) override;
    // The header and preview buttons and the version line are computed, never stored.
    Bool GetDParameter(GeListNode* node, const DescID& id, GeData& value,
                       DESCFLAGS_GET& flags) override;
    Bool SetDParameter(GeListNode* node, const DescID& id, const GeData& value,
                       DESCFLAGS_SET& flags) override;
    // Buttons, reactions to edits, the bitmaps of the header and the preview, and the host's
    // render notification. Always true.
    Bool Message(GeListNode* node, Int32 type, void* data) override;
    // The tag settings found by the last FindCamera while that tag and its camera still
    // exist; null (and camera, tag and tagData cleared) once either is gone.
    BaseContainer* FoundTagData();

    // ---- Lens ------------------------------------------------------------------------------
    // Per camera ray: fills the ray's world origin and direction from its image position in
    // pixels, or zeroes both when the position has no ray. Leaves the ray alone while the lens
    // is inactive.
    void CreateRay(Ray* ray, Float x, Float y) override;
    // The lens proper: normalised image position (u, v) → camera-space direction, or (0, 0, 0).
    // Leaves the oriented and remapped coordinates in position.
    Vector64 CreateRay(Vector64& position) const;

    // ---- State, each group filled in one place (render_effect_state.h) ------------------------
    LensState lens;          // what CreateRay reads
    PassPlan plan;           // eyes, faces and passes
    MergeSettings merge;     // how the eyes are combined
    OverlaySettings overlay; // dome overlays
    PublishSettings publish; // the frame publisher
    KeptPixels keptPixels;   // the pass's pixel blanking, row by row

    // ---- Found by the camera search; borrowed for one render --------------------------------
    BaseObject* camera = nullptr;
    BaseTag* tag = nullptr;
    BaseContainer* tagData = nullptr;

    // ---- Owned for the effect's life, and flags of the host's protocol -----------------------
    std::mutex syphonLock;    // one line at a time to the frame publisher
    Int32 viewportRender = 0; // the render goes to the editor view
    Bool linkSceneCamera = false;
    BaseBitmap* logoBitmap = nullptr;
    BaseBitmap* maskBitmap = nullptr;
    BaseBitmap* faceLabelBitmaps[7] = {};
    ViewCell gridCells[6][6]; // the cubemap layout, [column][row]
    Float gridColumns = 0;
    Float gridRows = 0;

private:
    void OpenSequence(BaseVideoPost* node, VideoPostStruct* vps, BaseDraw* bd, RenderData* rd,
                      const BaseContainer& rdc);
    void CloseSequence(BaseDraw* bd);
    void OpenPass(VideoPostStruct* vps);
    // The eyes' matrices from the camera's pose and the eye separation as they are now.
    void PlaceEyes(BaseVideoPost* node, BaseDocument* doc, BaseDraw* bd, RenderData* rd);
    // The dome overlays (overlay_stamping.cpp): images loaded once a sequence (a mode falls back
    // to none when its image does not load), stamped into the pass buffer at each pass close.
    void LoadOverlayImages(const BaseContainer& vpData);
    void StampOverlays(VideoPostStruct* vps);
    void StampText(VPBuffer* buffer, const Area& passArea) const;
    // The render copy of the tag's separation map, made at the sequence start and freed at its
    // end.
    void PrepareSeparationShader(const BaseContainer& vpData, BaseDocument* doc);
    void ReleaseSeparationShader();

    // ---- Settings -----------------------------------------------------------------------------
    void LoadFaceLabels();
    // The camera and tag FindCamera found, as links that notice their deletion.
    BaseLink foundCamera_;
    BaseLink foundTag_;
};
