// The six creation commands: the tag values and camera changes of each projection's preset.
#include "create_presets.h"

#include "OvrinTag/otag_ids.h"
#include "ge_types.h"
#include "ovrin/ovrin_plugin_ids.h"

namespace {

// 315°, as the single-precision 7π/4 widened to double: 5.497786998748779.
const Float littlePlanetFov = Float(Float32(7.0 * PI / 4.0));

// With focus 8, RunPreset changes the camera: it sets the focal length and the rotation.
// protectCamera makes RunPreset add a Protection tag behind the new tag when the camera has none.
// domeFov stays 0, so the field of view keeps the tag's Init value.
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

// rotate is false, so the camera keeps its rotation and only its focal length becomes 8. It is
// never lifted, even at the origin.
const OvrinCameraPreset fisheye = {.id = ID_OVRINCREATE_FISHEYE,
                                   .trace = "Creating Fisheye camera",
                                   .projection = OVRINTAG_PROJECTION_DOME,
                                   .domeAxis = OVRINTAG_DOME_AXIS_FORWARD,
                                   .stereoAxis = 3,
                                   .previewPad = true,
                                   .focus = 8};

// This is the only preset that writes OVRINTAG_DOME_FOV. A camera at exactly (0, 0, 0) moves to
// (0, 200, 0) before it is turned. A camera anywhere else keeps its position.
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

// focus is 0, so RunPreset leaves the camera alone. domeAxis stays -1, so the dome axis keeps its
// Init value, and no preview pad is written.
const OvrinCameraPreset panorama = {.id = ID_OVRINCREATE_PANORAMA,
                                    .trace = "Creating 360 Panorama camera",
                                    .projection = OVRINTAG_PROJECTION_PANORAMA,
                                    .stereoAxis = 2};

// Like the panorama, only the tag changes here; the camera is left alone.
const OvrinCameraPreset cylindrical = {.id = ID_OVRINCREATE_CYLINDRICAL,
                                       .trace = "Creating Cylindrical camera",
                                       .projection = OVRINTAG_PROJECTION_CYLINDRICAL,
                                       .stereoAxis = 2};

// Focus 18 sets the focal length with no lift and no rotation. previewPad is false, so the pad
// keeps the tag's Init value.
const OvrinCameraPreset cubemap = {.id = ID_OVRINCREATE_CUBEMAP,
                                   .trace = "Creating Cubemap camera",
                                   .projection = OVRINTAG_PROJECTION_CUBEMAP,
                                   .stereoAxis = 2,
                                   .focus = 18};

} // namespace

// The enum's underlying value indexes the array, so the array must list the presets in the same
// order as OvrinPreset.
const OvrinCameraPreset& CameraPreset(OvrinPreset preset) {
    // In the order of OvrinPreset.
    static const OvrinCameraPreset* const presets[] = {&fulldome, &fisheye,     &littlePlanet,
                                                       &panorama, &cylindrical, &cubemap};
    // For example, OvrinPreset::LittlePlanet has the value 2, which gives littlePlanet.
    return *presets[int(preset)];
}
