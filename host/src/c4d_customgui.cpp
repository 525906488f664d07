/*
 * Keeps two host-wide tables, one of installed libraries and one of registered custom GUIs, each
 * keyed by id. RegisterCustomGuiPlugin takes ownership of the plug-in's data object, adds a
 * registry entry and stores a record. Lookups return a GUI only while the plug-in registry still
 * knows its id. FillBaseCustomGui points a library's function slots at wrappers that forward to a
 * GUI's virtual methods and accept null.
 */
#include "c4d_customgui.h"

#include "custom_guis.h"
#include "gui_access.h"
#include "plugin_registry.h"

#include <map>
#include <memory>

// The host's record of one registered custom GUI; it owns the plug-in's data object.
struct CUSTOMGUIPLUGIN {
    Int32 id = 0;
    String name;
    Int32 info = 0;
    std::unique_ptr<CustomGuiData> data;
};

namespace host {
namespace {

std::map<Int32, C4DLibrary*>& libraries() {
    // Function-local static, built on first use.
    static std::map<Int32, C4DLibrary*> table;
    return table;
}

std::map<Int32, std::unique_ptr<CUSTOMGUIPLUGIN>>& customGuis() {
    static std::map<Int32, std::unique_ptr<CUSTOMGUIPLUGIN>> table;
    return table;
}

// The library entries reach the GUI's own virtual operations.
Bool libSetData(iCustomGui* gui, const TriState<GeData>& value) {
    return gui && gui->SetData(value);
}
TriState<GeData> libGetData(iCustomGui* gui) {
    return gui ? gui->GetData() : TriState<GeData>();
}
Int32 libWidth(iCustomGui* gui) {
    return gui ? gui->CustomGuiWidth() : 0;
}
Int32 libHeight(iCustomGui* gui) {
    return gui ? gui->CustomGuiHeight() : 0;
}
void libRedraw(iCustomGui* gui) {
    if (gui)
        gui->CustomGuiRedraw();
}

} // namespace

C4DLibrary* FindLibrary(Int32 id, Int32 minVersion) {
    const auto it = libraries().find(id);
    // For example, an entry installed at version 2 is found for minVersion 1 or 2, but not for 3.
    return it != libraries().end() && it->second->version >= minVersion ? it->second : nullptr;
}

CustomGuiData* FindCustomGui(Int32 id) {
    // Both the plug-in registry and this table must know the id.
    if (!FindPlugin(id, PluginKind::CustomGui))
        return nullptr;
    const auto it = customGuis().find(id);
    return it != customGuis().end() ? it->second->data.get() : nullptr;
}

CustomGuiData* FindCustomGuiBySymbol(const String& sym) {
    for (const auto& [id, plugin] : customGuis()) {
        const Char* own = plugin->data->GetResourceSym();
        // A GUI whose symbol is null never matches.
        if (own && String(own) == sym && FindCustomGui(id))
            return plugin->data.get();
    }
    return nullptr;
}

Bool CustomGuiAccepts(CustomGuiData& gui, Int32 dtype) {
    Int32* table = nullptr;
    const Int32 count = gui.GetResourceDataType(table);
    // GetResourceDataType fills table with count ids; a null table counts as no types.
    for (Int32 i = 0; table && i < count; ++i) {
        if (table[i] == dtype)
            return true;
    }
    return false;
}

void ClearLibraries() {
    libraries().clear();
}

} // namespace host

void FillBaseCustomGui(BaseCustomGuiLib& lib) {
    lib.SetData = host::libSetData;
    lib.GetData = host::libGetData;
    lib.Width = host::libWidth;
    lib.Height = host::libHeight;
    lib.Redraw = host::libRedraw;
}

Bool InstallLibrary(Int32 id, C4DLibrary* lib, Int32 version, Int32 size) {
    // Rejects a null lib, a version below 1, a size smaller than the base struct, or an id already
    // installed, so the first installation of an id stands.
    if (!lib || version < 1 || size < Int32(sizeof(C4DLibrary)) || host::libraries().count(id))
        return false;
    lib->version = version;
    lib->size = size;
    // The table stores the pointer without owning it; ClearLibraries only forgets the pointers.
    host::libraries()[id] = lib;
    return true;
}

iCustomGui::iCustomGui(const BaseContainer& settings, CUSTOMGUIPLUGIN* plugin)
    : settings_(settings), plugin_(plugin) {
    // The host hands this object back to the widget's Free as the dialog's user data.
    Get()->userdata = this;
}

Bool RegisterCustomGuiPlugin(const String& str, Int32 info, CustomGuiData* dat) {
    std::unique_ptr<CustomGuiData> owned(dat); // the host's from here on, also on failure
    if (!owned)
        return false;
    auto record = std::make_unique<CUSTOMGUIPLUGIN>();
    record->id = owned->GetId();
    record->name = str;
    record->info = info;
    host::PluginEntry e;
    e.id = record->id;
    e.kind = host::PluginKind::CustomGui;
    e.name = str;
    e.info = info;
    // When AddPlugin fails, owned and record are freed on return and no table changes.
    if (!host::AddPlugin(std::move(e)))
        return false;
    // The data object learns its record's address before being moved into it. The address stays
    // valid because the map takes over the same record through its unique_ptr.
    host::GuiAccess::SetPlugin(*owned, record.get());
    record->data = std::move(owned);
    host::customGuis()[record->id] = std::move(record);
    return true;
}
