// Turns a document's objects into the plain description the tracer reads: shapes with their
// colours and global matrices, the first light, the ambient light and the environment.
#pragma once

#include "c4d_baseobject.h"
#include "render_scene.h"

#include <string>

class BaseDocument;

namespace host {

// The first object that accepts(op) in the tree from op, depth first: op, its children, then
// its next siblings and theirs. Null when there is none.
template <typename Accepts> BaseObject* FirstObjectWhere(BaseObject* op, const Accepts& accepts) {
    for (; op; op = op->GetNext()) {
        if (accepts(op))
            return op;
        if (BaseObject* hit = FirstObjectWhere(op->GetDown(), accepts))
            return hit;
    }
    return nullptr;
}

inline BaseObject* FirstCamera(BaseObject* op) {
    return FirstObjectWhere(op, [](const BaseObject* o) { return o->GetType() == Ocamera; });
}

// The Ovrin lens's camera tag and its on switch, known to the host by number only.
inline constexpr Int32 ovrinTagType = 1035138;
inline constexpr Int32 ovrinTagEnabled = 1000;

// The first camera from op in pre-order (op, its children, then its next siblings) whose first
// Ovrin tag is switched on and whose render mode is not off. A camera passed over still has its
// children searched.
BaseObject* FirstOvrinTagCamera(BaseObject* op);

// The camera a render of doc looks through, by the render effect's own rule: the render view's
// linked scene camera (tagged or not), else FirstOvrinTagCamera of the object tree; null when
// neither. The command's --set tag., rays and the host renderer all take their camera from here,
// so none of them can pick another camera than the lens does.
BaseObject* RenderCamera(BaseDocument* doc);

// False, with one sentence naming the file, when the environment image cannot be read.
bool DocumentToRenderScene(const BaseDocument& doc, RenderScene& scene, std::string& error);

// DocumentToRenderScene without reading the environment image: scene.environment.image is left
// empty (the caller reads it, from DocumentEnvironmentImage).
void CollectRenderScene(const BaseDocument& doc, RenderScene& scene);
// The document's environment image file name; empty for the procedural sky. '#' runs in its file
// name stand for the frame number (ExpandFrameNumber), for a sequence of panoramas.
std::string DocumentEnvironmentImage(const BaseDocument& doc);

} // namespace host
