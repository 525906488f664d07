// Writing scene files: a document → JSON in the layout the reader takes, every parameter of
// every node under its symbol where its description has one.
#include "scene_file.h"

#include "c4d_basedocument.h"
#include "c4d_basedraw.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "c4d_renderdata.h"
#include "c4d_tagdata.h"
#include "file_replace.h"
#include "host_descriptions.h"
#include "json_file.h"
#include "plugin_registry.h"
#include "scene_params.h"
#include "scene_tracks.h"

#include <filesystem>
#include <map>

namespace host {
namespace {

using nlohmann::ordered_json;

// Any mode other than MODE_ON or MODE_OFF is written as "default". Callers only reach this when
// the mode is not MODE_UNDEF.
const char* modeName(Int32 mode) {
    return mode == MODE_ON ? "on" : mode == MODE_OFF ? "off" : "default";
}

// The name a registered plug-in type is written under: its description's name, or its number.
ordered_json pluginType(Int32 type) {
    // An unregistered type, or one whose description is empty, falls back to the bare number. The
    // JSON value is therefore a string in one case and an integer in the other.
    const PluginEntry* e = FindPlugin(type);
    if (e && !e->description.IsEmpty())
        return e->description.GetStdString();
    return type;
}

// A file name as a scene saved in folder names it. An absolute name stays as it is; a relative
// one, which the document takes from the current folder (as it was given), is written relative
// to folder, so the saved scene finds the file from wherever it is rendered. An empty folder
// keeps names as they are.
std::string savedFileName(const std::string& name, const std::string& folder) {
    namespace fs = std::filesystem;
    // Example: with the current folder /w, name "tex/a.png" and folder "out" become /w/tex/a.png
    // and /w/out, and the name is written as "../tex/a.png".
    if (name.empty() || folder.empty() || fs::path(name).is_absolute())
        return name;
    std::error_code ec;
    // lexically_normal removes "." and ".." steps, so the two paths are compared component by
    // component without touching the disk.
    const fs::path file = fs::absolute(name, ec).lexically_normal();
    const fs::path base = fs::absolute(folder, ec).lexically_normal();
    if (ec)
        return name;
    const fs::path relative = file.lexically_relative(base);
    // lexically_relative gives an empty path when the two have no relative path between them, for
    // example different roots. The absolute name is then written instead.
    return relative.empty() ? file.string() : relative.string();
}

// Builds the JSON tree of one document. The constructor first records every node's scene path in
// paths_, so links, the render camera and the active object can be written as paths. tracks_ is
// null when the document's animation is not a SceneTracks.
class Writer {
public:
    // folder: the folder the scene is saved in (file names are written relative to it), or
    // empty.
    Writer(const BaseDocument* doc, std::string folder)
        : doc_(doc), folder_(std::move(folder)),
          tracks_(dynamic_cast<const SceneTracks*>(doc->GetAnimation())) {
        ForEachScenePath(
            doc, [this](const BaseList2D* node, const std::string& path) { paths_[node] = path; });
    }

    // ordered_json keeps insertion order, so the file's top-level members appear in the order
    // assigned here. Shaders, render data and objects are written in list order, each given its
    // indexed place for error messages.
    ordered_json Write() {
        ordered_json root;
        root["format"] = "ovrin360-scene";
        root["version"] = 1;
        root["name"] = doc_->GetDocumentName().GetString().GetStdString();
        const Float fps = doc_->GetFps();
        // Times are held in seconds and written in frames: a maximum of 2 s at 30 fps is written
        // as 60.
        root["time"] = {{"fps", doc_->GetFps()},
                        {"min", doc_->GetMinTime().Get() * fps},
                        {"max", doc_->GetMaxTime().Get() * fps},
                        {"current", doc_->GetTime().Get() * fps}};
        const BaseContainer& bc = *doc_->GetDataInstance();
        const Filename image = bc.GetFilename(DOCUMENT_ENVIRONMENT_IMAGE);
        // Content() tells whether a file name is set. A document with an image writes only the
        // image; otherwise it writes a sky whose grid falls back to 100.
        if (image.Content())
            root["environment"] = {
                {"image", savedFileName(image.GetString().GetStdString(), folder_)}};
        else
            root["environment"] = {
                {"sky", {{"grid", bc.GetFloat(DOCUMENT_ENVIRONMENT_GRID, 100.0)}}}};
        root["ambient"] = VectorToJson(bc.GetVector(DOCUMENT_AMBIENT));

        ordered_json shaders = ordered_json::array();
        size_t i = 0;
        for (const BaseList2D* s = doc_->GetFirstShaderNode(); s;
             s = static_cast<const BaseList2D*>(s->GetNext()), ++i)
            shaders.push_back(Shader(s, JsonIndexed("", "shaders", i)));
        root["shaders"] = std::move(shaders);

        ordered_json render = ordered_json::array();
        i = 0;
        for (const RenderData* rd = doc_->GetFirstRenderData(); rd; rd = rd->GetNext(), ++i)
            render.push_back(Render(rd, JsonIndexed("", "render", i)));
        root["render"] = std::move(render);

        ordered_json objects = ordered_json::array();
        i = 0;
        for (const BaseObject* op = doc_->GetFirstObject(); op; op = op->GetNext(), ++i)
            objects.push_back(Object(op, JsonIndexed("", "objects", i)));
        root["objects"] = std::move(objects);

        // Both are written as paths looked up in paths_. A node without a recorded path gives an
        // empty string.
        if (const BaseObject* cam = doc_->GetRenderBaseDraw()->GetSceneCamera(doc_))
            root["renderCamera"] = PathOf(cam);
        if (const BaseObject* op = doc_->GetActiveObject())
            root["active"] = PathOf(op);
        return root;
    }

private:
    // Returns an empty string for a node that ForEachScenePath did not report.
    std::string PathOf(const BaseList2D* node) const {
        const auto it = paths_.find(node);
        return it != paths_.end() ? it->second : std::string();
    }

    // Nothing is written when the document has no SceneTracks or the node has no track, so a node
    // without animation has no "tracks" member.
    void Tracks(ordered_json& out, const BaseList2D* node) const {
        if (!tracks_)
            return;
        ordered_json tracks = tracks_->Write(node);
        if (!tracks.empty())
            out["tracks"] = std::move(tracks);
    }

    // An empty name is left out rather than written as an empty string.
    static void Name(ordered_json& out, const BaseList2D* node) {
        if (!node->GetName().IsEmpty())
            out["name"] = node->GetName().GetStdString();
    }

    // Walks the node's container in its own order and maps each id to a key through the node's
    // description. File names are rewritten relative to folder_, and links to other nodes are
    // turned into their scene paths. A value that cannot be converted stops the whole write with a
    // JsonProblem at place.
    void Parameters(ordered_json& out, const BaseList2D* node, const std::string& place) {
        const BaseContainer& bc = *node->GetDataInstance();
        const Description* d = SceneDescription(node);
        ordered_json params = ordered_json::object();
        for (Int32 i = 0; i < bc.GetCount(); ++i) {
            const ParamRef p = ParameterForWriting(d, bc.GetIndexId(i));
            // A copy, so rewriting a file name leaves the document's container unchanged.
            GeData value = *bc.GetIndexData(i);
            if (value.GetType() == DA_FILENAME)
                value = GeData(Filename(String(
                    savedFileName(value.GetFilename().GetString().GetStdString(), folder_))));
            ordered_json v;
            std::string error;
            if (!ParameterToJson(
                    value, p, [this](const BaseList2D* n) { return PathOf(n); }, v, error))
                throw JsonProblem{place, error};
            params[p.key] = std::move(v);
        }
        if (!params.empty())
            out["parameters"] = std::move(params);
    }

    ordered_json Shader(const BaseList2D* s, const std::string& place) {
        const ShaderKind* kind = FindShaderKind(s->GetType());
        ordered_json out;
        // A shader of an unknown kind is written by its type number.
        out["type"] = kind ? ordered_json(kind->name) : ordered_json(s->GetType());
        Name(out, s);
        Parameters(out, s, place);
        return out;
    }

    ordered_json Render(const RenderData* rd, const std::string& place) {
        ordered_json out;
        Name(out, rd);
        // Only the active render data carries "active": true; the others have no such member.
        if (rd == doc_->GetActiveRenderData())
            out["active"] = true;
        Parameters(out, rd, place);
        ordered_json vps = ordered_json::array();
        size_t i = 0;
        for (const BaseVideoPost* vp = rd->GetFirstVideoPost(); vp; vp = vp->GetNext(), ++i) {
            ordered_json v;
            v["type"] = pluginType(vp->GetType());
            Name(v, vp);
            // The disabled bit is inverted, so the file states whether the video post is enabled.
            v["enabled"] = !vp->GetBit(BIT_VPDISABLED);
            Parameters(v, vp, JsonIndexed(place, "videoPosts", i));
            Tracks(v, vp);
            vps.push_back(std::move(v));
        }
        if (!vps.empty())
            out["videoPosts"] = std::move(vps);
        return out;
    }

    ordered_json Object(const BaseObject* op, const std::string& place) {
        ordered_json out;
        // The numeric type is written first and replaced by a kind's name when a kind matches. The
        // loop does not stop at a match, so with several matches the last one wins.
        out["type"] = op->GetType();
        for (const ObjectKind& k : ObjectKinds()) {
            if (k.type == op->GetType())
                out["type"] = k.name;
        }
        Name(out, op);
        out["position"] = VectorToJson(op->GetRelPos());
        out["rotation"] = VectorToJson(op->GetRelRot());
        // Scale is left out when it is exactly (1, 1, 1), while position and rotation are always
        // written.
        if (op->GetRelScale() != Vector(1, 1, 1))
            out["scale"] = VectorToJson(op->GetRelScale());
        if (op->GetRenderMode() != MODE_UNDEF)
            out["renderMode"] = modeName(op->GetRenderMode());
        if (op->GetEditorMode() != MODE_UNDEF)
            out["editorMode"] = modeName(op->GetEditorMode());
        Parameters(out, op, place);
        Tracks(out, op);
        ordered_json tags = ordered_json::array();
        size_t i = 0;
        for (const BaseTag* t = op->GetFirstTag(); t; t = t->GetNext(), ++i) {
            ordered_json tag;
            tag["type"] =
                t->GetType() == Tprotection ? ordered_json("protection") : pluginType(t->GetType());
            Name(tag, t);
            Parameters(tag, t, JsonIndexed(place, "tags", i));
            Tracks(tag, t);
            tags.push_back(std::move(tag));
        }
        if (!tags.empty())
            out["tags"] = std::move(tags);
        ordered_json children = ordered_json::array();
        i = 0;
        // Children are written recursively, their places nested under the parent's place.
        for (const BaseObject* c = op->GetDown(); c; c = c->GetNext(), ++i)
            children.push_back(Object(c, JsonIndexed(place, "children", i)));
        if (!children.empty())
            out["children"] = std::move(children);
        return out;
    }

    const BaseDocument* doc_;
    std::string folder_;
    const SceneTracks* tracks_;
    std::map<const BaseList2D*, std::string> paths_;
};

// Puts every list of plain values (numbers, switches, null) on one line: "[0.0, 1.0, 0.0]"
// reads better than a value per line. Outside strings every space and newline is layout.
std::string CompactLists(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // An escaped character is copied together with its backslash, so an escaped quote does
            // not end the string.
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        // A list is folded only when the next bracket, brace or quote after it is its own closing
        // bracket, that is, when it holds no string, object or nested list. Example: "[\n
        // 0.0,\n    1.0\n  ]" becomes "[0.0, 1.0]". Each run of spaces and newlines between parts
        // turns into one space, and runs at the start or end are dropped.
        if (c == '[') {
            const size_t end = text.find_first_of("[]{}\"", i + 1);
            if (end != std::string::npos && text[end] == ']') {
                std::string inner;
                bool gap = false;
                for (size_t k = i + 1; k < end; ++k) {
                    if (text[k] == '\n' || text[k] == ' ') {
                        gap = true;
                        continue;
                    }
                    if (gap && !inner.empty())
                        inner += ' ';
                    gap = false;
                    inner += text[k];
                }
                out += "[" + inner + "]";
                // Jump to the closing bracket; the loop's increment then moves past it.
                i = end;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The scene as text, its file names relative to folder (none: as they are).
bool sceneText(const BaseDocument* doc, const std::string& folder, std::string& text,
               std::string& error) {
    if (!doc) {
        error = "no document to write";
        return false;
    }
    try {
        // dump(2) indents by two spaces, and a newline is added so the file ends with one.
        text = CompactLists(Writer(doc, folder).Write().dump(2)) + "\n";
        return true;
    } catch (const JsonProblem& p) {
        error = JsonProblemLine("", p);
        return false;
    } catch (const nlohmann::json::type_error&) {
        // Names and texts the host or a plug-in set without checking them.
        error = "the scene holds text that is not UTF-8";
        return false;
    }
}

} // namespace

// No folder is passed, so file names are written as the document holds them.
bool WriteScene(const BaseDocument* doc, std::string& text, std::string& error) {
    return sceneText(doc, "", text, error);
}

bool SaveSceneFile(BaseDocument* doc, const std::string& path, std::string& error) {
    // The document is evaluated before writing, so the values the passes compute are current in
    // what is saved.
    doc->ExecutePasses(nullptr, true, true, true, EXECUTIONFLAGS_NONE);
    std::string text;
    // A bare file name has an empty parent. "." then stands for the current folder, so relative
    // names are still rewritten; an empty folder would keep them as given.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!sceneText(doc, folder.empty() ? "." : folder, text, error)) {
        error = path + ": " + error;
        return false;
    }
    std::string reason;
    // The whole text is handed over at once. On failure the error names the path and the reason
    // given by ReplaceFileWith.
    if (!ReplaceFileWith(path, text, reason)) {
        error = path + ": cannot write the file (" + reason + ")";
        return false;
    }
    return true;
}

} // namespace host
