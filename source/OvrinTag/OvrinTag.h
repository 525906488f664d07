// The camera tag: turns a host camera into an immersive camera and carries its settings.
#pragma once

#include "c4d_basebitmap.h"
#include "c4d_tagdata.h"
#include "ovrin/ovrin_dome_polygon.h"

class BaseDocument;
class BaseTag;
class BaseVideoPost;

class OvrinTag : public TagData {
public:
    OvrinTag();
    ~OvrinTag() override;
    OvrinTag(const OvrinTag&) = delete;
    OvrinTag& operator=(const OvrinTag&) = delete;

    static NodeData* Alloc() { return new OvrinTag(); }

    // ---- Settings ------------------------------------------------------------------------
    // Defaults, the render effect added to the render settings when missing (false when there
    // is none to add it to: the host then discards the tag), icons and side images, and the
    // camera dependence of the expression's evaluation.
    Bool Init(GeListNode* node) override;
    void Free(GeListNode* node) override;
    Bool GetDDescription(GeListNode* node, Description* description,
                         DESCFLAGS_DESC& flags) override;
    Bool GetDEnabling(GeListNode* node, const DescID& id, const GeData& value,
                      DESCFLAGS_ENABLE flags, const BaseContainer* itemdesc) override;
    // The stereo switch and the Syphon settings are read from where they live (the render
    // settings, the render effect); the separation map's preview is a bitmap button.
    Bool GetDParameter(GeListNode* node, const DescID& id, GeData& value,
                       DESCFLAGS_GET& flags) override;
    // Writes the proxies through to the render settings and the render effect, and mirrors
    // the stereo settings into the camera carrying the tag.
    Bool SetDParameter(GeListNode* node, const DescID& id, const GeData& value,
                       DESCFLAGS_SET& flags) override;

    // ---- Messages and evaluation -----------------------------------------------------------
    // Buttons (render settings, fit of the render resolution), the reactions to edits
    // (protection tag, panorama latitudes, preset, XY pad), the separation map's button image,
    // the undo trace and the icon. True except for a render-settings button without a render
    // effect.
    Bool Message(GeListNode* node, Int32 type, void* data) override;
    // Keeps the protection switch, the camera's stereo mode and the pad's dome flag in step
    // with the scene, and recomputes the output aspect.
    EXECUTIONRESULT Execute(BaseTag* tag, BaseDocument* doc, BaseObject* op, BaseThread* bt,
                            Int32 priority, EXECUTIONFLAGS flags) override;

    // The render effect of the active render settings of doc (null: the tag's document, else
    // the active document); appended as the last video post when create is set and it is
    // missing. Null without a document or render settings, or when it cannot be made.
    BaseVideoPost* GetOvrinVideoPost(BaseDocument* doc, Bool create);

    // ---- Viewport ------------------------------------------------------------------------
    // In the object pass, draws around the camera op the surface its lens covers and, with
    // stereo on, the eyes for the preview direction. The view's draw state is as it was
    // afterwards. Always true.
    Bool Draw(BaseTag* tag, BaseObject* op, BaseDraw* bd, BaseDrawHelp* bh) override;

    // ---- Members -------------------------------------------------------------------------
    // Loads the icons and side images from the plug-in's resource folder; a missing or
    // unreadable file is logged and leaves its bitmap empty.
    void LoadBitmaps();

    BaseBitmap* iconOff = nullptr;   // shown while the tag is inactive
    BaseBitmap* iconOn = nullptr;    // shown while the tag is active
    BaseBitmap* sideBitmaps[6] = {}; // front, back, left, right, up, down
    OvrinDomePolygon preview;        // the viewport preview's cached surface
};

// The render effect of doc's active render settings (null doc: the active document), created
// and appended last when create is set and it is missing.
BaseVideoPost* FindOvrinVideoPost(BaseDocument* doc, Bool create);

// The render effect exists and is not switched off.
Bool IsOvrinVideoPostOn(const BaseVideoPost* vp);

// Recomputes the tag's output aspects, their labels and the panorama's vertical coverage from
// its settings, the render effect's and the render settings' of its document. Writes nothing
// when there is no render effect to be had.
void CalculateAspect(BaseTag* tag);

// The fit button (OVRINTAG_FIT_HEIGHT keeps the width, OVRINTAG_FIT_WIDTH the height): asks
// whether to change the render size to the tag's aspect and changes it on Yes. A size that
// already fits, or that cannot be fitted, is told in a message box.
void FitRenderResolution(BaseTag* tag, Int32 button);
