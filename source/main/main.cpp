// Plug-in start, messages and end, and the registration of the render effect and the tag.
#include "c4d_plugin.h"

#include "Ovrin360CamVP.h"
#include "OvrinTag/OvrinTag.h"
#include "c4d_autobitmap.h"
#include "c4d_general.h"
#include "c4d_resource.h"
#include "c4d_tagdata.h"
#include "ovrin/ovrin_console.h"
#include "ovrin/ovrin_plugin_ids.h"
#include "registrations.h"

namespace {

constexpr Int32 videoPostInfo = 32;
constexpr Int32 tagInfo = TAG_VISIBLE | TAG_EXPRESSION; // 9

} // namespace

Bool RegisterOvrin360Cam() {
    const String name = GeLoadString(IDS_OVRIN360CAM);
#if OVRIN_EDITION >= 20
    // The editions' signatures differ by one trailing argument, which the older one passes as
    // null.
    const Bool result = RegisterVideoPostPlugin(ID_OVRIN360CAMVP, name, videoPostInfo,
                                                Ovrin360CamVP::Alloc, "Ovrin360Cam", 0, 0);
#else
    const Bool result = RegisterVideoPostPlugin(ID_OVRIN360CAMVP, name, videoPostInfo,
                                                Ovrin360CamVP::Alloc, "Ovrin360Cam", 0, 0, nullptr);
#endif
    // Printed on failure as well as on success.
    OvrinPrintf("Version %s (%s) %s", OVRIN_VERSION, OVRIN_BUILD,
                result ? "is ready!" : "failed to load!");
    return result;
}

Bool RegisterOvrinTag() {
    const String name = GeLoadString(IDS_OVRINTAG);
    const AutoBitmap icon("ovrintag.tif");
    return RegisterTagPlugin(ID_OVRINTAG, name, tagInfo, OvrinTag::Alloc, "OvrinTag", icon, 0);
}

Bool PluginStart() {
    // The first failure stops the rest; what was registered stays registered.
    for (Bool (*registration)() : pluginRegistrations) {
        if (!registration())
            return false;
    }
    return true;
}

void PluginEnd() {}

Bool PluginMessage(Int32 id, void* data) {
    switch (id) {
    case C4DPL_INIT_SYS:
        // The string table that the registrations read through GeLoadString comes from g_resource.
        return g_resource.Init();
    case C4DPL_INIT_PRIORITY:
        // Without a place to write the priority, the message is refused.
        if (!data)
            return false;
        *static_cast<Int32*>(data) = -1000000; // load after the host's own plug-ins
        return true;
    default:
        // Other messages are left unanswered.
        return false;
    }
}
