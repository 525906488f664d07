/*
 * Turns a node's description into a list of view entries and opens such a view for a command.
 * BuildAttributeView walks the description once, in its own order, taking each entry's depth and
 * visibility from the group that encloses it and its label, fold state, value and greyed state
 * from its properties and the node. OpenAttributeView opens the plug-in session, loads the scene
 * with its overrides and finds the node before building, stopping at the first failure. Find
 * resolves a key through the description and then looks for the entry with that id.
 */
#include "attribute_view.h"

#include "c4d_baselist.h"
#include "quoted.h"
#include "scene/scene_params.h"

#include <map>

namespace app {

bool BuildAttributeView(BaseList2D* node, AttributeView& view, std::string& error) {
    if (!node->GetDescription(&view.description, DESCFLAGS_DESC_NONE)) {
        error = "it has no attribute view";
        return false;
    }
    std::map<Int32, const ViewEntry*> groups; // by id, for the entries inside them
    // Reserving the full count is needed: groups keeps pointers into entries, and no push_back
    // below may reallocate and leave them dangling.
    view.entries.reserve(size_t(view.description.GetCount()));
    for (Int32 i = 0; i < view.description.GetCount(); ++i) {
        const Description::Entry& e = view.description.GetEntry(i);
        ViewEntry v;
        v.entry = &e;
        const BaseContainer& p = e.properties;
        v.shown = !p.GetBool(DESC_HIDE);
        // Only a group that came earlier in the description is found. Any other entry keeps depth
        // 0 and its own hide flag; a child of a hidden group at depth 1 gets depth 2 and is not
        // shown.
        const auto parent = groups.find(p.GetInt32(DESC_PARENTGROUP));
        if (parent != groups.end()) {
            v.depth = parent->second->depth + 1;
            v.shown = v.shown && parent->second->shown;
        }
        const String shortName = p.GetString(DESC_SHORT_NAME);
        v.label = (e.dtype == DTYPE_STATICTEXT && p.GetDataPointer(DESC_SHORT_NAME)
                       ? shortName
                       : p.GetString(DESC_NAME))
                      .GetStdString();
        // Folded only when a default is present and equals 0; a group without one is shown open.
        v.folded = e.dtype == DTYPE_GROUP && p.GetDataPointer(DESC_DEFAULT) &&
                   p.GetInt32(DESC_DEFAULT) == 0;
        node->GetParameter(e.id, v.value, DESCFLAGS_GET_NONE);
        v.greyed = p.GetBool(DESC_READONLY) ||
                   !node->GetEnabling(e.id, v.value, DESCFLAGS_ENABLE_NONE, &p);
        view.entries.push_back(std::move(v));
        if (e.dtype == DTYPE_GROUP)
            groups[e.id[0].id] = &view.entries.back();
    }
    return true;
}

std::optional<CliError> OpenAttributeView(const std::string& scene, const std::string& where,
                                          const CommonOptions& common, const std::string& command,
                                          OpenedView& out) {
    CliError error;
    out.session = PluginSession::Open(*ParseEdition(common.edition), error);
    if (!out.session)
        return error;
    out.doc = LoadScene(scene, error);
    if (!out.doc || !ApplyOverrides(out.doc.get(), common.sets, error))
        return error;
    std::string why;
    out.node = FindParameterNode(out.doc.get(), where, why);
    if (!out.node || !BuildAttributeView(out.node, out.view, why))
        return CliError{command + ": " + why};
    return std::nullopt;
}

const ViewEntry* AttributeView::Find(const std::string& key, std::string& error) const {
    host::ParamRef ref;
    if (!host::ResolveParameter(&description, key, ref, error))
        return nullptr;
    // Only the first id level is compared, so the first entry in description order with that id
    // wins.
    for (const ViewEntry& v : entries)
        if (v.entry->id[0].id == ref.id)
            return &v;
    error = "unknown parameter " + host::Quoted(key);
    return nullptr;
}

} // namespace app
