#include "scene_setup.h"

#include "Ovrin360CamVP/ovp_ids.h"
#include "c4d_basedocument.h"
#include "c4d_basedraw.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "c4d_renderdata.h"
#include "c4d_tagdata.h"
#include "document_scene.h"
#include "ovrin/ovrin_plugin_ids.h"
#include "quoted.h"
#include "scene/scene_file.h"
#include "scene/scene_params.h"

#include <filesystem>

namespace app {

extern const char* const demoSceneJson;

void DocumentDeleter::operator()(BaseDocument* doc) const {
    BaseDocument::Free(doc);
}

DocumentPtr LoadScene(const std::string& path, CliError& error) {
    std::string why;
    BaseDocument* doc = path.empty() ? host::ReadScene(demoSceneJson, "demo scene", ".", why)
                                     : host::LoadSceneFile(path, why);
    if (!doc)
        error = {why};
    else
        SetActiveDocument(doc); // the document the user works in, as in the application
    return DocumentPtr(doc);
}

namespace {

BaseVideoPost* ovrinVideoPost(RenderData* rd) {
    for (BaseVideoPost* vp = rd ? rd->GetFirstVideoPost() : nullptr; vp; vp = vp->GetNext())
        if (vp->GetType() == ID_OVRIN360CAMVP)
            return vp;
    return nullptr;
}

} // namespace

BaseList2D* FindParameterNode(BaseDocument* doc, const std::string& where, std::string& error) {
    if (where == "tag") {
        BaseObject* cam = host::RenderCamera(doc);
        if (BaseTag* tag = cam ? cam->GetTag(ID_OVRINTAG) : nullptr)
            return tag;
        error = cam ? "the render camera " + host::Quoted(cam->GetName().GetStdString()) +
                          " has no Ovrin tag"
                    : "the scene has no render camera (none linked to the render view, "
                      "none with an Ovrin tag switched on and rendering)";
    } else if (where == "vp") {
        if (BaseVideoPost* vp = ovrinVideoPost(doc->GetActiveRenderData()))
            return vp;
        error = "the scene has no Ovrin render effect";
    } else if (where == "render") {
        if (RenderData* rd = doc->GetActiveRenderData())
            return rd;
        error = "the scene has no render settings";
    } else if (BaseList2D* node = host::FindScenePath(doc, where)) {
        return node; // a place in the scene, as a scene file names it
    } else {
        error = "unknown place " + host::Quoted(where) +
                " (tag, vp, render or a place in the scene such as objects[1].tags[0])";
    }
    return nullptr;
}

bool ApplyOverrides(BaseDocument* doc, const std::vector<std::string>& sets, CliError& error) {
    for (const std::string& set : sets) {
        // The key is what follows the last dot before "=": a place may hold dots of its own.
        const size_t eq = set.find('=');
        const size_t dot = eq == std::string::npos ? std::string::npos : set.rfind('.', eq);
        if (dot == std::string::npos) {
            error = {"--set " + host::Quoted(set) +
                     " is not WHERE.KEY=VALUE (WHERE: tag, vp, render or a place in the scene)"};
            return false;
        }
        const std::string where = set.substr(0, dot), key = set.substr(dot + 1, eq - dot - 1),
                          text = set.substr(eq + 1);
        std::string why;
        BaseList2D* node = FindParameterNode(doc, where, why);
        if (!node) {
            error = {"--set " + host::Quoted(set) + ": " + why};
            return false;
        }
        // A person's edit, so the node reacts as to a change in its attributes; files named
        // relative to the current folder.
        if (!host::SetParameterFromText(
                node, key, text, {std::filesystem::current_path().string(), true, nullptr}, why)) {
            error = {"--set " + host::Quoted(set) + ": " + why};
            return false;
        }
    }
    // The application evaluates the document after every edit: derived values are current.
    doc->ExecutePasses(nullptr, true, true, true, EXECUTIONFLAGS_NONE);
    return true;
}

DocumentPtr ReprojectDocument(const std::string& image, const Preset& preset, int width, int height,
                              CliError& error) {
    DocumentPtr doc(BaseDocument::Alloc());
    BaseContainer& bc = *doc->GetDataInstance();
    if (!image.empty())
        bc.SetFilename(DOCUMENT_ENVIRONMENT_IMAGE, Filename(String(image)));
    RenderData* rd = doc->GetActiveRenderData();
    rd->GetDataInstance()->SetFloat(RENDERDATA_WIDTH, width);
    rd->GetDataInstance()->SetFloat(RENDERDATA_HEIGHT, height);
    // Nothing is selected, so the command makes the camera: the document's first object.
    if (!RunPresetCommand(doc.get(), preset, error))
        return nullptr;
    // The little planet lifts its camera above the ground; an environment has none.
    doc->GetFirstObject()->SetRelPos(Vector(0, 0, 0));
    return doc;
}

bool SelectObject(BaseDocument* doc, const std::string& place, CliError& error) {
    auto* op = dynamic_cast<BaseObject*>(host::FindScenePath(doc, place));
    if (!op) {
        error = {"--select " + host::Quoted(place) +
                 ": the scene has no object there (places look like " +
                 "objects[0] or objects[1].children[0])"};
        return false;
    }
    doc->SetActiveObject(op);
    return true;
}

} // namespace app
