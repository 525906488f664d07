#include "fuzz_host.h"

#include "Ovrin360CamVP.h"
#include "OvrinTag/OvrinTag.h"
#include "c4d_general.h"
#include "c4d_resource.h"
#include "c4d_tagdata.h"
#include "ovrin/ovrin_plugin_ids.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fuzz {

void StartHost() {
    static const bool started = [] {
        host::SetPluginPath(Filename(String(OVRIN_FUZZ_PLUGIN_DIR)));
        const bool ok = g_resource.Init() &&
                        RegisterVideoPostPlugin(ID_OVRIN360CAMVP, "Ovrin360Cam", 32,
                                                Ovrin360CamVP::Alloc, "Ovrin360Cam", 0, 0) &&
                        RegisterTagPlugin(ID_OVRINTAG, "Ovrin Tag", TAG_VISIBLE | TAG_EXPRESSION,
                                          OvrinTag::Alloc, "OvrinTag", nullptr, 0);
        if (!ok) {
            std::fprintf(stderr, "fuzz: cannot start the host on %s\n", OVRIN_FUZZ_PLUGIN_DIR);
            std::abort();
        }
        return ok;
    }();
    (void)started;
}

std::string WriteTemporary(const uint8_t* data, size_t size, const std::string& extension) {
    const char* dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/ovrin_fuzz_" +
                             std::to_string(::getpid()) + extension;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

} // namespace fuzz
