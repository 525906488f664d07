// The six camera creation commands. Each puts a new Ovrin tag, preset for one projection, on the
// selected camera (or a new first camera) and adjusts the camera, all in one undo step.
#pragma once

#include "c4d_commanddata.h"
#include "ge_vector.h"

class BaseObject;
class BaseTag;

// What one creation command writes: its tag values and its camera changes.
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

// The shared step of every creation command, and the command's run around it.
class OvrinCreateCamera : public CommandData {
public:
    // The shared step: the active camera of doc, else a new camera inserted as the document's
    // first object, gets a new Ovrin tag first in its tag list, made the active tag. Both
    // insertions are recorded for undo. True with camera and tag set.
    Bool Execute(BaseDocument* doc) override;

    BaseObject* camera = nullptr; // the camera of the last run (the document owns it)
    BaseTag* tag = nullptr;       // the tag the last run made (the document owns it)

protected:
    // A preset's whole run in one undo group: the shared step, the preset id through the tag's
    // parameter hooks, the tag values, the camera changes, then a redraw request.
    Bool RunPreset(BaseDocument* doc, const OvrinCameraPreset& preset);
};

class OvrinCreateFulldome : public OvrinCreateCamera {
public:
    Bool Execute(BaseDocument* doc) override;
};

class OvrinCreateFisheye : public OvrinCreateCamera {
public:
    Bool Execute(BaseDocument* doc) override;
};

class OvrinCreateLittlePlanet : public OvrinCreateCamera {
public:
    Bool Execute(BaseDocument* doc) override;
};

class OvrinCreatePanorama : public OvrinCreateCamera {
public:
    Bool Execute(BaseDocument* doc) override;
};

class OvrinCreateCylindrical : public OvrinCreateCamera {
public:
    Bool Execute(BaseDocument* doc) override;
};

class OvrinCreateCubemap : public OvrinCreateCamera {
public:
    Bool Execute(BaseDocument* doc) override;
};
