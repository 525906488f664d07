// What the benchmarks that run the plug-in share: the plug-in started as the host starts it
// (from the build's plug-in folder, whose res holds the strings and descriptions), and
// documents freed when they go out of scope.
#pragma once

#include "c4d_basedocument.h"
#include "c4d_filename.h"
#include "c4d_plugin.h"
#include "c4d_resource.h"
#include "host_events.h"

#include <memory>

namespace bench {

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
