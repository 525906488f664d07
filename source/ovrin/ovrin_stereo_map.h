// Where a ray reads the stereo separation map: the map's position of a camera-space direction,
// from the few tag settings that decide it. Pure arithmetic, safe on every render thread.
#pragma once

#include "c4d_basecontainer.h"
#include "ge_vector.h"

// What the separation map reads from the tag, read once per render.
struct SeparationMapSettings {
    Bool enabled = false;    // the tag's separation-map switch
    Bool domeMaster = false; // a dome with its axis up: the map is a dome master
    Float fieldOfView = 0;   // the dome's aperture (domeMaster only)
};

// The settings of tag; null: the map is off.
SeparationMapSettings ReadSeparationMapSettings(const BaseContainer* tag);

// Texture position (u, v, w) of camera-space dir on the map: a dome master (v counted upward
// from the bottom edge) when settings.domeMaster, else an equirectangular map read a quarter
// turn ahead of the panorama lens.
Vector64 SeparationMapPosition(const SeparationMapSettings& settings, const Vector64& dir);
