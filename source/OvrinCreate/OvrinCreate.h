// The six camera creation commands. Each puts a new Ovrin tag, preset for one projection, on the
// selected camera (or a new first camera) and adjusts the camera, all in one undo step.
#pragma once

#include "c4d_commanddata.h"

class BaseObject;
class BaseTag;

// The six presets, one creation command each.
enum class OvrinPreset { Fulldome, Fisheye, LittlePlanet, Panorama, Cylindrical, Cubemap };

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
    Bool RunPreset(BaseDocument* doc, OvrinPreset preset);
};

// One creation command: the shared step, then its preset.
template <OvrinPreset preset> class OvrinCreatePreset : public OvrinCreateCamera {
public:
    Bool Execute(BaseDocument* doc) override { return RunPreset(doc, preset); }
};

using OvrinCreateFulldome = OvrinCreatePreset<OvrinPreset::Fulldome>;
using OvrinCreateFisheye = OvrinCreatePreset<OvrinPreset::Fisheye>;
using OvrinCreateLittlePlanet = OvrinCreatePreset<OvrinPreset::LittlePlanet>;
using OvrinCreatePanorama = OvrinCreatePreset<OvrinPreset::Panorama>;
using OvrinCreateCylindrical = OvrinCreatePreset<OvrinPreset::Cylindrical>;
using OvrinCreateCubemap = OvrinCreatePreset<OvrinPreset::Cubemap>;
