/*
 * Loads the two map pictures into process-lifetime owners and publishes raw pointers to them. The
 * user area draws the chosen picture with a crosshair and turns a left-button press or drag into x
 * and y in 0..1. It reports each change to its dialog as an action on padGadget, and
 * XYPadGui::Command forwards that to the parent with the vector. XYPadData creates and deletes the
 * gui for the host. Registration installs the library, then loads the maps; before LoadXYPadMaps
 * runs, the pad draws only its background and crosshair.
 */
#include "XYPad.h"

#include "c4d_autobitmap.h"
#include "c4d_basebitmap.h"
#include "c4d_general.h"
#include "ovrin/ovrin_plugin_ids.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

constexpr Int32 padHeight = 100;
constexpr Int32 padGadget = 1000;  // the user-area gadget of the pad's dialog
constexpr Int32 customGuiInfo = 2; // the host's flag for the widget, passed unchanged
constexpr Int32 libraryVersion = 1000;

// Owners of the process-wide map pictures.
std::unique_ptr<BaseBitmap>& domeMap() {
    // The function-local static keeps the picture alive until static destruction, so g_dome and
    // g_pano stay valid after loading.
    static std::unique_ptr<BaseBitmap> bmp;
    return bmp;
}
std::unique_ptr<BaseBitmap>& panoMap() {
    static std::unique_ptr<BaseBitmap> bmp;
    return bmp;
}

// A copy of the resource picture file, or null when it cannot be read.
std::unique_ptr<BaseBitmap> loadMap(const char* file) {
    // AutoBitmap releases its bitmap when it leaves scope, so only the clone survives this
    // function.
    const AutoBitmap bmp(file, 1.0);
    const BaseBitmap* loaded = bmp;
    if (!loaded || loaded->IsEmpty())
        return nullptr;
    return std::unique_ptr<BaseBitmap>(loaded->GetClone());
}

} // namespace

BaseBitmap* g_dome = nullptr;
BaseBitmap* g_pano = nullptr;

void LoadXYPadMaps() {
    // Loads only while the owner is empty: a loaded picture is kept, and a missing file stays null
    // and is tried again on the next call.
    if (!domeMap())
        domeMap() = loadMap("map_dome.png");
    if (!panoMap())
        panoMap() = loadMap("map_pano.png");
    // Refreshed on every call, so the globals are null exactly when their owner is empty.
    g_dome = domeMap().get();
    g_pano = panoMap().get();
}

// ---- XYPadUserArea ------------------------------------------------------------------------

Bool XYPadUserArea::GetMinSize(Int32& w, Int32& h) {
    w = PadWidth();
    h = padHeight;
    return true;
}

void XYPadUserArea::DrawMsg(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const BaseContainer& msg) {
    (void)msg;
    SetClippingRegion(x1, y1, x2, y2);
    DrawSetPen(COLOR_BG);
    DrawRectangle(x1, y1, x2, y2);

    const Int32 w = PadWidth();
    // Uses the same z > 0 test as PadWidth, so the picture matches the pad's size.
    BaseBitmap* map = value.z > 0 ? g_dome : g_pano;
    if (map)
        DrawBitmap(map, 0, 0, w, padHeight, 0, 0, map->GetBw(), map->GetBh(), BMP_NORMALSCALED);

    // The crosshair maps 1.0 to the last pixel (99 or 199), so the whole range stays visible.
    DrawSetPen(COLOR_TEXTFOCUS);
    // Dome example: w = 100 and x = 0.5 give 49.5, which truncates to 49, plus x1.
    const Int32 cx = Int32(value.x * Float(w - 1) + x1);
    const Int32 cy = Int32(value.y * Float(padHeight - 1) + y1);
    DrawLine(cx, cy - 4, cx, cy + 4);
    DrawLine(cx - 4, cy, cx + 4, cy);
}

// The dialog routes BFM_ACTION with padGadget to XYPadGui::Command.
void XYPadUserArea::SendAction() {
    GeDialog* dialog = GetDialog();
    if (!dialog)
        return;
    BaseContainer action(BFM_ACTION);
    action.SetInt32(BFM_ACTION_ID, padGadget);
    BaseContainer result;
    dialog->Message(action, result);
}

Bool XYPadUserArea::InputEvent(const BaseContainer& msg) {
    if (msg.GetInt32(BFM_INPUT_DEVICE) != BFM_INPUT_MOUSE ||
        msg.GetInt32(BFM_INPUT_CHANNEL) != BFM_INPUT_MOUSELEFT)
        return false;

    const Float32 w = Float32(PadWidth());
    const Bool dome = value.z > 0;
    BaseContainer state;
    Bool first = true;
    // Polls the button until release, writing, redrawing and reporting on every pass, so the
    // parameter follows the drag live.
    while (GetInputState(BFM_INPUT_MOUSE, BFM_INPUT_MOUSELEFT, state)) {
        if (state.GetInt32(BFM_INPUT_VALUE) == 0)
            break; // released
        // The double-click flag is read from the original message, so the first pass writes the
        // reset and leaves without reading the position.
        if (msg.GetBool(BFM_INPUT_DOUBLECLICK)) {
            value.x = value.y = -1; // a reset request
            break;
        }
        Int32 px = state.GetInt32(BFM_INPUT_X), py = state.GetInt32(BFM_INPUT_Y);
        Global2Local(&px, &py);
        // Input maps pixel W (or 100) to 1.0.
        Float32 u = std::clamp(Float32(px) / w, 0.0f, 1.0f);
        // Panorama example: w = 200 and px = 100 give u = 0.5, and py = 150 clamps v to 1.
        Float32 v = std::clamp(Float32(py) / Float32(padHeight), 0.0f, 1.0f);
        if (dome) {
            // Centres the point in -1..1; for example u = v = 1 gives ex = ey = 1 and r ≈ 1.414.
            Float32 ex = 2 * u - 1, ey = 2 * v - 1;
            const Float32 r = std::sqrt(ex * ex + ey * ey);
            if (r > 1) {
                // Breaking here writes no value, but the SendAction after the loop still runs.
                if (first)
                    break; // a press outside the dome circle is no pick
                // A drag out of the circle keeps the point on its edge.
                ex /= r;
                // With r ≈ 1.414, ex = ey ≈ 0.707, which gives u = v ≈ 0.854.
                ey /= r;
                u = (ex + 1) / 2;
                v = (ey + 1) / 2;
            }
        }
        value.x = u;
        value.y = v;
        Redraw();
        SendAction();
        first = false;
    }
    // Sent after every exit from the loop, including a release with no movement.
    SendAction();
    return true;
}

// ---- XYPadGui -----------------------------------------------------------------------------

XYPadGui::XYPadGui(const BaseContainer& settings, CUSTOMGUIPLUGIN* plugin)
    : iCustomGui(settings, plugin) {}

Bool XYPadGui::CreateLayout() {
    AddUserArea(padGadget, BFH_SCALEFIT | BFV_SCALEFIT, 100, padHeight);
    // Binds the area to the gadget so that it receives the dialog's draw and input messages.
    AttachUserArea(area, padGadget, USERAREA_COREMESSAGE);
    return true;
}

Bool XYPadGui::InitValues() {
    return true;
}

Bool XYPadGui::Command(Int32 id, const BaseContainer& msg) {
    // Other gadget ids are accepted but ignored.
    if (id == padGadget)
        SendValueChanged(msg);
    return true;
}

Int32 XYPadGui::CustomGuiWidth() {
    return area.PadWidth();
}

Int32 XYPadGui::CustomGuiHeight() {
    return padHeight;
}

void XYPadGui::CustomGuiRedraw() {
    area.Redraw();
}

Bool XYPadGui::SetData(const TriState<GeData>& tristate) {
    // The whole vector is replaced, z included, so the width and the picture can change.
    area.value = tristate.GetValue().GetVector();
    area.Redraw();
    return true;
}

TriState<GeData> XYPadGui::GetData() {
    return TriState<GeData>(GeData(area.value));
}

void XYPadGui::SendValueChanged(BaseContainer msg) {
    // Swaps in the gui's own id and the current value, so the parent sees a change of this
    // parameter.
    msg.SetInt32(BFM_ACTION_ID, GetId());
    msg.RemoveData(BFM_ACTION_VALUE);
    msg.SetData(BFM_ACTION_VALUE, GetData().GetValue());
    SendParentMessage(msg);
}

// ---- XYPadData ----------------------------------------------------------------------------

Int32 XYPadData::GetId() {
    return ID_OVRINXYPAD;
}

CDialog* XYPadData::Alloc(const BaseContainer& settings) {
    // Returns null when allocation fails; the host receives the gui's CDialog handle.
    auto* gui = new (std::nothrow) XYPadGui(settings, GetPlugin());
    return gui ? gui->Get() : nullptr;
}

void XYPadData::Free(CDialog* dlg, void* userdata) {
    (void)dlg;
    // userdata holds the iCustomGui pointer, which is cast back to XYPadGui before it is deleted.
    delete static_cast<XYPadGui*>(static_cast<iCustomGui*>(userdata));
}

const Char* XYPadData::GetResourceSym() {
    return "XYPAD";
}

Int32 XYPadData::GetResourceDataType(Int32*& table) {
    static Int32 types[] = {DA_VECTOR};
    table = types;
    // The count must match the length of types.
    return 1;
}

// ---- Registration -------------------------------------------------------------------------

Bool RegisterOvrinXYPad() {
    // The library record lives as long as the process; static storage starts it zeroed.
    static BaseCustomGuiLib library;
    FillBaseCustomGui(library);
    if (!InstallLibrary(ID_OVRINXYPAD, &library, libraryVersion, Int32(sizeof(library))))
        return false;
    // Runs only after a successful install.
    LoadXYPadMaps();
    return RegisterCustomGuiPlugin("XY Pad", customGuiInfo, new (std::nothrow) XYPadData);
}
