// A node's attribute view as a person sees it: its description, built by the node's own hooks,
// with each entry's place in the groups, whether it is shown, greyed or folded, and its value.
#pragma once

#include "c4d_description.h"
#include "c4d_gedata.h"
#include "commands.h"
#include "plugin_session.h"
#include "scene_setup.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BaseList2D;

namespace app {

struct ViewEntry {
    const Description::Entry* entry = nullptr;
    int depth = 0;       // groups it lies in
    bool shown = true;   // neither it nor a group around it is hidden
    bool greyed = false; // shown but not editable
    bool folded = false; // a group shown closed
    std::string label;   // its name; a static text's short name when it has one
    GeData value;        // as the node answers it (proxies and computed values included)
};

struct AttributeView {
    Description description;
    std::vector<ViewEntry> entries; // in the description's order
    // The entry key names (symbol or number), or null with error naming the key.
    const ViewEntry* Find(const std::string& key, std::string& error) const;
};

// False with error when the node has no description.
bool BuildAttributeView(BaseList2D* node, AttributeView& view, std::string& error);

// The plug-in loaded, the scene (empty: the demo) read with its overrides, and the view of where
// (tag or vp) in it.
struct OpenedView {
    std::unique_ptr<PluginSession> session;
    DocumentPtr doc;
    BaseList2D* node = nullptr;
    AttributeView view;
};
// The failure, if any; command names the command in its errors ("describe tag").
std::optional<CliError> OpenAttributeView(const std::string& scene, const std::string& where,
                                          const CommonOptions& common, const std::string& command,
                                          OpenedView& out);

} // namespace app
