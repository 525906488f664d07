// Host-internal side of dialogs and user areas: the dialog handle with its gadgets, where a
// user area was laid out and its canvas, and the scripted mouse that GetInputState reads.
#pragma once

#include "c4d_customgui.h"
#include "c4d_gui.h"

#include "../draw/user_area_canvas.h"

#include <deque>
#include <memory>
#include <vector>

// The host's handle of a dialog: the dialog, the object a custom GUI registered as its user
// data, and the dialog's user-area gadgets in the order they were added.
class CDialog {
public:
    struct UserAreaGadget {
        Int32 id = 0;
        Int32 flags = 0;
        Int32 minWidth = 0, minHeight = 0;
        Int32 userAreaFlags = 0;
        GeUserArea* userArea = nullptr; // attached, not owned
    };

    GeDialog* dialog = nullptr;
    void* userdata = nullptr;
    std::vector<UserAreaGadget> gadgets;
};

// Where the host laid a user area out on the screen, and the canvas it draws on.
struct GeUserArea::Place {
    Int32 left = 0, top = 0; // screen position of the user area's pixel (0, 0)
    std::unique_ptr<host::UserAreaCanvas> canvas;
};

namespace host {

// One reading of the mouse: its left button and where the pointer is, in screen pixels.
struct MouseState {
    Bool down = false;
    Int32 x = 0, y = 0;
};

struct GuiAccess {
    // Puts child inside parent under the gadget id (the id child's GetId answers).
    static void Embed(GeDialog& child, GeDialog* parent, Int32 id) {
        child.parent_ = parent;
        child.id_ = id;
    }
    static std::vector<CDialog::UserAreaGadget>& Gadgets(GeDialog& dialog) {
        return dialog.handle_->gadgets;
    }
    // Gives ua the size w × h at the screen position (left, top), with a new canvas of that size.
    static void Place(GeUserArea& ua, Int32 left, Int32 top, Int32 w, Int32 h);
    // The canvas ua draws on; null before it was laid out.
    static const UserAreaCanvas* Canvas(const GeUserArea& ua) {
        return ua.place_ ? ua.place_->canvas.get() : nullptr;
    }
    static void SetPlugin(CustomGuiData& data, CUSTOMGUIPLUGIN* plugin) { data.plugin_ = plugin; }
    static void Attach(GeUserArea& ua, GeDialog* dialog) { ua.dialog_ = dialog; }
};

// The scripted mouse: the states the next GetInputState calls read, oldest first. When none is
// left, GetInputState fails (the host cannot read the mouse), which ends any poll loop.
void QueueMouseStates(const std::vector<MouseState>& states);
void ClearMouseStates();
Int32 PendingMouseStates();

} // namespace host
