// Custom GUIs: widgets a plug-in adds to the attribute view to edit parameters of given data
// types. A description resource names its widget by the widget's resource symbol; the host
// then makes one GUI dialog (an iCustomGui) per shown parameter through the widget's
// CustomGuiData, and talks to it through the function library the plug-in installed under the
// widget's id.
#pragma once

#include "c4d_gui.h"

// ---- Function libraries -------------------------------------------------------------------
// The head of every library record: the host fills version and size when it installs one.
struct C4DLibrary {
    Int32 version;
    Int32 size;
};

class iCustomGui;

// The standard entries of a custom GUI's library, through which the host reaches the GUI.
struct BaseCustomGuiLib : C4DLibrary {
    Bool (*SetData)(iCustomGui* gui, const TriState<GeData>& value);
    TriState<GeData> (*GetData)(iCustomGui* gui);
    Int32 (*Width)(iCustomGui* gui);
    Int32 (*Height)(iCustomGui* gui);
    void (*Redraw)(iCustomGui* gui);
    void* reserved[59]; // room for entries of later host versions
};
static_assert(sizeof(BaseCustomGuiLib) == 520,
              "the library record's size is part of the interface");

// Fills lib's standard entries (lib's other bytes stay as they are).
void FillBaseCustomGui(BaseCustomGuiLib& lib);
// Installs the library record lib (kept by the caller for the process's life) under id with its
// version and size in bytes. False for a null lib, a size smaller than the record's head, a
// version below 1, or an id that already has a library.
Bool InstallLibrary(Int32 id, C4DLibrary* lib, Int32 version, Int32 size);

// ---- Custom GUI plug-ins ------------------------------------------------------------------
// The host's record of a registered custom GUI.
struct CUSTOMGUIPLUGIN;

// One shown parameter's widget: a sub-dialog of the attribute view.
class iCustomGui : public SubDialog {
public:
    // settings: the parameter's description properties; plugin: the widget's record.
    iCustomGui(const BaseContainer& settings, CUSTOMGUIPLUGIN* plugin);

    // The room the widget wants in the attribute view.
    virtual Int32 CustomGuiWidth() { return 0; }
    virtual Int32 CustomGuiHeight() { return 0; }
    virtual void CustomGuiRedraw() {}
    // The parameter's value changed (also when it is first shown).
    virtual Bool SetData(const TriState<GeData>& tristate) {
        (void)tristate;
        return false;
    }
    virtual TriState<GeData> GetData() { return {}; }

    const BaseContainer& GetSettings() const { return settings_; }
    CUSTOMGUIPLUGIN* GetPlugin() const { return plugin_; }

private:
    BaseContainer settings_;
    CUSTOMGUIPLUGIN* plugin_;
};

// The plug-in's side of a custom GUI kind.
class CustomGuiData {
public:
    virtual ~CustomGuiData() = default;
    // The widget's plug-in id (also its library's id).
    virtual Int32 GetId() = 0;
    // A new GUI for one parameter; the answer is the new dialog's handle (iCustomGui::Get()).
    virtual CDialog* Alloc(const BaseContainer& settings) = 0;
    // Frees the GUI that Alloc made; userdata is that iCustomGui.
    virtual void Free(CDialog* dlg, void* userdata) = 0;
    // The name description resources use for the widget ("XYPAD").
    virtual const Char* GetResourceSym() = 0;
    // The data types the widget edits: their count, and table pointing at them.
    virtual Int32 GetResourceDataType(Int32*& table) = 0;

    // The record the host made at registration; null before.
    CUSTOMGUIPLUGIN* GetPlugin() const { return plugin_; }

private:
    friend struct host::GuiAccess;
    CUSTOMGUIPLUGIN* plugin_ = nullptr;
};

// Registers the widget dat under dat->GetId() with its name and flags. The host owns dat from
// this call on, also when the registration fails; a null dat fails, and so does an id taken by
// another plug-in.
Bool RegisterCustomGuiPlugin(const String& str, Int32 info, CustomGuiData* dat);
