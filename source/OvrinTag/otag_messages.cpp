// The tag's reactions to the host's messages: buttons, edits, its button image and its icon.
#include "OvrinTag.h"

#include "Ovrin360CamVP/ovp_ids.h"
#include "c4d_basedocument.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "c4d_general.h"
#include "c4d_renderdata.h"
#include "otag_ids.h"
#include "otag_pad.h"
#include "ovrin/ovrin_console.h"
#include "ovrin/ovrin_plugin_ids.h"
#include "ovrin/ovrin_stereo.h"

#include <algorithm>

namespace {

// A button press as older hosts send it; the same data as MSG_DESCRIPTION_COMMAND.
constexpr Int32 MSG_DESCRIPTION_COMMAND_LEGACY = 7;

// The smallest gap between the panorama's latitudes: one degree, in single precision.
constexpr Float oneDegree = 0.01745329238474369;

// Size of the separation map's button image.
constexpr Int32 separationButtonSize = 50;

// Flag of DrawViews: redraw only what the views show, no new evaluation.
constexpr Int32 DRAWFLAGS_ONLY_ACTIVE_VIEW_REDRAW = 0x8000;

BaseTag* FirstProtectionTag(const BaseObject* op) {
    return op ? op->GetTag(Tprotection) : nullptr;
}

// A Protection tag on the camera while the switch is on, none while it is off.
void FollowProtectionSwitch(BaseObject* camera, Bool on) {
    BaseTag* protection = FirstProtectionTag(camera);
    if (on && !protection && camera) {
        if (BaseTag* added = BaseTag::Alloc(Tprotection))
            camera->InsertTag(added);
    } else if (!on && protection) {
        BaseTag::Free(protection);
    }
}

// Keeps the latitude just set at least a degree from the other one, inside ±90°.
void KeepLatitudesApart(BaseContainer& bc, Int32 changed) {
    const Float lo = bc.GetFloat(OVRINTAG_PANORAMA_LAT_MIN),
                hi = bc.GetFloat(OVRINTAG_PANORAMA_LAT_MAX);
    if (lo < hi)
        return;
    if (changed == OVRINTAG_PANORAMA_LAT_MIN)
        bc.SetFloat(OVRINTAG_PANORAMA_LAT_MIN, std::max(-PI05, hi - oneDegree));
    else
        bc.SetFloat(OVRINTAG_PANORAMA_LAT_MAX, std::min(PI05, lo + oneDegree));
}

// The creation command that made the camera: the little planet shows the whole image (no dome
// mask); every preset but the cubemap hides the camera's ordinary view cone.
void ApplyPreset(Int32 preset, BaseObject* camera, BaseVideoPost* vp) {
    if (preset == ID_OVRINCREATE_CUBEMAP)
        return;
    if (preset == ID_OVRINCREATE_LITTLEPLANET && vp)
        vp->GetDataInstance()->SetInt32(OVRINVP_DOME_MASK, OVRINVP_DOME_MASK_NONE);
    if (camera)
        camera->SetParameter(DescID(CAMERA_DRAW_VIEW_CONE), GeData(false), DESCFLAGS_SET_NONE);
}

// The XY pad's position becomes the stereo preview's direction.
void FollowPad(BaseContainer& bc) {
    const Bool up = IsFulldomeAxis(&bc);
    Vector pad = bc.GetVector(OVRINTAG_STEREO_PREVIEW_PAD);
    PreviewDirection direction;
    if (IsPadReset(pad)) {
        pad = ResetPad(pad, up);
        bc.SetVector(OVRINTAG_STEREO_PREVIEW_PAD, pad);
    } else {
        direction =
            PadPreviewDirection(pad, bc.GetInt32(OVRINTAG_PROJECTION) == OVRINTAG_PROJECTION_DOME,
                                bc.GetFloat(OVRINTAG_DOME_FOV), up);
    }
    bc.SetFloat(OVRINTAG_STEREO_PREVIEW_LATITUDE, direction.latitude);
    bc.SetFloat(OVRINTAG_STEREO_PREVIEW_LONGITUDE, direction.longitude);
    DrawViews(DRAWFLAGS_ONLY_ACTIVE_VIEW_REDRAW);
}

// The separation map's button: a solid red square.
BaseBitmap* SeparationButtonImage(BaseBitmap* bmp) {
    if (!bmp)
        bmp = BaseBitmap::Alloc();
    if (!bmp || bmp->Init(separationButtonSize, separationButtonSize, 24) != IMAGERESULT_OK)
        return bmp;
    bmp->SetPen(255, 0, 0);
    for (Int32 y = 0; y < separationButtonSize; ++y)
        bmp->Line(0, y, separationButtonSize - 1, y);
    return bmp;
}

} // namespace

Bool OvrinTag::Message(GeListNode* node, Int32 type, void* data) {
    auto* tag = static_cast<BaseTag*>(node);
    BaseObject* camera = tag->GetObject();
    BaseContainer& bc = *tag->GetDataInstance();
    BaseVideoPost* vp = GetOvrinVideoPost(tag->GetDocument(), true);

    switch (type) {
    case MSG_DESCRIPTION_COMMAND_LEGACY:
    case MSG_DESCRIPTION_COMMAND: {
        const auto* command = static_cast<const DescriptionCommand*>(data);
        if (!command)
            break;
        switch (command->id[0].id) {
        case OVRINTAG_DOME_RENDER_SETTINGS:
        case OVRINTAG_CUBEMAP_RENDER_SETTINGS:
        case OVRINTAG_STEREO_RENDER_SETTINGS:
            if (!GetOvrinVideoPost(tag->GetDocument(), true))
                return false;
            CallCommand(COMMAND_RENDER_SETTINGS, 0);
            return true;
        case OVRINTAG_FIT_HEIGHT:
        case OVRINTAG_FIT_WIDTH:
            FitRenderResolution(tag, command->id[0].id);
            break;
        default:
            break;
        }
        break;
    }
    case MSG_DESCRIPTION_POSTSETPARAMETER: {
        const auto* post = static_cast<const DescriptionPostSetValue*>(data);
        if (!post || !post->descid)
            break;
        const Int32 id = (*post->descid)[0].id;
        switch (id) {
        case OVRINTAG_PROTECT_CAMERA:
            FollowProtectionSwitch(camera, bc.GetBool(OVRINTAG_PROTECT_CAMERA));
            break;
        case OVRINTAG_PANORAMA_LAT_MIN:
        case OVRINTAG_PANORAMA_LAT_MAX:
            KeepLatitudesApart(bc, id);
            CalculateAspect(tag);
            break;
        case OVRINTAG_PANORAMA_HFOV:
        case OVRINTAG_PANORAMA_VFOV:
        case OVRINTAG_ASPECT:
        case OVRINTAG_STEREO_ASPECT:
            CalculateAspect(tag);
            break;
        case OVRINTAG_PRESET:
            ApplyPreset(bc.GetInt32(OVRINTAG_PRESET), camera, vp);
            break;
        case OVRINTAG_STEREO_PREVIEW_PAD:
            FollowPad(bc);
            break;
        default:
            break;
        }
        break;
    }
    case MSG_DESCRIPTION_GETBITMAP: {
        auto* request = static_cast<DescriptionGetBitmap*>(data);
        if (request && request->id[0].id == OVRINTAG_SEPARATION_MAP_PREVIEW)
            request->bmp = SeparationButtonImage(request->bmp); // the host owns it from here
        break;
    }
    case MSG_DOCUMENTINFO: {
        const auto* info = static_cast<const DocumentInfoData*>(data);
        if (info && info->type == MSG_DOCUMENTINFO_TYPE_UNDO)
            OvrinPrintfNull("UNDO!");
        break;
    }
    case MSG_GETCUSTOMICON: {
        auto* icon = static_cast<GetCustomIconData*>(data);
        if (!icon || !icon->dat)
            break;
        const Bool active =
            bc.GetBool(OVRINTAG_ENABLED) && !(camera && camera->GetRenderMode() == MODE_OFF);
        icon->dat->bmp = active ? iconOn : iconOff;
        icon->dat->x = 0;
        icon->dat->y = 0;
        icon->dat->w = 32;
        icon->dat->h = 32;
        icon->filled = true;
        break;
    }
    default:
        break;
    }
    return true;
}

EXECUTIONRESULT OvrinTag::Execute(BaseTag* tag, BaseDocument* doc, BaseObject* op, BaseThread* bt,
                                  Int32 priority, EXECUTIONFLAGS flags) {
    (void)doc;
    (void)bt;
    (void)priority;
    (void)flags;
    BaseContainer& bc = *tag->GetDataInstance();

    // The switch follows Protection tags added or removed by hand.
    const Bool protectedNow = FirstProtectionTag(op) != nullptr;
    if (bc.GetBool(OVRINTAG_PROTECT_CAMERA) != protectedNow)
        bc.SetBool(OVRINTAG_PROTECT_CAMERA, protectedNow);

    // The camera's own stereo mode follows the render settings.
    const BaseDocument* tagDoc = tag->GetDocument();
    const RenderData* rd = tagDoc ? tagDoc->GetActiveRenderData() : nullptr;
    const Int32 stereoMode = rd && rd->GetDataInstance()->GetBool(RENDERDATA_STEREO) ? 1 : 0;
    if (op) {
        GeData mode;
        op->GetParameter(DescID(CAMERA_STEREO_MODE), mode, DESCFLAGS_GET_NONE);
        if (mode.GetInt32() != stereoMode)
            op->SetParameter(DescID(CAMERA_STEREO_MODE), GeData(stereoMode), DESCFLAGS_SET_NONE);
    }

    // The XY pad draws a dome or a rectangle by z.
    Vector pad = bc.GetVector(OVRINTAG_STEREO_PREVIEW_PAD);
    pad.z = bc.GetInt32(OVRINTAG_PROJECTION) == OVRINTAG_PROJECTION_DOME ? 1.0 : 0.0;
    bc.SetVector(OVRINTAG_STEREO_PREVIEW_PAD, pad);

    CalculateAspect(tag);
    return EXECUTIONRESULT_OK;
}
