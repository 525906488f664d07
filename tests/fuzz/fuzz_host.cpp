#include "fuzz_host.h"

#include "c4d_basedocument.h"
#include "c4d_renderdata.h"
#include "c4d_resource.h"
#include "c4d_tagdata.h"
#include "c4d_videopostdata.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fuzz {
namespace {

constexpr Int32 effectId = 1033675; // the plug-in's ids, so files name them as they do
constexpr Int32 tagId = 1035138;

// Stand-ins for the plug-in's tag and render effect, with its description resources: the scene
// reader and --set check and convert every value by the description alone. (The fuzz build uses
// clang 14, which cannot compile the whole plug-in.) The tag adds the render effect to the active
// render settings when it is missing, as the plug-in's does.
class Effect : public VideoPostData {
public:
    static NodeData* Alloc() { return new Effect(); }
};

class Tag : public TagData {
public:
    static NodeData* Alloc() { return new Tag(); }
    Bool Init(GeListNode*) override {
        BaseDocument* doc = GetActiveDocument();
        RenderData* rd = doc ? doc->GetActiveRenderData() : nullptr;
        if (!rd)
            return false;
        for (BaseVideoPost* vp = rd->GetFirstVideoPost(); vp; vp = vp->GetNext()) {
            if (vp->GetType() == effectId)
                return true;
        }
        BaseVideoPost* vp = BaseVideoPost::Alloc(effectId);
        if (!vp)
            return false;
        rd->InsertVideoPostLast(vp);
        return true;
    }
};

} // namespace

void StartHost() {
    static const bool started = [] {
        const bool ok = g_resource.Init(Filename(String(OVRIN_FUZZ_RESOURCES))) &&
                        RegisterVideoPostPlugin(effectId, "Ovrin360Cam", 32, Effect::Alloc,
                                                "Ovrin360Cam", 0, 0) &&
                        RegisterTagPlugin(tagId, "Ovrin Tag", TAG_VISIBLE | TAG_EXPRESSION,
                                          Tag::Alloc, "OvrinTag", nullptr, 0);
        if (!ok) {
            std::fprintf(stderr, "fuzz: cannot start the host on %s\n", OVRIN_FUZZ_RESOURCES);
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
