// The render's cameras: how many passes (eyes × cube faces) and where each eye sits.
#include "Ovrin360CamVP.h"

#include "Ovrin360CamVP/ovp_ids.h"
#include "OvrinTag/otag_ids.h"
#include "c4d_renderdata.h"
#include "ovrin/ovrin_stereo.h"

#include <string>

// The editor views get no stereo cameras, so no per-eye matrices are asked for there.
Int32 Ovrin360CamVP::StereoGetCameraCountEditor(BaseVideoPost*, BaseDocument*, BaseDraw*) {
    return 0; // the editor views never show stereo cameras
}

Int32 Ovrin360CamVP::StereoGetCameraCountRenderer(BaseVideoPost* node, BaseDocument* doc,
                                                  RenderData* rd) {
    // Reset first, so every early return leaves one face and no eyes in plan.
    plan.faceCount = 1;
    plan.eyeCount = 0;
    FindCamera(doc);
    if (!camera || !tagData)
        return 0;
    // A viewport render gets one camera, and eyeCount stays 0.
    if (viewportRender)
        return 1;
    // Without a node, the settings come from this video post's own data.
    const BaseContainer* vpData = node ? node->GetDataInstance() : Get()->GetDataInstance();
    if (tagData->GetInt32(OVRINTAG_PROJECTION) == OVRINTAG_PROJECTION_CUBEMAP &&
        vpData->GetInt32(OVRINVP_CUBEMAP_LAYOUT) != OVRIN_CUBEMAP_SINGLE_FACE)
        plan.faceCount = 6;
    plan.eyeCount = 1;
    // A null rd gives an empty container, so stereo reads as off.
    const BaseContainer renderSettings = rd ? *rd->GetDataInstance() : BaseContainer();
    if (renderSettings.GetBool(RENDERDATA_STEREO) &&
        vpData->GetInt32(OVRINVP_STEREO_OUTPUT) != OVRINVP_STEREO_OUTPUT_SINGLE_CHANNEL)
        plan.eyeCount = 2;
    // For example, a stereo cubemap in a multi-face layout gives 2 × 6 = 12 cameras, and a mono
    // panorama gives 1.
    return plan.eyeCount * plan.faceCount;
}

Bool Ovrin360CamVP::StereoGetCameraInfo(BaseVideoPost*, BaseDocument*, BaseDraw*, RenderData*,
                                        Int32 index, StereoCameraInfo& info) {
    // The unsigned cast turns a negative index into a huge value, so only indices 0, 1 and 2 pass.
    if (!camera || static_cast<UInt32>(index) > 2 || !tagData)
        return false;
    info.m =
        EyeCameraMatrix(camera->GetMg(), tagData->GetFloat(OVRINTAG_STEREO_EYE_SEPARATION), index);
    // Each camera is named by its index in decimal, such as "1".
    info.strName = String(std::to_string(index));
    info.offX = 0;
    info.offY = 0;
    return true;
}
