/*
 * Builds the key that decides whether a frame's lens work can be reused, and keeps one buffer of
 * lookups per pass index together with the key it was recorded under. Record makes room and stores
 * the key, the renderer fills the buffer, and a later Find with an equal key and sample count
 * hands the same buffer back. All passes share one byte budget.
 */
#include "lens_reuse.h"

#include "c4d_basedocument.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"

namespace host {

LensKey MakeLensKey(const BaseDocument& doc, const BaseObject* camera,
                    const BaseContainer& renderSettings,
                    const std::vector<const BaseList2D*>& effects, const ImagePixels& image) {
    LensKey key;
    if (camera) {
        key.camera = camera->GetMg();
        // Camera settings come first, then each tag's settings in tag order, so reordering the
        // tags makes a different key.
        key.settings.push_back(*camera->GetDataInstance());
        for (const BaseTag* tag = camera->GetFirstTag(); tag; tag = tag->GetNext())
            key.settings.push_back(*tag->GetDataInstance());
    }
    key.settings.push_back(renderSettings);
    for (const BaseList2D* effect : effects)
        key.settings.push_back(*effect->GetDataInstance());
    for (const BaseList2D* s = doc.GetFirstShaderNode(); s;
         s = static_cast<const BaseList2D*>(s->GetNext()))
        key.settings.push_back(*s->GetDataInstance());
    key.imageWidth = image.width;
    key.imageHeight = image.height;
    return key;
}

const KeptTap* KeptLensWork::Find(int pass, const LensKey& key, std::size_t samples) const {
    if (pass < 0 || size_t(pass) >= passes_.size())
        return nullptr;
    const Pass& p = passes_[size_t(pass)];
    // A sample count of zero never matches, so an empty record is never handed back.
    return p.taps.size() == samples && samples > 0 && p.key == key ? p.taps.data() : nullptr;
}

KeptTap* KeptLensWork::Record(int pass, const LensKey& key, std::size_t samples) {
    if (pass < 0)
        return nullptr;
    if (size_t(pass) >= passes_.size())
        passes_.resize(size_t(pass) + 1);
    Pass& p = passes_[size_t(pass)];
    // Clearing first keeps the pass's old lookups out of the budget sum, and a refused request
    // leaves the pass with no key that Find could match.
    p.taps.clear();
    p.key = LensKey();
    std::size_t others = 0;
    for (const Pass& q : passes_)
        others += q.taps.size() * sizeof(KeptTap);
    // The budget is counted in whole taps: samples must fit in the bytes the other passes leave.
    if (samples == 0 || samples > (budgetBytes - others) / sizeof(KeptTap) ||
        std::size_t(key.imageWidth) * std::size_t(key.imageHeight) > KeptTap::maxTexels) {
        p.taps.shrink_to_fit();
        return nullptr;
    }
    p.taps.resize(samples);
    p.key = key;
    return p.taps.data();
}

} // namespace host
