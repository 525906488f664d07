// The XY pad: a custom GUI that edits a Vector parameter as a point on a map. x and y are the
// point's position from the left and top edge in 0..1; z > 0 shows a square dome picture whose
// point stays inside the circle, otherwise a 2 : 1 panorama picture. A double-click writes
// (-1, -1, z), which the camera tag takes as a request to reset the point.
#pragma once

#include "c4d_customgui.h"
#include "c4d_gui.h"

class BaseBitmap;

// The pad's two map pictures ("map_dome.png", "map_pano.png"), loaded once by the registration
// and kept for the process; null when a file is missing.
extern BaseBitmap* g_dome;
extern BaseBitmap* g_pano;

// Loads the two map pictures from the plug-in's resource folder unless they are loaded.
void LoadXYPadMaps();

class XYPadUserArea : public GeUserArea {
public:
    // The pad's width: 100 pixels for the dome, 200 for the panorama; it is 100 high.
    Int32 PadWidth() const { return value.z > 0 ? 100 : 200; }

    Bool GetMinSize(Int32& w, Int32& h) override;
    void DrawMsg(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const BaseContainer& msg) override;
    Bool InputEvent(const BaseContainer& msg) override;

    Vector value; // the widget's copy of the parameter

private:
    // Tells the dialog that the pad's gadget was used.
    void SendAction();
};

class XYPadGui : public iCustomGui {
public:
    XYPadGui(const BaseContainer& settings, CUSTOMGUIPLUGIN* plugin);

    Bool CreateLayout() override;
    Bool InitValues() override;
    Bool Command(Int32 id, const BaseContainer& msg) override;
    Int32 CustomGuiWidth() override;
    Int32 CustomGuiHeight() override;
    void CustomGuiRedraw() override;
    Bool SetData(const TriState<GeData>& tristate) override;
    TriState<GeData> GetData() override;

    // Hands the pad's value to the attribute view, which writes it into the parameter.
    void SendValueChanged(BaseContainer msg);

private:
    XYPadUserArea area;
};

class XYPadData : public CustomGuiData {
public:
    Int32 GetId() override;
    CDialog* Alloc(const BaseContainer& settings) override;
    void Free(CDialog* dlg, void* userdata) override;
    const Char* GetResourceSym() override;
    Int32 GetResourceDataType(Int32*& table) override;
};

// Installs the pad's function library, loads its maps and registers the widget.
Bool RegisterOvrinXYPad();
