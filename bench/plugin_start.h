// The plug-in started in a benchmark program as the host starts it, and documents freed the
// host's way.
#pragma once

#include "c4d_basedocument.h"
#include "c4d_plugin.h"
#include "c4d_resource.h"
#include "host_events.h"

#include <memory>

namespace bench {

// The plug-in registered as the host registers it at start-up, from the build's plug-in folder
// (its res holds the strings and descriptions the tag and the effect load).
inline bool StartPlugin() {
    static const bool started = [] {
        host::SetPluginPath(Filename(OVRIN_BENCH_PLUGIN_DIR));
        return g_resource.Init() && PluginStart();
    }();
    return started;
}

struct DocumentFree {
    void operator()(BaseDocument* doc) const { BaseDocument::Free(doc); }
};
using DocumentPtr = std::unique_ptr<BaseDocument, DocumentFree>;

} // namespace bench
