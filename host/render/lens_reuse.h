// The lens work of a pass, kept from one frame to the next. While the camera's global matrix,
// its settings and tags, the render settings, the render effects' settings and the document's
// shaders (everything the render effect prepares its lens from) compare equal, and the
// environment image keeps its size, the camera rays of a pass are the same as the frame
// before's, and so are their environment lookups: the renderer repeats the kept lookups
// instead of calling the lens. Any change records them again. Host-internal.
#pragma once

#include "environment.h"

#include "c4d_basecontainer.h"
#include "ge_matrix.h"

#include <cstddef>
#include <vector>

class BaseDocument;
class BaseList2D;
class BaseObject;

namespace host {

struct LensKey {
    Matrix64 camera;
    std::vector<BaseContainer> settings;
    int imageWidth = 0, imageHeight = 0;
    bool operator==(const LensKey&) const = default;
};

// The key of a frame's lens work: camera (null: none), renderSettings (as the render effects
// left them), the render effects' nodes, the document's shaders and the environment image.
LensKey MakeLensKey(const BaseDocument& doc, const BaseObject* camera,
                    const BaseContainer& renderSettings,
                    const std::vector<const BaseList2D*>& effects, const ImagePixels& image);

class KeptLensWork {
public:
    // The most the kept lookups of all passes may take, in bytes.
    static constexpr std::size_t budgetBytes = std::size_t(1) << 30;

    // pass's lookups when they were recorded under key for samples samples, else null.
    const KeptTap* Find(int pass, const LensKey& key, std::size_t samples) const;
    // Room for pass's lookups of samples samples, to be recorded under key (whatever pass kept
    // before is dropped); null when they would not fit the budget or the image is too large.
    KeptTap* Record(int pass, const LensKey& key, std::size_t samples);

private:
    struct Pass {
        LensKey key;
        std::vector<KeptTap> taps;
    };
    std::vector<Pass> passes_;
};

} // namespace host
