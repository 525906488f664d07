// What each creation command writes: its tag values and its camera changes.
#pragma once

#include "OvrinCreate.h"
#include "ge_vector.h"

struct OvrinCameraPreset {
    Int32 id = 0;                // the command's plug-in id, also written to OVRINTAG_PRESET
    const char* trace = "";      // for the discarding debug log
    Float domeFov = 0;           // OVRINTAG_DOME_FOV; 0: as the tag's Init set it
    Int32 projection = 0;        // OVRINTAG_PROJECTION
    Int32 domeAxis = -1;         // OVRINTAG_DOME_AXIS; -1: as the tag's Init set it
    Int32 stereoAxis = 2;        // OVRINTAG_STEREO_AXIS
    Bool previewPad = false;     // OVRINTAG_STEREO_PREVIEW_PAD set to (0.5, 0.5, 1.0)
    Bool protectCamera = false;  // OVRINTAG_PROTECT_CAMERA set
    Float focus = 0;             // the camera's focal length; 0: the camera is left untouched
    Bool liftFromOrigin = false; // a camera exactly at the origin moves to (0, 200, 0)
    Bool rotate = false;         // the camera turns to rotation
    Vector rotation = Vector();  // heading, pitch, bank
};

const OvrinCameraPreset& CameraPreset(OvrinPreset preset);
