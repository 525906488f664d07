#include "separation_map.h"

#include "OvrinTag/otag_ids.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace {

std::mutex slotLock;
// Who holds slotLock. A thread finds its own id here only when it stored it itself, so one
// atomic load answers "do I hold the slot" without the lock.
std::atomic<std::thread::id> slotHolder{};
BaseShader* slot = nullptr; // read and written only by the holder

Bool holdsSlot() {
    return slotHolder.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void releaseSlotShader() {
    if (slot)
        slot->FreeRender();
    slot = nullptr;
}

// The shader the tag links as its separation map, resolved in doc; null for an empty link, a
// deleted node or a node that is not a shader.
BaseShader* linkedSeparationShader(const BaseContainer* tag, BaseDocument* doc) {
    if (!tag)
        return nullptr;
    return static_cast<BaseShader*>(tag->GetLink(OVRINTAG_SEPARATION_MAP_SHADER, doc, Xbase));
}

} // namespace

void InitShader(const BaseContainer* tag, BaseDocument* doc) {
    if (holdsSlot()) {
        releaseSlotShader();
    } else {
        slotLock.lock();
        slotHolder.store(std::this_thread::get_id(), std::memory_order_release);
    }
    BaseShader* shader = linkedSeparationShader(tag, doc);
    if (shader && shader->InitRender(InitRenderStruct(doc)) != INITRENDERRESULT::OK)
        shader = nullptr; // not prepared, so nothing to release; the document keeps it
    slot = shader;
}

void FreeShader() {
    if (!holdsSlot())
        return;
    releaseSlotShader();
    slotHolder.store(std::thread::id(), std::memory_order_release);
    slotLock.unlock();
}

BaseShader* GetSeparationShader() {
    return holdsSlot() ? slot : nullptr;
}

Float SampleSeparationMap(const SeparationMapSettings& settings, const Vector64& dir,
                          BaseShader* shader) {
    if (!settings.enabled)
        return 1.0;
    if (!shader)
        shader = GetSeparationShader();
    if (!shader)
        return 1.0;
    ChannelData cd;
    cd.p = SeparationMapPosition(settings, dir);
    cd.n = Vector64(0, 1, 0);
    cd.d = Vector64(1, 1, 1);
    cd.t = 0.0;
    cd.texflag = TEX_TILE;
    cd.vd = nullptr;
    cd.off = 0.0;
    cd.scale = 0.0;
    return shader->Sample(&cd).x;
}

Float SampleSeparationMap(const BaseContainer* tag, Vector64 dir, BaseShader* shader) {
    if (!tag || !tag->GetBool(OVRINTAG_SEPARATION_MAP))
        return 1.0; // the switch alone decides: the map's other settings are not read
    return SampleSeparationMap(ReadSeparationMapSettings(tag), dir, shader);
}
