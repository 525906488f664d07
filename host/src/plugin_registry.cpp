/*
 * Keeps every registration in one list, in the order of registration. Each Register* entry point
 * builds an entry with makeEntry, adds the fields of its kind and passes it to AddPlugin, which
 * refuses an id that is not positive, already taken or refused by a test hook. Lookups walk the
 * list linearly and hand out pointers into it.
 */
#include "plugin_registry.h"

#include "custom_guis.h"

#include "c4d_tagdata.h"
#include "c4d_videopostdata.h"

namespace host {
namespace {

std::vector<PluginEntry>& entries() {
    // A function-local static exists from its first use, so a registration made while another
    // file's statics are being initialized still finds the list built. Pointers into it hold only
    // until the next AddPlugin or ClearPlugins, which may move or destroy the entries.
    static std::vector<PluginEntry> list;
    return list;
}

// The registration's own copy of icon, and the file it came from.
void copyIcon(PluginEntry& e, const BaseBitmap* icon) {
    // Without an icon, both icon and iconFile stay empty.
    if (!icon)
        return;
    e.icon.reset(icon->GetClone());
    e.iconFile = IconFileOf(icon);
}

// An entry with what every registration gives.
PluginEntry makeEntry(Int32 id, PluginKind kind, const String& name, Int32 info,
                      const BaseBitmap* icon) {
    PluginEntry e;
    e.id = id;
    e.kind = kind;
    e.name = name;
    e.info = info;
    copyIcon(e, icon);
    return e;
}

} // namespace

Bool AddPlugin(PluginEntry entry) {
    // RegistrationRefused comes last because it uses up the test failure, so only a registration
    // that would otherwise have gone through spends the failure set for its id.
    if (entry.id <= 0 || FindPlugin(entry.id) || RegistrationRefused(entry.id))
        return false;
    entries().push_back(std::move(entry));
    return true;
}

const PluginEntry* FindPlugin(Int32 id) {
    for (const PluginEntry& e : entries()) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

const PluginEntry* FindPlugin(Int32 id, PluginKind kind) {
    const PluginEntry* e = FindPlugin(id);
    // An id registered as another kind gives null, the same as an unknown id.
    return e && e->kind == kind ? e : nullptr;
}

std::vector<const PluginEntry*> ListPlugins() {
    std::vector<const PluginEntry*> out;
    for (const PluginEntry& e : entries())
        out.push_back(&e);
    return out;
}

void ClearPlugins() {
    entries().clear();
    ClearLibraries();
}

} // namespace host

Bool RegisterTagPlugin(Int32 id, const String& str, Int32 info, DataAllocator* g,
                       const String& description, BaseBitmap* icon, Int32 disklevel) {
    // A missing allocator refuses the registration before any icon is copied.
    if (!g)
        return false;
    host::PluginEntry e = host::makeEntry(id, host::PluginKind::Tag, str, info, icon);
    e.alloc = g;
    e.description = description;
    e.disklevel = disklevel;
    return host::AddPlugin(std::move(e));
}

Bool RegisterVideoPostPlugin(Int32 id, const String& str, Int32 info, DataAllocator* g,
                             const String& description, Int32 disklevel, Int32 priority) {
    if (!g)
        return false;
    host::PluginEntry e = host::makeEntry(id, host::PluginKind::VideoPost, str, info, nullptr);
    e.alloc = g;
    e.description = description;
    e.disklevel = disklevel;
    e.priority = priority;
    return host::AddPlugin(std::move(e));
}

Bool RegisterVideoPostPlugin(Int32 id, const String& str, Int32 info, DataAllocator* g,
                             const String& description, Int32 disklevel, Int32 priority,
                             void* reserved) {
    (void)reserved;
    return RegisterVideoPostPlugin(id, str, info, g, description, disklevel, priority);
}

Bool RegisterCommandPlugin(Int32 id, const String& str, Int32 info, BaseBitmap* icon,
                           const String& help, CommandData* dat) {
    std::unique_ptr<CommandData> owned(dat); // the host's from here on, also on failure
    if (!owned)
        return false;
    host::PluginEntry e = host::makeEntry(id, host::PluginKind::Command, str, info, icon);
    e.help = help;
    e.command = std::move(owned);
    // When AddPlugin refuses, the entry it took by value is destroyed, and the command object is
    // destroyed with it.
    return host::AddPlugin(std::move(e));
}
