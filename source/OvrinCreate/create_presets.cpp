// The six creation commands: the tag values and camera changes of each projection's preset.
#include "OvrinCreate.h"

#include "OvrinTag/otag_ids.h"
#include "ge_types.h"
#include "ovrin/ovrin_plugin_ids.h"

namespace {

// 315°, as the single-precision 7π/4 widened to double: 5.497786998748779.
const Float littlePlanetFov = Float(Float32(7.0 * PI / 4.0));

const OvrinCameraPreset fulldome = {.id = ID_OVRINCREATE_FULLDOME,
                                    .trace = "Creating Fulldome camera",
                                    .projection = OVRINTAG_PROJECTION_DOME,
                                    .domeAxis = OVRINTAG_DOME_AXIS_UP,
                                    .stereoAxis = 2,
                                    .previewPad = true,
                                    .protectCamera = true,
                                    .focus = 8,
                                    .rotate = true,
                                    .rotation = Vector(0, PI05, 0)}; // looking at the zenith

const OvrinCameraPreset fisheye = {.id = ID_OVRINCREATE_FISHEYE,
                                   .trace = "Creating Fisheye camera",
                                   .projection = OVRINTAG_PROJECTION_DOME,
                                   .domeAxis = OVRINTAG_DOME_AXIS_FORWARD,
                                   .stereoAxis = 3,
                                   .previewPad = true,
                                   .focus = 8};

const OvrinCameraPreset littlePlanet = {.id = ID_OVRINCREATE_LITTLEPLANET,
                                        .trace = "Creating Little Planet camera",
                                        .domeFov = littlePlanetFov,
                                        .projection = OVRINTAG_PROJECTION_DOME,
                                        .domeAxis = OVRINTAG_DOME_AXIS_FORWARD,
                                        .stereoAxis = 3,
                                        .previewPad = true,
                                        .focus = 8,
                                        .liftFromOrigin = true,
                                        .rotate = true,
                                        .rotation = Vector(0, -PI05, 0)}; // looking straight down

const OvrinCameraPreset panorama = {.id = ID_OVRINCREATE_PANORAMA,
                                    .trace = "Creating 360 Panorama camera",
                                    .projection = OVRINTAG_PROJECTION_PANORAMA,
                                    .stereoAxis = 2};

const OvrinCameraPreset cylindrical = {.id = ID_OVRINCREATE_CYLINDRICAL,
                                       .trace = "Creating Cylindrical camera",
                                       .projection = OVRINTAG_PROJECTION_CYLINDRICAL,
                                       .stereoAxis = 2};

const OvrinCameraPreset cubemap = {.id = ID_OVRINCREATE_CUBEMAP,
                                   .trace = "Creating Cubemap camera",
                                   .projection = OVRINTAG_PROJECTION_CUBEMAP,
                                   .stereoAxis = 2,
                                   .focus = 18};

} // namespace

Bool OvrinCreateFulldome::Execute(BaseDocument* doc) {
    return RunPreset(doc, fulldome);
}

Bool OvrinCreateFisheye::Execute(BaseDocument* doc) {
    return RunPreset(doc, fisheye);
}

Bool OvrinCreateLittlePlanet::Execute(BaseDocument* doc) {
    return RunPreset(doc, littlePlanet);
}

Bool OvrinCreatePanorama::Execute(BaseDocument* doc) {
    return RunPreset(doc, panorama);
}

Bool OvrinCreateCylindrical::Execute(BaseDocument* doc) {
    return RunPreset(doc, cylindrical);
}

Bool OvrinCreateCubemap::Execute(BaseDocument* doc) {
    return RunPreset(doc, cubemap);
}
