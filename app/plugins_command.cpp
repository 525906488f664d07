// ovrin360 plugins: the module an edition loads and every object it registered.
#include "commands.h"

#include "plugin_registry.h"
#include "plugin_session.h"

#include <cstdio>

namespace app {

// Opens a session only so the module loads, starts and registers its objects, then lists what the
// registry holds.
std::optional<CliError> PluginsCommand(const CommonOptions& common) {
    CliError error;
    auto session = PluginSession::Open(*ParseEdition(common.edition), error);
    if (!session)
        return error;
    // The table is indexed by int(e->kind), so its order has to match host::PluginKind's values.
    static const char* const kinds[] = {"tag", "video post", "command", "custom gui", "library"};
    std::printf("module %s (edition %s)\n", session->Module().Path().c_str(),
                common.edition.c_str());
    for (const host::PluginEntry* e : host::ListPlugins()) {
        // An entry with no icon file shows "-", so the icon column is never blank.
        const std::string icon = e->iconFile.IsEmpty() ? "-" : e->iconFile.GetStdString();
        std::printf("%8d  %-10s  %-32s  %s\n", e->id, kinds[int(e->kind)], e->name.GetCString(),
                    icon.c_str());
    }
    return std::nullopt;
}

} // namespace app
