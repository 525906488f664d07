// The host's dialog toolkit as plug-ins see it: dialogs (GeDialog) with gadgets, user areas
// (GeUserArea) that draw on their own canvas and read the mouse, and the message codes that
// travel between them.
#pragma once

#include "c4d_basecontainer.h"
#include "c4d_gedata.h"

#include <memory>

class BaseBitmap;
class CDialog;
class GeUserArea;

namespace host {
struct GuiAccess; // host-internal: layout, canvas and input of dialogs and user areas
} // namespace host

// A message or field id written as four characters, as the host spells them ("bACT").
constexpr Int32 FourCC(const char (&code)[5]) {
    return Int32((UInt32(UChar(code[0])) << 24) | (UInt32(UChar(code[1])) << 16) |
                 (UInt32(UChar(code[2])) << 8) | UInt32(UChar(code[3])));
}

// ---- Messages and their fields ------------------------------------------------------------
enum : Int32 {
    BFM_ACTION = FourCC("bACT"),       // a gadget was used: its id and value
    BFM_ACTION_ID = FourCC("meid"),    // Int32: the gadget's id
    BFM_ACTION_VALUE = FourCC("meva"), // GeData: the gadget's new value
    BFM_INPUT = FourCC("inpt"),        // an input event reached a gadget

    BFM_INPUT_DEVICE = FourCC("ipdv"),      // Int32: BFM_INPUT_MOUSE, ...
    BFM_INPUT_MOUSE = FourCC("mous"),       // the mouse
    BFM_INPUT_CHANNEL = FourCC("ipca"),     // Int32: which button
    BFM_INPUT_MOUSELEFT = 1,                // the left button
    BFM_INPUT_VALUE = FourCC("ipva"),       // Int32: 1 while the button is down
    BFM_INPUT_DOUBLECLICK = FourCC("ipdb"), // Bool: the press is the second of a double-click
    BFM_INPUT_X = FourCC("ipvx"),           // Int32: pointer, screen pixels
    BFM_INPUT_Y = FourCC("ipvy"),
};

// Layout flags of gadgets: how a gadget takes up the room its row and column give it.
enum : Int32 {
    BFV_SCALEFIT = 7,  // fills the height
    BFH_SCALEFIT = 56, // fills the width
};

// Flags of AttachUserArea.
enum : Int32 {
    USERAREA_COREMESSAGE = 4, // the user area also receives the host's core messages
};

// The interface colours a user area draws with (DrawSetPen).
enum : Int32 {
    COLOR_BG = 1000,        // the background of gadgets
    COLOR_TEXTFOCUS = 1004, // text and marks drawn over a picture, in focus
};

// Modes of DrawBitmap.
enum : Int32 {
    BMP_NORMAL = 0,         // pixels copied, nearest pixel when scaled
    BMP_NORMALSCALED = 256, // scaled with filtering
};

// A value that several objects share, or do not: the first value added, and whether a later
// one differed (shown as "mixed" by the attribute view).
template <typename T> class TriState {
public:
    TriState() = default;
    explicit TriState(const T& value) { Add(value); }
    void Add(const T& value) {
        if (empty_) {
            value_ = value;
            empty_ = false;
        } else if (!(value_ == value)) {
            tri_ = true;
        }
    }
    const T& GetValue() const { return value_; }
    Bool GetTri() const { return tri_; }
    Bool IsEmpty() const { return empty_; }

private:
    T value_{};
    Bool empty_ = true;
    Bool tri_ = false;
};

// ---- Dialogs ------------------------------------------------------------------------------
// A dialog: the host lays out its gadgets from CreateLayout, hands it messages through
// Message, and gadget actions (BFM_ACTION) arrive in Command.
class GeDialog {
public:
    GeDialog();
    virtual ~GeDialog();
    GeDialog(const GeDialog&) = delete;
    GeDialog& operator=(const GeDialog&) = delete;

    virtual Bool CreateLayout() { return true; }
    virtual Bool InitValues() { return true; }
    virtual Bool Command(Int32 id, const BaseContainer& msg) {
        (void)id;
        (void)msg;
        return true;
    }
    // The host's handling: BFM_ACTION goes to Command with its BFM_ACTION_ID. The answer is
    // Command's (1 true, 0 false); other messages answer 0.
    virtual Int32 Message(const BaseContainer& msg, BaseContainer& result);

    // The id the dialog has in the dialog that holds it (0 for a window of its own).
    Int32 GetId() const { return id_; }
    // Hands msg to the dialog that holds this one; false without one.
    Bool SendParentMessage(const BaseContainer& msg);

    // A user-area gadget: id, layout flags (BFH_*, BFV_*) and its minimum size. True when added.
    Bool AddUserArea(Int32 id, Int32 flags, Int32 initw = 0, Int32 inith = 0);
    // Puts ua into the user-area gadget id; ua stays the caller's. False without that gadget.
    Bool AttachUserArea(GeUserArea& ua, Int32 id, Int32 userareaflags = 0);

    // The host's handle of this dialog.
    CDialog* Get() const { return handle_.get(); }

private:
    friend struct host::GuiAccess;
    Int32 id_ = 0;
    GeDialog* parent_ = nullptr;
    std::unique_ptr<CDialog> handle_;
};

// A dialog that lives inside another one (a custom GUI inside the attribute view).
class SubDialog : public GeDialog {};

// ---- User areas ---------------------------------------------------------------------------
// A gadget the plug-in draws itself and that receives the mouse. Coordinates are the user
// area's own pixels, (0, 0) at its top left.
class GeUserArea {
public:
    GeUserArea();
    virtual ~GeUserArea();
    GeUserArea(const GeUserArea&) = delete;
    GeUserArea& operator=(const GeUserArea&) = delete;

    virtual Bool Init() { return true; }
    // The smallest size the user area wants; false: no wish.
    virtual Bool GetMinSize(Int32& w, Int32& h) {
        (void)w;
        (void)h;
        return false;
    }
    // The part (x1, y1)–(x2, y2) (inclusive) must be drawn.
    virtual void DrawMsg(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const BaseContainer& msg) {
        (void)x1;
        (void)y1;
        (void)x2;
        (void)y2;
        (void)msg;
    }
    // A mouse or keyboard event on the user area; true when handled.
    virtual Bool InputEvent(const BaseContainer& msg) {
        (void)msg;
        return false;
    }

    // The dialog the user area is attached to; null before.
    GeDialog* GetDialog() const { return dialog_; }
    Int32 GetWidth() const;
    Int32 GetHeight() const;
    // Draws the user area again now (DrawMsg over its whole size).
    void Redraw(Bool threaded = false);

    // The current state of a device's channel (the mouse's left button): BFM_INPUT_VALUE, and
    // BFM_INPUT_X/Y in screen coordinates. False when the state cannot be read.
    Bool GetInputState(Int32 askdevice, Int32 askchannel, BaseContainer& res);
    // Screen coordinates to the user area's own; false before it is laid out.
    Bool Global2Local(Int32* x, Int32* y) const;
    Bool Local2Global(Int32* x, Int32* y) const;

    // Drawing. Pens are interface colours (COLOR_*) or RGB in 0..1; everything is clipped to
    // the clipping region and the user area.
    void DrawSetPen(Int32 colorId);
    void DrawSetPen(const Vector& color);
    // Fills the rectangle with corners (x1, y1) and (x2, y2), both inside.
    void DrawRectangle(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
    // A one-pixel line with both end pixels.
    void DrawLine(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
    // Draws the part (x, y, w, h) of bmp into the rectangle (wx, wy, ww, wh), scaled to fit;
    // mode BMP_*. Nothing for a null or empty bmp.
    void DrawBitmap(BaseBitmap* bmp, Int32 wx, Int32 wy, Int32 ww, Int32 wh, Int32 x, Int32 y,
                    Int32 w, Int32 h, Int32 mode);
    // Only the rectangle with corners (x1, y1) and (x2, y2) (both inside) is drawn from now on.
    void SetClippingRegion(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
    void ClearClippingRegion();

private:
    friend struct host::GuiAccess;
    GeDialog* dialog_ = nullptr;
    struct Place;
    std::unique_ptr<Place> place_; // where the host laid the user area out, and its canvas
};
