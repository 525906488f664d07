// Running registered commands: by id, as the menu or a script does.
#include "c4d_commanddata.h"

#include "c4d_basedocument.h"
#include "plugin_registry.h"

namespace host {

Bool RunCommand(Int32 id, Int32 subid) {
    const PluginEntry* e = FindPlugin(id, PluginKind::Command);
    if (!e || !e->command)
        return false;
    BaseDocument* doc = GetActiveDocument();
    return subid ? e->command->ExecuteSubID(doc, subid) : e->command->Execute(doc);
}

} // namespace host
