/*
 * Turns JSON values into GeData for a node's parameters, and back again. ResolveParameter first
 * resolves a key against the node's description to an id, an entry and a data type.
 * parameterFromJson then reads the value by that type, or by the value's own shape when the type
 * is DTYPE_NONE; CheckParameterRange bounds it, and store writes it through SetParameter or
 * straight into the data container. Links are read as scene paths and resolved by walking the
 * document in ForEachScenePath's order, either at once or later from PendingLink records.
 * ParameterToJson writes each value in a shape these readers accept again.
 */
#include "scene_params.h"

#include "c4d_basedocument.h"
#include "c4d_baselink.h"
#include "c4d_baselist.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "c4d_renderdata.h"
#include "host_descriptions.h"
#include "json_file.h"
#include "plugin_registry.h"
#include "resources.h"
#include "scene_limits.h"

#include <climits>
#include <cmath>
#include <filesystem>

namespace host {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

bool fail(std::string& error, const ParamRef& p, const std::string& what) {
    // Every error written here starts 'parameter "KEY"', followed by what went wrong; wrongKind
    // adds "must be …, not" and JsonKind's text for v.
    error = "parameter " + Quoted(p.key) + " " + what;
    return false;
}

bool wrongKind(std::string& error, const ParamRef& p, const char* expected, const json& v) {
    return fail(error, p, std::string("must be ") + expected + ", not " + JsonKind(v));
}

bool finite(const Vector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// An object whose keys are exactly those given.
bool hasKeys(const json& v, std::initializer_list<const char*> keys) {
    // Only exact key sets match: {"seconds": 1, "x": 0} fails hasKeys(v, {"seconds"}). So an extra
    // key leads to a kind error instead of being ignored.
    if (!v.is_object() || v.size() != keys.size())
        return false;
    for (const char* k : keys) {
        if (!v.contains(k))
            return false;
    }
    return true;
}

bool readTime(const json& v, const ParamRef& p, GeData& out, std::string& error) {
    // Accepts {"seconds": 1.5} or {"num": 24, "den": 25}, with both parts read as Float. A zero
    // denominator is refused before BaseTime sees it.
    if (hasKeys(v, {"seconds"}) && v["seconds"].is_number()) {
        out = GeData(BaseTime(v["seconds"].get<Float>()));
        return true;
    }
    if (hasKeys(v, {"num", "den"}) && v["num"].is_number() && v["den"].is_number()) {
        if (v["den"].get<Float>() == 0.0)
            return fail(error, p, "has a zero time denominator");
        out = GeData(BaseTime(v["num"].get<Float>(), v["den"].get<Float>()));
        return true;
    }
    return wrongKind(error, p, "a time {\"num\": n, \"den\": d} or {\"seconds\": s}", v);
}

bool readMatrix(const json& v, const ParamRef& p, GeData& out, std::string& error) {
    // Needs all four keys and no others, each a vector of three numbers. readUntyped also sends
    // any object holding "offset" here, so a near-matrix gets this matrix-shaped error.
    if (!hasKeys(v, {"offset", "x", "y", "z"}) || !IsJsonVector(v["offset"]) ||
        !IsJsonVector(v["x"]) || !IsJsonVector(v["y"]) || !IsJsonVector(v["z"]))
        return wrongKind(error, p,
                         "a matrix {\"offset\", \"x\", \"y\", \"z\"} of three numbers each", v);
    out = GeData(Matrix(JsonToVector(v["offset"]), JsonToVector(v["x"]), JsonToVector(v["y"]),
                        JsonToVector(v["z"])));
    return true;
}

bool readPriority(const json& v, const ParamRef& p, GeData& out, std::string& error) {
    const char* form = "priority data {\"priority\": {\"mode\", \"value\", \"cameraDependent\"}}";
    if (!hasKeys(v, {"priority"}))
        return wrongKind(error, p, form, v);
    const json& d = v["priority"];
    // The outer object must be exactly {"priority": …}. An inner object of the wrong shape reports
    // the expected form alone.
    if (!hasKeys(d, {"mode", "value", "cameraDependent"}) || !d["mode"].is_number_integer() ||
        !d["value"].is_number_integer() || !d["cameraDependent"].is_boolean())
        return fail(error, p, std::string("must be ") + form);
    // Both integers are range-checked first, so the Int64 to Int32 casts below are exact; a mode
    // of 3000000000 is refused.
    for (const char* key : {"mode", "value"}) {
        if (!InInt32Range(d[key]))
            return fail(error, p, "has a priority " + Quoted(key) + " out of the Int32 range");
    }
    PriorityData pd;
    pd.SetPriorityValue(PRIORITYVALUE_MODE, GeData(Int32(d["mode"].get<Int64>())));
    pd.SetPriorityValue(PRIORITYVALUE_PRIORITY, GeData(Int32(d["value"].get<Int64>())));
    pd.SetPriorityValue(PRIORITYVALUE_CAMERADEPENDENT, GeData(d["cameraDependent"].get<bool>()));
    out = GeData(CUSTOMDATATYPE_PRIORITY, pd);
    return true;
}

bool readLink(const json& v, const ParamRef& p, GeData& out, std::string* linkPath,
              std::string& error) {
    // null clears the link. {"link": path} gives an empty BaseLink now and hands the path back in
    // linkPath for SetPendingLink to resolve; without linkPath, the path is dropped.
    if (v.is_null()) {
        out = GeData(BaseLink());
        if (linkPath)
            linkPath->clear();
        return true;
    }
    if (!hasKeys(v, {"link"}) || !v["link"].is_string())
        return wrongKind(error, p, "a link {\"link\": \"shaders[0]\"} or null", v);
    out = GeData(BaseLink());
    if (linkPath)
        *linkPath = v["link"].get<std::string>();
    return true;
}

bool readInt(const json& v, const ParamRef& p, GeData& out, std::string& error) {
    // A string picks a choice by its exact symbol, and only for entries with choices. Any other
    // string falls to the whole-number test below and fails there.
    if (v.is_string() && p.entry && !p.entry->cycle.empty()) {
        const std::string s = v.get<std::string>();
        for (const Description::Cycle& c : p.entry->cycle) {
            if (c.symbol.GetStdString() == s) {
                out = GeData(c.value);
                return true;
            }
        }
        // Name the choices there are, so a misspelt one is easy to mend.
        std::string choices;
        // Choices without a symbol are left out. With symbols A and B, an unknown "C" reads 'has
        // no choice "C" (choices: A, B or a whole number)'; with no symbols it reads '(choices: a
        // whole number)'.
        for (const Description::Cycle& c : p.entry->cycle) {
            const std::string& name = c.symbol.GetStdString();
            if (!name.empty())
                choices += (choices.empty() ? "" : ", ") + name;
        }
        return fail(error, p,
                    "has no choice " + Quoted(s) + " (choices: " +
                        (choices.empty() ? "" : choices + " or ") + "a whole number)");
    }
    // A float such as 2.0 is refused. InInt32Range keeps the cast exact, so 2147483648 fails.
    if (!v.is_number_integer())
        return wrongKind(error, p, "a whole number", v);
    if (!InInt32Range(v))
        return fail(error, p, "is out of the Int32 range");
    out = GeData(Int32(v.get<Int64>()));
    return true;
}

// Typed by the value's own form.
bool readUntyped(const json& v, const ParamRef& p, const std::string& baseDir, GeData& out,
                 std::string* linkPath, std::string& error) {
    // Used when p's type is DTYPE_NONE, so the JSON shape picks the stored type: 3 stores an Int32
    // and 3.0 a Float. Order matters: booleans come before numbers, vectors before the object
    // shapes, and a malformed time such as {"seconds": "x"} still reaches readTime for its error.
    if (v.is_boolean()) {
        out = GeData(v.get<bool>());
        return true;
    }
    if (v.is_number_integer())
        return readInt(v, p, out, error);
    if (v.is_number_float()) {
        out = GeData(v.get<Float>());
        return true;
    }
    if (v.is_string()) {
        out = GeData(String(v.get<std::string>()));
        return true;
    }
    if (IsJsonVector(v)) {
        out = GeData(JsonToVector(v));
        return true;
    }
    // {"link": 5} also lands here, so readLink reports the link form it expected.
    if (v.is_null() || hasKeys(v, {"link"}))
        return readLink(v, p, out, linkPath, error);
    if (hasKeys(v, {"file"}) && v["file"].is_string()) {
        out = GeData(ResolveFileName(v["file"].get<std::string>(), baseDir));
        return true;
    }
    if (hasKeys(v, {"seconds"}) || hasKeys(v, {"num", "den"}))
        return readTime(v, p, out, error);
    if (v.is_object() && v.contains("offset"))
        return readMatrix(v, p, out, error);
    if (hasKeys(v, {"priority"}))
        return readPriority(v, p, out, error);
    return fail(error, p, "has a value of no known kind (" + JsonKind(v) + ")");
}

bool parameterFromJson(const json& v, const ParamRef& p, const std::string& baseDir, GeData& out,
                       std::string* linkPath, std::string& error) {
    // Cleared first, so an empty linkPath after success means "store now"; only readLink fills it.
    if (linkPath)
        linkPath->clear();
    switch (p.dtype) {
    case DTYPE_NONE:
        return readUntyped(v, p, baseDir, out, linkPath, error);
    case DTYPE_BOOL:
        if (!v.is_boolean())
            return wrongKind(error, p, "true or false", v);
        out = GeData(v.get<bool>());
        return true;
    case DTYPE_LONG:
        return readInt(v, p, out, error);
    case DTYPE_REAL:
        // Integers count as numbers here, so 2 is stored as the Float 2.0.
        if (!v.is_number())
            return wrongKind(error, p, "a number", v);
        out = GeData(v.get<Float>());
        return true;
    case DTYPE_VECTOR:
        if (!IsJsonVector(v))
            return wrongKind(error, p, "a vector [x, y, z]", v);
        out = GeData(JsonToVector(v));
        return true;
    case DTYPE_MATRIX:
        return readMatrix(v, p, out, error);
    case DTYPE_STRING:
        if (!v.is_string())
            return wrongKind(error, p, "a string", v);
        out = GeData(String(v.get<std::string>()));
        return true;
    case DTYPE_FILENAME:
        // Takes a bare string or the {"file": …} form, and relative names resolve against baseDir.
        if (v.is_string()) {
            out = GeData(ResolveFileName(v.get<std::string>(), baseDir));
            return true;
        }
        if (hasKeys(v, {"file"}) && v["file"].is_string()) {
            out = GeData(ResolveFileName(v["file"].get<std::string>(), baseDir));
            return true;
        }
        return wrongKind(error, p, "a file name", v);
    case DTYPE_TIME:
        return readTime(v, p, out, error);
    case DTYPE_BASELISTLINK:
        return readLink(v, p, out, linkPath, error);
    case CUSTOMDATATYPE_PRIORITY:
        return readPriority(v, p, out, error);
    // Any other description type is refused, including custom types other than priority.
    default:
        return fail(error, p, "holds no value (it is part of the layout or computed)");
    }
}

} // namespace

bool ResolveParameter(const Description* d, const std::string& key, ParamRef& out,
                      std::string& error) {
    out = ParamRef();
    out.key = key;
    // used stays 0 when stoll throws, as it does for non-numbers and for numbers too large for
    // long long; such keys go to the symbol lookup.
    size_t used = 0;
    long long n = 0;
    try {
        n = std::stoll(key, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoll also accepts leading spaces and "+", which the first-character test turns away. "12ab"
    // leaves used short. Both are then looked up as symbols.
    if (used == key.size() && used > 0 && (key[0] == '-' || std::isdigit(key[0]))) {
        // -2147483649 is refused here instead of wrapping in the Int32 cast.
        if (n < INT32_MIN || n > INT32_MAX) {
            error = "parameter number " + Quoted(key) + " is out of range";
            return false;
        }
        out.id = Int32(n);
        // A numbered key needs no entry: entry may stay null, which makes the type DTYPE_NONE and
        // the value untyped.
        out.entry = d ? d->FindEntry(out.id) : nullptr;
    } else {
        out.entry = d ? d->FindSymbol(String(key)) : nullptr;
        if (!out.entry) {
            error = "unknown parameter " + Quoted(key);
            return false;
        }
        // A symbol takes the first level of its entry's DescID.
        out.id = out.entry->id[0].id;
    }
    out.dtype = out.entry ? out.entry->dtype : DTYPE_NONE;
    return true;
}

Filename ResolveFileName(const std::string& path, const std::string& baseDir) {
    // Empty or absolute paths, and any path given without a baseDir, stay as given. A relative one
    // is joined and normalised, so "tex/../sky.hdr" under "/scenes" becomes "/scenes/sky.hdr".
    if (path.empty() || baseDir.empty() || std::filesystem::path(path).is_absolute())
        return Filename(String(path));
    return Filename(String((std::filesystem::path(baseDir) / path).lexically_normal().string()));
}

const Description* SceneDescription(const BaseList2D* node) {
    if (!node)
        return nullptr;
    // A registered plug-in's own resource wins, and one naming no description gives null. Host
    // descriptions are consulted only for types no plug-in registered.
    if (const PluginEntry* e = FindPlugin(node->GetType()))
        return e->description.IsEmpty() ? nullptr : FindDescriptionResource(e->description);
    return FindHostDescription(node->GetType());
}

ParamRef ParameterForWriting(const Description* d, Int32 id) {
    ParamRef p;
    p.id = id;
    p.entry = d ? d->FindEntry(id) : nullptr;
    p.dtype = p.entry ? p.entry->dtype : DTYPE_NONE;
    // The key is the entry's symbol when it has one, else the decimal id; either form is one
    // ResolveParameter accepts.
    p.key =
        p.entry && !p.entry->symbol.IsEmpty() ? p.entry->symbol.GetStdString() : std::to_string(id);
    return p;
}

bool ParameterToJson(const GeData& v, const ParamRef& p,
                     const std::function<std::string(const BaseList2D*)>& pathOf, ordered_json& out,
                     std::string& error) {
    switch (v.GetType()) {
    case DA_NIL:
        // out becomes null, but the parameter still fails.
        out = nullptr;
        return fail(error, p, "holds no value");
    case DA_LONG:
        // Booleans are held as DA_LONG, so the description type decides. A choice with a symbol is
        // written as that symbol, which readInt looks up again, and any other integer as a number.
        if (p.dtype == DTYPE_BOOL) {
            out = v.GetBool();
            return true;
        }
        if (p.entry) {
            for (const Description::Cycle& c : p.entry->cycle) {
                if (c.value == v.GetInt32() && !c.symbol.IsEmpty()) {
                    out = c.symbol.GetStdString();
                    return true;
                }
            }
        }
        out = v.GetInt32();
        return true;
    case DA_REAL:
        // JSON has no NaN or infinity, so such values fail instead of being written.
        if (!std::isfinite(v.GetFloat()))
            return fail(error, p, "holds a number JSON cannot hold");
        out = v.GetFloat();
        return true;
    case DA_VECTOR:
        if (!finite(v.GetVector()))
            return fail(error, p, "holds a number JSON cannot hold");
        out = VectorToJson(v.GetVector());
        return true;
    case DA_MATRIX: {
        const Matrix m = v.GetMatrix();
        if (!finite(m.offset) || !finite(m.axisX) || !finite(m.axisY) || !finite(m.axisZ))
            return fail(error, p, "holds a number JSON cannot hold");
        out = {{"offset", VectorToJson(m.offset)},
               {"x", VectorToJson(m.axisX)},
               {"y", VectorToJson(m.axisY)},
               {"z", VectorToJson(m.axisZ)}};
        return true;
    }
    case DA_STRING:
        out = v.GetString().GetStdString();
        return true;
    case DA_FILENAME: {
        const std::string path = v.GetFilename().GetString().GetStdString();
        // File parameters take a bare string. Elsewhere the {"file": …} form keeps readUntyped
        // from reading the value as plain text.
        out = p.dtype == DTYPE_FILENAME ? ordered_json(path) : ordered_json{{"file", path}};
        return true;
    }
    case DA_TIME:
        // Written as num and den; readTime also accepts {"seconds"} on the way in.
        out = {{"num", v.GetTime().GetNumerator()}, {"den", v.GetTime().GetDenominator()}};
        return true;
    case DA_ALIASLINK: {
        const BaseLink* link = v.GetBaseLink();
        const BaseList2D* target = link ? link->ForceGetLink() : nullptr;
        const std::string path = target ? pathOf(target) : std::string();
        // A target that pathOf cannot name (an empty path) is written as null, the same as no
        // link.
        out = path.empty() ? ordered_json(nullptr) : ordered_json{{"link", path}};
        return true;
    }
    case CUSTOMDATATYPE_PRIORITY: {
        const auto* pd =
            static_cast<const PriorityData*>(v.GetCustomDataType(CUSTOMDATATYPE_PRIORITY));
        out = {
            {"priority",
             {{"mode", pd->GetPriorityValue(PRIORITYVALUE_MODE).GetInt32()},
              {"value", pd->GetPriorityValue(PRIORITYVALUE_PRIORITY).GetInt32()},
              {"cameraDependent", pd->GetPriorityValue(PRIORITYVALUE_CAMERADEPENDENT).GetBool()}}}};
        return true;
    }
    default:
        return fail(error, p,
                    "holds custom data of type " + std::to_string(v.GetType()) +
                        ", which scene files cannot hold");
    }
}

namespace {

// Walks depth first: the object gets place, then its tags, numbered from 0 under "tags". Then each
// child gets a path under "children", with its own tags and children visited before the next
// child.
void nameObject(const BaseObject* op, const std::string& place, const ScenePathVisitor& visit) {
    visit(op, place);
    size_t i = 0;
    for (const BaseTag* t = op->GetFirstTag(); t; t = t->GetNext())
        visit(t, JsonIndexed(place, "tags", i++));
    i = 0;
    for (const BaseObject* c = op->GetDown(); c; c = c->GetNext())
        nameObject(c, JsonIndexed(place, "children", i++), visit);
}

// Writes data as the parameter ref of node, the way how says.
void store(BaseList2D* node, const ParamRef& ref, const GeData& data, bool edit) {
    // An edit goes through SetParameter with a DescID of the id. Otherwise the value is written
    // into the data container under the bare id.
    if (edit)
        node->SetParameter(DescID(ref.id), data, DESCFLAGS_SET_NONE);
    else
        node->GetDataInstance()->SetData(ref.id, data);
}

} // namespace

void ForEachScenePath(const BaseDocument* doc, const ScenePathVisitor& visit) {
    // Visits the shaders first, then each render data followed by its video posts, then the object
    // tree. Each list counts from 0, and video posts count within their own render data.
    size_t i = 0;
    for (const BaseList2D* s = doc->GetFirstShaderNode(); s;
         s = static_cast<const BaseList2D*>(s->GetNext()))
        visit(s, JsonIndexed("", "shaders", i++));
    i = 0;
    for (const RenderData* rd = doc->GetFirstRenderData(); rd; rd = rd->GetNext()) {
        const std::string place = JsonIndexed("", "render", i++);
        visit(rd, place);
        size_t j = 0;
        for (const BaseVideoPost* vp = rd->GetFirstVideoPost(); vp; vp = vp->GetNext())
            visit(vp, JsonIndexed(place, "videoPosts", j++));
    }
    i = 0;
    for (const BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext())
        nameObject(op, JsonIndexed("", "objects", i++), visit);
}

BaseList2D* FindScenePath(const BaseDocument* doc, const std::string& path) {
    const BaseList2D* found = nullptr;
    if (doc) {
        // The walk has no early exit: it visits every node and keeps the first match.
        ForEachScenePath(doc, [&](const BaseList2D* node, const std::string& p) {
            if (!found && p == path)
                found = node;
        });
    }
    // The document's nodes are its own to change; the walk only reads them.
    return const_cast<BaseList2D*>(found);
}

bool SetPendingLink(const PendingLink& link, const BaseDocument* doc, std::string& error) {
    // Resolved when called, against the whole document. So a deferred link may name any node that
    // exists by then, including ones the file read after the link.
    BaseList2D* target = FindScenePath(doc, link.target);
    if (!target)
        return fail(error, link.ref, "links to " + Quoted(link.target) + ", which does not exist");
    store(link.node, link.ref, GeData(BaseLink(target)), link.edit);
    return true;
}

bool SetParameterFromJson(BaseList2D* node, const std::string& key, const json& value,
                          const ParameterWrite& how, std::string& error) {
    // Steps run in order: resolve the key, refuse unknown numbers on edits, read the value, check
    // its range, then store it or handle its link.
    ParamRef ref;
    GeData data;
    std::string linkPath;
    const Description* description = SceneDescription(node);
    if (!ResolveParameter(description, key, ref, error))
        return false;
    // An edit names a parameter of the plug-in's attribute view, which its description lists: a
    // number it does not list is a slip, not a value to keep. (A file may hold such numbers: it
    // keeps what the node's container held.)
    if (how.edit && !ref.entry && description && FindPlugin(node->GetType())) {
        error = "unknown parameter " + Quoted(key);
        return false;
    }
    // The range check sees the value as read, so a choice given by symbol is checked as its
    // number.
    if (!parameterFromJson(value, ref, how.baseDir, data, &linkPath, error) ||
        !CheckParameterRange(ref, data, error))
        return false;
    // With no link path, the value is stored at once. A link is queued on laterLinks for a later
    // SetPendingLink, or resolved now against node's document when there is no queue.
    if (linkPath.empty()) {
        store(node, ref, data, how.edit);
        return true;
    }
    const PendingLink link{node, ref, linkPath, how.edit};
    if (how.laterLinks) {
        how.laterLinks->push_back(link);
        return true;
    }
    return SetPendingLink(link, node->GetDocument(), error);
}

bool SetParameterFromText(BaseList2D* node, const std::string& key, const std::string& text,
                          const ParameterWrite& how, std::string& error) {
    // Parsed without exceptions: "12" reads as an integer, "true" as a boolean and "[1, 2, 3]" as
    // a vector. Linear is not JSON, so it becomes the string "Linear", which readInt matches
    // against choice symbols.
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        // A bare word: text, or the symbol of a choice. JSON text is UTF-8; a bare word must be
        // too, or no scene could hold it.
        try {
            (void)json(text).dump();
        } catch (const json::type_error&) {
            error = "parameter " + Quoted(key) + " is given text that is not UTF-8";
            return false;
        }
        value = text;
    }
    return SetParameterFromJson(node, key, value, how, error);
}

} // namespace host
