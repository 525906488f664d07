// The registration of every plug-in object, one function per object, each answering whether the
// host accepted it. PluginStart calls them in the order of pluginRegistrations.
#pragma once

#include "ge_types.h"

Bool RegisterOvrin360Cam();
Bool RegisterOvrinCreateFulldome();
Bool RegisterOvrinCreateFisheye();
Bool RegisterOvrinCreatePanorama();
Bool RegisterOvrinCreateCylindrical();
Bool RegisterOvrinCreateCubemap();
Bool RegisterOvrinCreateLittlePlanet();
Bool RegisterOvrinTag();
Bool RegisterOvrinXYPad();
Bool RegisterOvrinManualCommand();
Bool RegisterOvrinExamplesCommand();

// In registration order: the render effect, the six creation commands, the tag, the XY pad
// widget, then the two help commands.
inline constexpr Bool (*pluginRegistrations[])() = {
    RegisterOvrin360Cam,
    RegisterOvrinCreateFulldome,
    RegisterOvrinCreateFisheye,
    RegisterOvrinCreatePanorama,
    RegisterOvrinCreateCylindrical,
    RegisterOvrinCreateCubemap,
    RegisterOvrinCreateLittlePlanet,
    RegisterOvrinTag,
    RegisterOvrinXYPad,
    RegisterOvrinManualCommand,
    RegisterOvrinExamplesCommand,
};
