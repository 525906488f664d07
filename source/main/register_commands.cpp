// The registration of the menu commands: name and help text from the string table, the icon
// from the resource folder, one command object handed to the host.
#include "registrations.h"

#include "OvrinCreate/OvrinCreate.h"
#include "OvrinHelp/OvrinHelp.h"
#include "c4d_autobitmap.h"
#include "c4d_commanddata.h"
#include "c4d_memory.h"
#include "c4d_resource.h"
#include "ovrin/ovrin_plugin_ids.h"

namespace {

template <typename Command> Bool registerCommand(Int32 id, Int32 text, const char* iconFile) {
    const String name = GeLoadString(text);
    const AutoBitmap icon(iconFile); // released after the call, which keeps its own copy
    const String help = GeLoadString(text);
#if OVRIN_EDITION >= 20
    // The R20 interface's allocation answers null when memory is short; the host refuses a
    // registration without an object.
    CommandData* command = NewObjClear<Command>();
#else
    CommandData* command = new Command();
#endif
    return RegisterCommandPlugin(id, name, 0, icon, help, command);
}

} // namespace

Bool RegisterOvrinCreateFulldome() {
    return registerCommand<OvrinCreateFulldome>(ID_OVRINCREATE_FULLDOME, IDS_OVRINCREATE_FULLDOME,
                                                "ovrintag_fish.tif");
}

Bool RegisterOvrinCreateFisheye() {
    return registerCommand<OvrinCreateFisheye>(ID_OVRINCREATE_FISHEYE, IDS_OVRINCREATE_FISHEYE,
                                               "ovrintag_fish.tif");
}

Bool RegisterOvrinCreatePanorama() {
    return registerCommand<OvrinCreatePanorama>(ID_OVRINCREATE_PANORAMA, IDS_OVRINCREATE_PANORAMA,
                                                "ovrintag_pano.tif");
}

Bool RegisterOvrinCreateCylindrical() {
    return registerCommand<OvrinCreateCylindrical>(
        ID_OVRINCREATE_CYLINDRICAL, IDS_OVRINCREATE_CYLINDRICAL, "ovrintag_cylindrical.tif");
}

Bool RegisterOvrinCreateCubemap() {
    return registerCommand<OvrinCreateCubemap>(ID_OVRINCREATE_CUBEMAP, IDS_OVRINCREATE_CUBEMAP,
                                               "ovrintag_skybox.tif");
}

Bool RegisterOvrinCreateLittlePlanet() {
    return registerCommand<OvrinCreateLittlePlanet>(
        ID_OVRINCREATE_LITTLEPLANET, IDS_OVRINCREATE_LITTLEPLANET, "ovrintag_fish.tif");
}

Bool RegisterOvrinManualCommand() {
    return registerCommand<OvrinManualCommand>(ID_OVRINMANUAL, IDS_OVRINMANUAL, "help.tif");
}

Bool RegisterOvrinExamplesCommand() {
    return registerCommand<OvrinExamplesCommand>(ID_OVRINEXAMPLES, IDS_OVRINEXAMPLES, "c4dapp.tif");
}
