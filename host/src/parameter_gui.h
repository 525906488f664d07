// The attribute view's row for one parameter that a custom GUI edits. The node's description
// names the widget (by its resource symbol or plug-in id); the row makes the widget's GUI,
// lays it out on the screen, hands it the parameter's value, writes back what the GUI sends
// (as the user's change, so the node reacts to it) and hands the stored value to the GUI again.
// The mouse reaches the GUI's user area through gestures in the user area's own pixels.
// Host-internal: the application and the tests drive it.
#pragma once

#include "c4d_customgui.h"
#include "gui_access.h"
#include "image_file.h"

#include <memory>
#include <string>
#include <vector>

class BaseList2D;

namespace host {

// A pixel of a gesture, in the user area's own coordinates.
struct PadPoint {
    Int32 x = 0, y = 0;
};

class ParameterGui : private GeDialog {
public:
    // Where the attribute view shows the widget on the screen.
    static constexpr Int32 screenLeft = 160, screenTop = 48;

    // The widget for node's parameter paramId; null with one sentence in error when the node's
    // description has no such parameter or names no widget for it, the widget is not
    // registered, does not edit the parameter's type, has no library, or cannot be made.
    static std::unique_ptr<ParameterGui> Open(BaseList2D* node, Int32 paramId, std::string& error);
    ~ParameterGui() override;

    // The size the widget's user area has now.
    Int32 Width() const;
    Int32 Height() const;

    // A press at p that is held while the pointer moves through path and released at its end
    // (a click: an empty path). doubleClick marks the press as the second of a double-click.
    void Press(PadPoint p, const std::vector<PadPoint>& path, Bool doubleClick = false);
    // The widget as the user sees it now.
    void Picture(ImagePixels& out);
    // How many value changes the widget sent since it was opened.
    Int32 ChangesSent() const { return changes_; }

private:
    ParameterGui() = default;
    Int32 Message(const BaseContainer& msg, BaseContainer& result) override;
    // Hands the parameter's stored value to the GUI and lays it out again at the size it asks.
    void Refresh();
    void Layout();
    GeUserArea* UserArea() const;

    BaseList2D* node_ = nullptr;
    Int32 paramId_ = 0;
    CustomGuiData* widget_ = nullptr;
    BaseCustomGuiLib* lib_ = nullptr;
    CDialog* handle_ = nullptr;
    iCustomGui* gui_ = nullptr;
    Int32 changes_ = 0;
};

} // namespace host
