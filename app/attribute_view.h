// A node's attribute view as a person sees it: its description, built by the node's own hooks,
// with each entry's place in the groups, whether it is shown, greyed or folded, and its value.
#pragma once

#include "c4d_description.h"
#include "c4d_gedata.h"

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

} // namespace app
