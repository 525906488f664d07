/*
 * Builds the tracer's scene from a document and picks its render camera. A depth-first walk of the
 * object tree collects spheres, boxes and planes with their global matrices, colours and sizes,
 * plus the first light. The document's ambient colour and grid spacing are then added. The camera
 * is the render view's scene camera, or else the first enabled camera carrying the tag.
 */
#include "document_scene.h"

#include "c4d_basedocument.h"
#include "c4d_basedraw.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"

namespace host {

namespace {

// Objects without their own colour value come out light grey (0.8 in each channel).
Vector32 colorOf(const BaseObject& op) {
    return Vector32(op.GetDataInstance()->GetVector(OBJECT_COLOR, Vector(0.8, 0.8, 0.8)));
}

// lightFound is shared by the whole recursion, so across the entire tree only the first light met
// in depth-first order is used.
void collect(const BaseObject* op, RenderScene& scene, bool& lightFound) {
    for (; op; op = op->GetNext()) {
        if (op->GetRenderMode() != MODE_OFF) {
            const BaseContainer& bc = *op->GetDataInstance();
            switch (op->GetType()) {
            case Osphere:
                scene.spheres.push_back(
                    {op->GetMg(), colorOf(*op), bc.GetFloat(PRIM_SPHERE_RADIUS, 100.0)});
                break;
            case Ocube:
                scene.boxes.push_back(
                    {op->GetMg(), colorOf(*op), bc.GetVector(PRIM_CUBE_SIZE, Vector(200.0))});
                break;
            case Oplane:
                scene.planes.push_back({op->GetMg(), colorOf(*op),
                                        bc.GetFloat(PRIM_PLANE_WIDTH, 400.0),
                                        bc.GetFloat(PRIM_PLANE_DEPTH, 400.0)});
                break;
            case Olight:
                // One light: the first in the tree, shining along its +Z.
                if (!lightFound) {
                    lightFound = true;
                    scene.light.direction = op->GetMg().axisZ.GetNormalized();
                    scene.light.color = Vector32(bc.GetVector(LIGHT_COLOR, Vector(1.0)));
                }
                break;
            default:
                break;
            }
        }
        // Children are walked even when their parent's render mode is off, so a hidden object's
        // children still render unless they are off themselves.
        collect(op->GetDown(), scene, lightFound);
    }
}

} // namespace

BaseObject* FirstOvrinTagCamera(BaseObject* op) {
    return FirstObjectWhere(op, [](const BaseObject* o) {
        // Only camera objects qualify; any other object carrying the tag is passed over.
        const BaseTag* tag = o->GetType() == Ocamera ? o->GetTag(ovrinTagType) : nullptr;
        return tag && tag->GetDataInstance()->GetBool(ovrinTagEnabled) &&
               o->GetRenderMode() != MODE_OFF;
    });
}

BaseObject* RenderCamera(BaseDocument* doc) {
    BaseDraw* bd = doc->GetRenderBaseDraw();
    BaseObject* linked = bd ? bd->GetSceneCamera(doc) : nullptr;
    return linked ? linked : FirstOvrinTagCamera(doc->GetFirstObject());
}

void CollectRenderScene(const BaseDocument& doc, RenderScene& scene) {
    // The scene is reset first, so a scene reused frame after frame keeps nothing from the
    // previous frame.
    scene = RenderScene();
    bool lightFound = false;
    collect(doc.GetFirstObject(), scene, lightFound);
    const BaseContainer& bc = *doc.GetDataInstance();
    if (const GeData* ambient = bc.GetDataPointer(DOCUMENT_AMBIENT))
        scene.ambient = Vector32(ambient->GetVector());
    scene.environment.gridSpacing = bc.GetFloat(DOCUMENT_ENVIRONMENT_GRID, 100.0);
}

std::string DocumentEnvironmentImage(const BaseDocument& doc) {
    return doc.GetDataInstance()
        ->GetFilename(DOCUMENT_ENVIRONMENT_IMAGE)
        .GetString()
        .GetStdString();
}

bool DocumentToRenderScene(const BaseDocument& doc, RenderScene& scene, std::string& error) {
    CollectRenderScene(doc, scene);
    const std::string image = DocumentEnvironmentImage(doc);
    // An empty image path means no environment image, which counts as success without loading
    // anything.
    return image.empty() || LoadEnvironmentImage(image, scene.environment, error);
}

} // namespace host
