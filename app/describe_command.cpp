// ovrin360 describe: the attribute view of the render camera's Ovrin tag or of the render effect,
// as text or as one JSON object.
#include "attribute_view.h"
#include "c4d_basedocument.h"
#include "c4d_baselink.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "c4d_customdata.h"
#include "c4d_renderdata.h"
#include "commands.h"
#include "json_file.h"
#include "plugin_session.h"
#include "resources.h"
#include "scene_setup.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace app {

namespace {

using json = nlohmann::ordered_json;

std::string number(Float v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// A value as the attribute view shows it: choices by name, angles in degrees and radians.
std::string shownValue(const ViewEntry& v, const BaseDocument* doc) {
    const Description::Entry& e = *v.entry;
    const GeData& d = v.value;
    switch (e.dtype) {
    case DTYPE_BOOL:
        // The boolean is read as an Int32, so any nonzero value is true.
        return d.GetInt32() ? "true" : "false";
    case DTYPE_LONG:
        // A matching cycle value shows as label (SYMBOL), or as label (value) when the cycle has
        // no symbol. A value that no cycle lists falls back to the bare number.
        for (const Description::Cycle& c : e.cycle) {
            if (c.value == d.GetInt32())
                return c.label.GetStdString() + " (" +
                       (c.symbol.IsEmpty() ? std::to_string(c.value) : c.symbol.GetStdString()) +
                       ")";
        }
        return std::to_string(d.GetInt32());
    case DTYPE_REAL:
        switch (e.properties.GetInt32(DESC_UNIT)) {
        case DESC_UNIT_DEGREE:
            // The value is stored in radians: π/2 shows as 90° (1.5708 rad).
            return number(d.GetFloat() * 180.0 / PI) + "° (" + number(d.GetFloat()) + " rad)";
        case DESC_UNIT_PERCENT:
            // Percentages are stored as fractions: 0.25 shows as 25%.
            return number(d.GetFloat() * 100.0) + "%";
        default:
            return number(d.GetFloat());
        }
    case DTYPE_VECTOR: {
        const Vector p = d.GetVector();
        // Appended piece by piece: GCC 12 misreads a chain of + on strings here (-Wrestrict).
        std::string text = "(";
        text += number(p.x);
        text += ", ";
        text += number(p.y);
        text += ", ";
        text += number(p.z);
        return text + ")";
    }
    case DTYPE_STRING:
        // Dumping through JSON quotes the text and escapes control characters, so each entry stays
        // on one line.
        return json(d.GetString().GetStdString()).dump();
    case DTYPE_FILENAME:
        return json(d.GetFilename().GetString().GetStdString()).dump();
    case DTYPE_TIME:
        return number(d.GetTime().Get()) + " s";
    case DTYPE_BASELISTLINK: {
        // The link is resolved within doc; an empty or unresolved link shows (none).
        const BaseList2D* target = d.GetLink(doc);
        return target ? "-> \"" + target->GetName().GetStdString() + "\"" : "(none)";
    }
    case DTYPE_BUTTON:
        return "[button]";
    case CUSTOMDATATYPE_BITMAPBUTTON:
        return "[image]";
    case CUSTOMDATATYPE_PRIORITY: {
        const auto* pd =
            static_cast<const PriorityData*>(d.GetCustomDataType(CUSTOMDATATYPE_PRIORITY));
        // Missing priority data gives an empty string, as do the types not listed here.
        return pd ? "priority " +
                        std::to_string(pd->GetPriorityValue(PRIORITYVALUE_PRIORITY).GetInt32())
                  : "";
    }
    default:
        return "";
    }
}

// The value for scripts: numbers, booleans and text as JSON; choices and links as text.
json jsonValue(const ViewEntry& v, const BaseDocument* doc) {
    const GeData& d = v.value;
    switch (v.entry->dtype) {
    case DTYPE_BOOL:
        return d.GetInt32() != 0;
    case DTYPE_LONG:
        return d.GetInt32();
    case DTYPE_REAL:
        // JSON has no NaN or infinity, so such floats are written as null.
        return std::isfinite(d.GetFloat()) ? json(d.GetFloat()) : json(nullptr);
    case DTYPE_VECTOR:
        return host::VectorToJson(d.GetVector());
    case DTYPE_STRING:
        return d.GetString().GetStdString();
    case DTYPE_FILENAME:
        return d.GetFilename().GetString().GetStdString();
    case DTYPE_TIME:
        return d.GetTime().Get();
    case DTYPE_BASELISTLINK:
    case CUSTOMDATATYPE_PRIORITY:
        // Links and priorities have no plain JSON form, so their displayed text is reused.
        return shownValue(v, doc);
    default:
        return nullptr;
    }
}

std::string title(BaseList2D* node, BaseDocument* doc) {
    // Any node that is not a tag is titled as the render effect of the document's active render
    // settings.
    if (node->IsInstanceOf(Tbase)) {
        const BaseObject* op = static_cast<BaseTag*>(node)->GetObject();
        return "Ovrin tag of the camera \"" + (op ? op->GetName().GetStdString() : "") + "\"";
    }
    const RenderData* rd = doc->GetActiveRenderData();
    return "Ovrin360Cam render effect of the render settings \"" +
           (rd ? rd->GetName().GetStdString() : "") + "\"";
}

// text filled with blanks to width bytes (a longer text stays whole).
std::string padded(std::string text, int width) {
    // padded("abc", 5) gives "abc  ". A text already at or over width comes back unchanged, never
    // cut.
    if (int(text.size()) < width)
        text.append(size_t(width) - text.size(), ' ');
    return text;
}

void printText(const AttributeView& view, const std::string& heading, const BaseDocument* doc) {
    std::printf("%s\n", heading.c_str());
    for (const ViewEntry& v : view.entries) {
        const Description::Entry& e = *v.entry;
        // Hidden entries and separators are left out of both the text and the JSON output.
        if (!v.shown || e.dtype == DTYPE_SEPARATOR)
            continue;
        // Each nesting level indents by two blanks.
        const std::string indent(size_t(v.depth) * 2, ' ');
        if (e.dtype == DTYPE_GROUP) {
            std::printf("%s%s %s%s\n", indent.c_str(), v.folded ? "[+]" : "[-]", v.label.c_str(),
                        v.folded ? " (folded)" : "");
            continue;
        }
        // A static text shows its label alone; quoted, so its blanks can be seen.
        const std::string label = e.dtype == DTYPE_STATICTEXT ? json(v.label).dump() : v.label;
        // The label column narrows by two per level, so the symbol column always starts at the
        // same place. At depth 0 that is 0 + 2 + 30 = 32 characters in; at depth 2 it is 4 + 2 +
        // 26 = 32. This holds as long as the label fits.
        std::string text = indent + "  " + padded(label, 30 - v.depth * 2) + " " +
                           padded(e.symbol.GetStdString(), 36) + " " + shownValue(v, doc) +
                           (v.greyed ? "  (greyed)" : "");
        // Removes the trailing blanks that padding leaves when the value is empty. For an
        // all-blank text, npos + 1 wraps to 0 and the whole line is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        std::printf("%s\n", text.c_str());
    }
}

json toJson(const AttributeView& view, const std::string& where, const std::string& heading,
            const BaseDocument* doc) {
    json entries = json::array();
    for (const ViewEntry& v : view.entries) {
        const Description::Entry& e = *v.entry;
        if (!v.shown || e.dtype == DTYPE_SEPARATOR)
            continue;
        // Only the first level of the description id is reported.
        json j = {{"id", e.id[0].id},
                  {"symbol", e.symbol.GetStdString()},
                  {"type", host::DescriptionTypeName(e.dtype)},
                  {"label", v.label},
                  {"depth", v.depth}};
        // Groups carry only their folded state and static texts only their label. Every other
        // entry carries its value twice, as JSON and as the shown text, plus whether it is greyed.
        if (e.dtype == DTYPE_GROUP) {
            j["folded"] = v.folded;
        } else if (e.dtype != DTYPE_STATICTEXT) {
            j["value"] = jsonValue(v, doc);
            j["shown"] = shownValue(v, doc);
            j["greyed"] = v.greyed;
        }
        entries.push_back(std::move(j));
    }
    return json{{"node", where}, {"title", heading}, {"entries", std::move(entries)}};
}

} // namespace

std::optional<CliError> DescribeCommand(const std::string& scene, const std::string& where,
                                        bool asJson, const CommonOptions& common) {
    // The view name is checked before any plug-in session or scene is opened.
    if (where != "tag" && where != "vp")
        return CliError{"describe: unknown view " + host::Quoted(where) + " (tag or vp)"};
    OpenedView opened;
    // doc borrows from opened.doc, so it stays valid only while opened lives, which covers the
    // printing below.
    if (auto bad = OpenAttributeView(scene, where, common, "describe " + where, opened))
        return bad;
    const BaseDocument* doc = opened.doc.get();
    const std::string heading = title(opened.node, opened.doc.get());
    if (asJson)
        std::printf("%s\n", toJson(opened.view, where, heading, doc).dump(2).c_str());
    else
        printText(opened.view, heading, doc);
    return std::nullopt;
}

} // namespace app
