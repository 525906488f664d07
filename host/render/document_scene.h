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

// False, with one sentence naming the file, when the environment image cannot be read.
bool DocumentToRenderScene(const BaseDocument& doc, RenderScene& scene, std::string& error);

} // namespace host
