// Reading scene files: JSON → a new document, checked as it goes; the first problem ends the
// read with one error line and the half-built document is deleted.
#include "scene_file.h"

#include "c4d_basedocument.h"
#include "c4d_basedraw.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "c4d_renderdata.h"
#include "host_descriptions.h"
#include "json_file.h"
#include "plugin_registry.h"
#include "scene_limits.h"
#include "scene_params.h"
#include "scene_tracks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace host {
namespace {

using nlohmann::json;

// Maps the three accepted words to the object mode constants; "default" gives MODE_UNDEF. Any
// other string raises a JsonProblem at place that quotes both the key and the offending value.
Int32 modeAt(const json& obj, const char* key, const std::string& place) {
    const std::string m = JsonString(obj, key, place);
    if (m == "on")
        return MODE_ON;
    if (m == "off")
        return MODE_OFF;
    if (m == "default")
        return MODE_UNDEF;
    throw JsonProblem{place,
                      Quoted(key) + " must be \"on\", \"off\" or \"default\", not " + Quoted(m)};
}

// A type given as a number or a name; find answers the type id of a name, or 0.
template <typename Find>
Int32 typeAt(const json& obj, const std::string& place, const char* what, Find find) {
    // A number is checked by asking find whether it knows that id, passing an empty name. A string
    // is looked up by name with id 0. Both paths end in the same "unknown ... type" error when
    // find answers 0.
    const json& v = JsonMember(obj, "type", place);
    if (v.is_number_integer()) {
        const Int64 n = v.get<Int64>();
        // The range test comes before the Int32 cast, so values such as 0, negatives or numbers
        // above INT32_MAX are refused rather than wrapped into some other id.
        if (n > 0 && n <= INT32_MAX && find(Int32(n), std::string()) != 0)
            return Int32(n);
        throw JsonProblem{place, std::string("unknown ") + what + " type " + std::to_string(n)};
    }
    if (!v.is_string())
        throw JsonProblem{place, "\"type\" must be a name or a number, not " + JsonKind(v)};
    const std::string name = v.get<std::string>();
    const Int32 type = find(0, name);
    if (type == 0)
        throw JsonProblem{place, std::string("unknown ") + what + " type " + Quoted(name)};
    return type;
}

// A registered plug-in of kind by id or by its description name (which must then name one).
Int32 findPlugin(PluginKind kind, Int32 id, const std::string& name, const std::string& place) {
    // Every plug-in of the wanted kind is scanned rather than stopping at the first match, so an
    // ambiguous description name is caught. For example, two video posts both described as "Glow"
    // make the name unusable and the file must give the number instead.
    Int32 found = 0;
    for (const PluginEntry* e : ListPlugins()) {
        if (e->kind != kind)
            continue;
        // A nonzero id matches by number and ignores name; id 0 matches the description text
        // exactly. A result of 0 means no plug-in of this kind matched.
        if (id != 0 ? e->id == id : e->description.GetStdString() == name) {
            if (found != 0)
                throw JsonProblem{place, "type " + Quoted(name) +
                                             " names several plug-ins; give the plug-in's number"};
            found = e->id;
        }
    }
    return found;
}

// obj's vector key within bounds.
Vector boundedVector(const json& obj, const char* key, const std::string& place,
                     const VectorBounds& bounds) {
    // Reads the vector first, then lets CheckVectorBounds build the message, which is raised at
    // place.
    const Vector v = JsonVector(obj, key, place);
    std::string error;
    if (!CheckVectorBounds(key, v, bounds, error))
        throw JsonProblem{place, error};
    return v;
}

// obj's number key within -limit..limit.
Float boundedNumber(const json& obj, const char* key, const std::string& place, double limit) {
    const Float v = JsonNumber(obj, key, place);
    // Written as a negated comparison so a NaN, which compares false, is refused along with
    // out-of-range values. For example, with limit 100, v = -150 fails because 150 > 100.
    if (!(std::abs(v) <= limit)) {
        // Appended piece by piece: GCC 12's optimiser warns falsely on one long concatenation.
        std::string what = Quoted(key);
        what += " must lie within ";
        what += NumberText(-limit);
        what += " to ";
        what += NumberText(limit);
        what += ", not ";
        what += NumberText(v);
        throw JsonProblem{place, what};
    }
    return v;
}

// A link of the file, set once every node exists; place is where the file gives it.
struct FileLink {
    PendingLink link;
    std::string place;
};

// One Reader builds one document from one JSON root. doc_ owns the document until Read returns it,
// so a JsonProblem thrown anywhere inside frees everything made so far when the Reader goes away.
class Reader {
public:
    Reader(std::string baseDir) : baseDir_(std::move(baseDir)) {}

    // The order of the top-level sections matters. Shaders, render settings and objects are all
    // built before "renderCamera", "active" and the collected links are resolved by scene path,
    // and animation is applied last.
    BaseDocument* Read(const json& root) {
        JsonObject(root, "", "a scene");
        JsonOnlyKeys(root, "",
                     {"format", "version", "name", "time", "environment", "ambient", "shaders",
                      "render", "objects", "renderCamera", "active"});
        // "format" and "version" are optional. When present, they must be exactly this string and
        // the integer 1.
        if (root.contains("format") && JsonString(root, "format", "") != "ovrin360-scene")
            throw JsonProblem{"", "\"format\" must be \"ovrin360-scene\""};
        if (root.contains("version") &&
            (!root["version"].is_number_integer() || root["version"].get<Int64>() != 1))
            throw JsonProblem{"", "\"version\" must be 1"};
        // The document is owned by doc_ from here on; it is only handed over by release() at the
        // end of Read.
        doc_.reset(BaseDocument::Alloc());
        // Tags made while loading look for their render settings in this document.
        struct ActiveDoc {
            // The previous active document is captured when restore is constructed. Its destructor
            // runs whether Read returns or throws, and it runs before the Reader, and so doc_, is
            // destroyed.
            BaseDocument* previous = GetActiveDocument();
            ~ActiveDoc() { SetActiveDocument(previous); }
        } restore;
        SetActiveDocument(doc_.get());

        if (root.contains("name"))
            doc_->SetDocumentName(Filename(String(JsonString(root, "name", ""))));
        if (root.contains("time"))
            ReadTime(root["time"]);
        if (root.contains("environment"))
            ReadEnvironment(root["environment"]);
        if (root.contains("ambient"))
            doc_->GetDataInstance()->SetVector(
                DOCUMENT_AMBIENT, boundedVector(root, "ambient", "", {maxSceneCoordinate}));
        // Each shader is read with a place such as "shaders[3]", so errors name the same path that
        // links use.
        if (root.contains("shaders")) {
            const json& list = JsonList(root, "shaders", "");
            for (size_t i = 0; i < list.size(); ++i)
                ReadShader(list[i], JsonIndexed("", "shaders", i));
        }
        if (root.contains("render")) {
            const json& list = JsonList(root, "render", "");
            // Only when the file gives "render": any render data the new document already holds is
            // freed, so the file's list alone defines render[i]. Without "render", the document
            // keeps what it was allocated with.
            while (RenderData* rd = doc_->GetFirstRenderData())
                RenderData::Free(rd);
            for (size_t i = 0; i < list.size(); ++i)
                ReadRenderData(list[i], JsonIndexed("", "render", i));
        }
        if (root.contains("objects")) {
            const json& list = JsonList(root, "objects", "");
            // Each object goes in after the previous one, so the document keeps the file's order
            // and objects[i] names the i-th entry of the list.
            BaseObject* pred = nullptr;
            for (size_t i = 0; i < list.size(); ++i) {
                BaseObject* op = ReadObject(list[i], JsonIndexed("", "objects", i));
                doc_->InsertObject(op, nullptr, pred);
                pred = op;
            }
        }
        if (root.contains("renderCamera")) {
            const std::string path = JsonString(root, "renderCamera", "");
            // dynamic_cast turns a path that exists but names a shader, tag, render setting or
            // video post into null, so the same error covers both a missing node and a non-object.
            auto* cam = dynamic_cast<BaseObject*>(FindScenePath(doc_.get(), path));
            if (!cam)
                throw JsonProblem{"", "\"renderCamera\" names " + Quoted(path) +
                                          ", which is no object"};
            doc_->GetRenderBaseDraw()->SetSceneCamera(cam);
        }
        if (root.contains("active")) {
            const std::string path = JsonString(root, "active", "");
            auto* op = dynamic_cast<BaseObject*>(FindScenePath(doc_.get(), path));
            if (!op)
                throw JsonProblem{"", "\"active\" names " + Quoted(path) + ", which is no object"};
            doc_->SetActiveObject(op);
        }
        // Links are resolved only now that every node of the file exists. This lets an early node
        // link forward, for example objects[0] to objects[5]. The error is reported at the place
        // of the node that gave the link.
        for (const FileLink& l : links_) {
            std::string error;
            if (!SetPendingLink(l.link, doc_.get(), error))
                throw JsonProblem{l.place, error};
        }
        // The document shares tracks_ with the Reader. An empty set is never handed over.
        if (!tracks_->Empty()) {
            doc_->SetAnimation(tracks_);
            // The file's values at its current time, as the document shows them.
            std::string error;
            if (!tracks_->Animate(*doc_, doc_->GetTime(), error))
                throw JsonProblem{"", error};
        }
        return doc_.release();
    }

private:
    // Omitted keys fall back as follows: fps to the document's current rate, min to frame 0, max
    // to the document's existing end time converted to frames, and current to min.
    void ReadTime(const json& t) {
        JsonObject(t, "time", "\"time\"");
        JsonOnlyKeys(t, "time", {"fps", "min", "max", "current"});
        Int32 fps = doc_->GetFps();
        if (t.contains("fps")) {
            // Accepts integers from 1 to 10000 only; a float such as 25.0 is refused because it is
            // not an integer.
            if (!t["fps"].is_number_integer() || t["fps"].get<Int64>() <= 0 ||
                t["fps"].get<Int64>() > 10000)
                throw JsonProblem{"time", "\"fps\" must be a whole number of frames per second"};
            fps = Int32(t["fps"].get<Int64>());
        }
        doc_->SetFps(fps);
        const Float minFrame =
            t.contains("min") ? boundedNumber(t, "min", "time", maxSceneFrame) : 0.0;
        // The default converts seconds to frames at the chosen fps. For example, a 3-second end at
        // 25 fps gives frame 75.
        const Float maxFrame = t.contains("max") ? boundedNumber(t, "max", "time", maxSceneFrame)
                                                 : doc_->GetMaxTime().Get() * fps;
        if (maxFrame < minFrame)
            throw JsonProblem{"time", "\"max\" lies before \"min\""};
        const Float current =
            t.contains("current") ? boundedNumber(t, "current", "time", maxSceneFrame) : minFrame;
        // Each frame number becomes a BaseTime of frame over fps, so every time shares the same
        // rate.
        doc_->SetMinTime(BaseTime(minFrame, Float(fps)));
        doc_->SetMaxTime(BaseTime(maxFrame, Float(fps)));
        doc_->SetTime(BaseTime(current, Float(fps)));
    }

    void ReadEnvironment(const json& e) {
        JsonObject(e, "environment", "\"environment\"");
        JsonOnlyKeys(e, "environment", {"image", "sky"});
        // The two contains() results are equal when both keys or neither key is given; exactly one
        // is required.
        if (e.contains("image") == e.contains("sky"))
            throw JsonProblem{"environment", "give either \"image\" or \"sky\""};
        BaseContainer& bc = *doc_->GetDataInstance();
        if (e.contains("image")) {
            const std::string image = JsonString(e, "image", "environment");
            if (image.empty())
                throw JsonProblem{"environment", "\"image\" is empty"};
            // A relative image path is resolved against the scene file's folder, or left as
            // written when baseDir is empty.
            bc.SetFilename(DOCUMENT_ENVIRONMENT_IMAGE, ResolveFileName(image, baseDir_));
            return;
        }
        const json& sky = JsonObject(e["sky"], "environment.sky", "\"sky\"");
        JsonOnlyKeys(sky, "environment.sky", {"grid"});
        // Choosing the sky drops any image the document had, so the two settings cannot both be in
        // effect.
        bc.RemoveData(DOCUMENT_ENVIRONMENT_IMAGE);
        if (sky.contains("grid")) {
            const Float grid = JsonNumber(sky, "grid", "environment.sky");
            // Like boundedNumber, the condition is written so that a NaN grid fails.
            if (!(grid > 0 && grid <= maxSceneCoordinate))
                throw JsonProblem{"environment.sky", "\"grid\" must be positive and at most 1e+12"};
            bc.SetFloat(DOCUMENT_ENVIRONMENT_GRID, grid);
        }
    }

    // Parameters are written as stored state (edit false), not as a person's edit. nlohmann::json
    // iterates object keys in sorted order, so they are applied alphabetically rather than in file
    // order.
    void ReadParameters(const json& node, BaseList2D* target, const std::string& place) {
        if (!node.contains("parameters"))
            return;
        const json& params = JsonObject(node["parameters"], place, "\"parameters\"");
        // Links found in this node's parameters wait here. They are then tagged with this node's
        // place before joining links_ for resolution at the end of Read.
        std::vector<PendingLink> later;
        for (const auto& [key, value] : params.items()) {
            std::string error;
            if (!SetParameterFromJson(target, key, value, {baseDir_, false, &later}, error))
                throw JsonProblem{place, error};
        }
        for (PendingLink& l : later)
            links_.push_back({std::move(l), place});
    }

    void ReadTracks(const json& node, BaseList2D* target, const std::string& place) {
        if (node.contains("tracks"))
            tracks_->Read(target, node["tracks"], place);
    }

    // Shared by every node kind; without "name", the node keeps the name it was allocated with.
    void Named(const json& node, BaseList2D* target, const std::string& place) {
        if (node.contains("name"))
            target->SetName(String(JsonString(node, "name", place)));
    }

    // The shader is inserted into the document before its name and parameters are read, so the
    // document owns it if either step throws.
    void ReadShader(const json& s, const std::string& place) {
        JsonObject(s, place, "a shader");
        JsonOnlyKeys(s, place, {"type", "name", "parameters"});
        const Int32 type = typeAt(s, place, "shader", [](Int32 id, const std::string& name) {
            const ShaderKind* k = id != 0 ? FindShaderKind(id) : FindShaderKind(name);
            return k ? k->type : 0;
        });
        // typeAt only returns a type that FindShaderKind recognised, so this lookup has a kind.
        BaseList2D* shader = FindShaderKind(type)->alloc();
        if (!shader)
            throw JsonProblem{place, "cannot make a shader of type " + std::to_string(type)};
        // Appending after the current last shader keeps file order, so shaders[i] matches the i-th
        // list entry.
        doc_->InsertShader(shader, doc_->GetFirstShaderNode() ? LastShader() : nullptr);
        Named(s, shader, place);
        ReadParameters(s, shader, place);
    }

    // Walks from the first shader node to the end of the chain; null when the document has none.
    BaseList2D* LastShader() const {
        BaseList2D* s = doc_->GetFirstShaderNode();
        while (s && s->GetNext())
            s = static_cast<BaseList2D*>(s->GetNext());
        return s;
    }

    void ReadRenderData(const json& r, const std::string& place) {
        JsonObject(r, place, "render settings");
        JsonOnlyKeys(r, place, {"name", "active", "parameters", "videoPosts"});
        RenderData* rd = RenderData::Alloc();
        // Inserted at once so the document owns it if anything below throws; appending keeps
        // render[i] in file order.
        doc_->InsertRenderDataLast(rd);
        Named(r, rd, place);
        // Only true has an effect. If several entries say true, the last one read becomes the
        // active render data.
        if (r.contains("active") && JsonBool(r, "active", place))
            doc_->SetActiveRenderData(rd);
        ReadParameters(r, rd, place);
        if (!r.contains("videoPosts"))
            return;
        const json& list = JsonList(r, "videoPosts", place);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = JsonIndexed(place, "videoPosts", i);
            const json& v = JsonObject(list[i], at, "a video post");
            JsonOnlyKeys(v, at, {"type", "name", "enabled", "parameters", "tracks"});
            // Video posts are found only among registered plug-ins; errors are placed at paths
            // such as "render[1].videoPosts[0]".
            const Int32 type = typeAt(v, at, "video post", [&](Int32 id, const std::string& name) {
                return findPlugin(PluginKind::VideoPost, id, name, at);
            });
            BaseVideoPost* vp = BaseVideoPost::Alloc(type);
            if (!vp)
                throw JsonProblem{at, "cannot make a video post of type " + std::to_string(type)};
            rd->InsertVideoPostLast(vp);
            Named(v, vp, at);
            // Video posts are left enabled unless the file explicitly gives false.
            if (v.contains("enabled") && !JsonBool(v, "enabled", at))
                vp->SetBit(BIT_VPDISABLED);
            ReadParameters(v, vp, at);
            ReadTracks(v, vp, at);
        }
    }

    // depth: how many parents o has. Deeper hierarchies are refused before they exhaust the
    // stack of this reader (and of every walk over the document's objects).
    BaseObject* ReadObject(const json& o, const std::string& place, int depth = 0) {
        // The top-level call starts at depth 0 and each children level adds 1, so objects one
        // level below maxSceneDepth are the deepest accepted.
        if (depth >= maxSceneDepth)
            throw JsonProblem{place, "objects nest deeper than " + std::to_string(maxSceneDepth) +
                                         " levels"};
        JsonObject(o, place, "an object");
        JsonOnlyKeys(o, place,
                     {"type", "name", "position", "rotation", "scale", "renderMode", "editorMode",
                      "parameters", "tracks", "tags", "children"});
        // Object types come from the host's own ObjectKinds table, matched by type number or by
        // exact name.
        const Int32 type = typeAt(o, place, "object", [](Int32 id, const std::string& name) {
            for (const ObjectKind& k : ObjectKinds()) {
                if (id != 0 ? k.type == id : name == k.name)
                    return k.type;
            }
            return Int32(0);
        });
        // Owned here until it is inserted, so an error below frees it.
        std::unique_ptr<BaseObject> op(BaseObject::Alloc(type));
        Named(o, op.get(), place);
        if (o.contains("position"))
            op->SetRelPos(boundedVector(o, "position", place, positionBounds));
        if (o.contains("rotation"))
            op->SetRelRot(boundedVector(o, "rotation", place, rotationBounds));
        if (o.contains("scale"))
            op->SetRelScale(boundedVector(o, "scale", place, scaleBounds));
        if (o.contains("renderMode"))
            op->SetRenderMode(modeAt(o, "renderMode", place));
        if (o.contains("editorMode"))
            op->SetEditorMode(modeAt(o, "editorMode", place));
        ReadParameters(o, op.get(), place);
        ReadTracks(o, op.get(), place);
        if (o.contains("tags")) {
            const json& list = JsonList(o, "tags", place);
            BaseTag* pred = nullptr;
            for (size_t i = 0; i < list.size(); ++i) {
                BaseTag* tag = ReadTag(list[i], JsonIndexed(place, "tags", i));
                // A null pred puts the first tag first; after that each tag follows the previous
                // one, preserving tags[i] order.
                op->InsertTag(tag, pred);
                pred = tag;
            }
        }
        if (o.contains("children")) {
            const json& list = JsonList(o, "children", place);
            // Each child is handed to op as soon as it is read, appended after its earlier
            // siblings. A later throw then frees it along with op through the unique_ptr.
            for (size_t i = 0; i < list.size(); ++i)
                ReadObject(list[i], JsonIndexed(place, "children", i), depth + 1)
                    ->InsertUnderLast(op.get());
        }
        return op.release();
    }

    // Tags are either the built-in protection tag or a registered tag plug-in. Unlike objects, a
    // null result from Alloc is reported.
    BaseTag* ReadTag(const json& t, const std::string& place) {
        JsonObject(t, place, "a tag");
        JsonOnlyKeys(t, place, {"type", "name", "parameters", "tracks"});
        const Int32 type = typeAt(t, place, "tag", [&](Int32 id, const std::string& name) {
            // Tprotection is accepted by its number, or by the name "protection" when no number is
            // given, before any plug-in lookup.
            if (id == Tprotection || (id == 0 && name == "protection"))
                return Int32(Tprotection);
            return findPlugin(PluginKind::Tag, id, name, place);
        });
        std::unique_ptr<BaseTag> tag(BaseTag::Alloc(type));
        if (!tag)
            throw JsonProblem{place, "cannot make a tag of type " + std::to_string(type) +
                                         " (its initialisation failed)"};
        Named(t, tag.get(), place);
        ReadParameters(t, tag.get(), place);
        ReadTracks(t, tag.get(), place);
        return tag.release();
    }

    // The folder that relative file names are resolved against; empty means names stay as written.
    std::string baseDir_;
    std::unique_ptr<BaseDocument> doc_;
    // Links from all nodes, collected during reading and resolved once at the end of Read.
    std::vector<FileLink> links_;
    // Shared ownership, because a nonempty set is handed to the document while the Reader still
    // holds it.
    std::shared_ptr<SceneTracks> tracks_ = std::make_shared<SceneTracks>();
};

} // namespace

// doc is assigned only after Read returns, so a failed read leaves the result null and the message
// in error.
BaseDocument* ReadScene(const std::string& text, const std::string& file,
                        const std::string& baseDir, std::string& error) {
    BaseDocument* doc = nullptr;
    ReadJsonText(
        text, file, [&](const json& root) { doc = Reader(baseDir).Read(root); }, error);
    return doc;
}

BaseDocument* LoadSceneFile(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    // For "scenes/a.json" this gives "scenes". For a bare "a.json" it gives an empty folder, so
    // relative names in the file stay as written.
    const std::string baseDir = fs::path(path).parent_path().string();
    BaseDocument* doc = nullptr;
    ReadJsonFile(
        path,
        [&](const json& root) {
            doc = Reader(baseDir).Read(root);
            doc->SetDocumentPath(Filename(String(baseDir)));
            // Without a "name" in the file, the document is named after the file itself, for
            // example "a.json".
            if (!root.contains("name"))
                doc->SetDocumentName(Filename(String(fs::path(path).filename().string())));
        },
        error);
    return doc;
}

} // namespace host
