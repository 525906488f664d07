/*
 * Builds and drives one custom GUI widget for a single parameter of a node, outside any dialog.
 * Open resolves the parameter's description entry, the widget it names and that widget's library,
 * allocates the widget's handle, and returns a row whose destructor frees it. The node keeps the
 * value: Refresh copies it into the widget, and Message writes the widget's actions back and
 * refreshes. Press and Picture first run Layout, so input and pixels use the user area's current
 * size.
 */
#include "parameter_gui.h"

#include "c4d_baselist.h"
#include "c4d_description.h"
#include "custom_guis.h"

namespace host {
namespace {

// The widget a description entry names: a resource symbol ("XYPAD") or a plug-in id.
CustomGuiData* namedWidget(const GeData& named) {
    // A string property is looked up as a resource symbol; any other type is read as an Int32
    // plug-in id.
    if (named.GetType() == DA_STRING)
        return FindCustomGuiBySymbol(named.GetString());
    return FindCustomGui(named.GetInt32());
}

std::string quoted(const String& s) {
    return "\"" + s.GetStdString() + "\"";
}

} // namespace

std::unique_ptr<ParameterGui> ParameterGui::Open(BaseList2D* node, Int32 paramId,
                                                 std::string& error) {
    Description description;
    if (!node || !node->GetDescription(&description, DESCFLAGS_DESC_NONE)) {
        error = "the node has no attribute view";
        return nullptr;
    }
    const Description::Entry* entry = description.FindEntry(paramId);
    const String what =
        entry && !entry->symbol.IsEmpty() ? entry->symbol : String(std::to_string(paramId));
    if (!entry) {
        error = "the attribute view of " + quoted(description.GetName()) + " has no parameter " +
                std::to_string(paramId);
        return nullptr;
    }
    const GeData* named = entry->properties.GetDataPointer(DESC_CUSTOMGUI);
    if (!named) {
        error = "the parameter " + quoted(what) + " has no custom GUI";
        return nullptr;
    }
    CustomGuiData* widget = namedWidget(*named);
    if (!widget) {
        error = "the custom GUI of " + quoted(what) + " is not registered";
        return nullptr;
    }
    if (!CustomGuiAccepts(*widget, entry->dtype)) {
        error = "the custom GUI " + quoted(String(widget->GetResourceSym())) +
                " does not edit the data type of " + quoted(what);
        return nullptr;
    }
    // All four functions are required because Refresh and Layout call SetData, Width and Height
    // without checking them again.
    auto* lib = static_cast<BaseCustomGuiLib*>(FindLibrary(widget->GetId(), 1));
    if (!lib || !lib->SetData || !lib->GetData || !lib->Width || !lib->Height) {
        error = "the custom GUI " + quoted(String(widget->GetResourceSym())) + " has no library";
        return nullptr;
    }
    CDialog* handle = widget->Alloc(entry->properties);
    auto* gui = handle ? static_cast<iCustomGui*>(handle->userdata) : nullptr;
    if (!gui) {
        if (handle)
            widget->Free(handle, nullptr); // a handle without its GUI is still the widget's
        error = "the custom GUI " + quoted(String(widget->GetResourceSym())) + " could not be made";
        return nullptr;
    }
    // From here the row owns the handle: its destructor frees it, so the return after a failed
    // layout still releases the handle.
    std::unique_ptr<ParameterGui> row(new ParameterGui());
    row->node_ = node;
    row->paramId_ = paramId;
    row->widget_ = widget;
    row->lib_ = lib;
    row->handle_ = handle;
    row->gui_ = gui;
    GuiAccess::Embed(*gui, row.get(), paramId);
    if (!gui->CreateLayout() || !gui->InitValues()) {
        error = "the custom GUI " + quoted(String(widget->GetResourceSym())) +
                " could not lay itself out";
        return nullptr;
    }
    row->Refresh();
    return row;
}

ParameterGui::~ParameterGui() {
    if (widget_ && handle_)
        widget_->Free(handle_, handle_->userdata);
}

GeUserArea* ParameterGui::UserArea() const {
    // The first gadget with a user area is the one measured, drawn and given input; without one,
    // Width and Height read 0, Press does nothing and Picture gives an empty image.
    for (const auto& g : GuiAccess::Gadgets(*gui_)) {
        if (g.userArea)
            return g.userArea;
    }
    return nullptr;
}

Int32 ParameterGui::Width() const {
    const GeUserArea* ua = UserArea();
    return ua ? ua->GetWidth() : 0;
}

Int32 ParameterGui::Height() const {
    const GeUserArea* ua = UserArea();
    return ua ? ua->GetHeight() : 0;
}

void ParameterGui::Layout() {
    GeUserArea* ua = UserArea();
    if (!ua)
        return;
    const Int32 guiWidth = lib_->Width(gui_), guiHeight = lib_->Height(gui_);
    for (const auto& g : GuiAccess::Gadgets(*gui_)) {
        if (g.userArea != ua)
            continue;
        // Example: a gadget with a minimum of 100 × 20, a user area asking 120 × 16 and
        // BFH_SCALEFIT with a widget width of 200 ends up 200 × 20.
        Int32 w = g.minWidth, h = g.minHeight;
        Int32 uw = 0, uh = 0;
        if (ua->GetMinSize(uw, uh)) {
            w = std::max(w, uw);
            h = std::max(h, uh);
        }
        // A gadget that scales to fit takes the room the widget asks for.
        if ((g.flags & BFH_SCALEFIT) == BFH_SCALEFIT)
            w = std::max(w, guiWidth);
        if ((g.flags & BFV_SCALEFIT) == BFV_SCALEFIT)
            h = std::max(h, guiHeight);
        // Placing and redrawing only on a change keeps the repeated Layout calls of Refresh, Press
        // and Picture from redrawing an unchanged area.
        if (w != ua->GetWidth() || h != ua->GetHeight()) {
            GuiAccess::Place(*ua, screenLeft, screenTop, w, h);
            ua->Redraw();
        }
    }
}

void ParameterGui::Refresh() {
    GeData value;
    node_->GetParameter(DescID(paramId_), value, DESCFLAGS_GET_NONE);
    lib_->SetData(gui_, TriState<GeData>(value));
    // Layout follows because the new value may change the size the widget asks for.
    Layout();
}

Int32 ParameterGui::Message(const BaseContainer& msg, BaseContainer& result) {
    (void)result;
    // Only an action for this parameter that carries a value is taken; anything else returns 0 and
    // changes nothing.
    if (msg.GetId() != BFM_ACTION || msg.GetInt32(BFM_ACTION_ID) != paramId_)
        return 0;
    const GeData* value = msg.GetDataPointer(BFM_ACTION_VALUE);
    if (!value)
        return 0;
    ++changes_;
    node_->SetParameter(DescID(paramId_), *value, DESCFLAGS_SET_USERINTERACTION);
    // Refreshing after the write makes the widget show what the node holds, not merely what the
    // action sent.
    Refresh();
    return 1;
}

void ParameterGui::Press(PadPoint p, const std::vector<PadPoint>& path, Bool doubleClick) {
    // Layout runs first so that Local2Global converts against the user area's current placement.
    Layout();
    GeUserArea* ua = UserArea();
    if (!ua)
        return;
    auto global = [ua](PadPoint q) {
        ua->Local2Global(&q.x, &q.y);
        return q;
    };
    // The button stays down at the press and along the path, and comes up at the path's end.
    std::vector<MouseState> states;
    const PadPoint at = global(p);
    states.push_back({true, at.x, at.y});
    for (const PadPoint& q : path) {
        const PadPoint g = global(q);
        states.push_back({true, g.x, g.y});
    }
    // Example: a press at p with path q1, q2 queues down at p, down at q1, down at q2 and up at
    // q2; an empty path gives down then up at p.
    states.push_back({false, states.back().x, states.back().y});
    // Clearing first keeps states left from an earlier gesture out of this one.
    ClearMouseStates();
    QueueMouseStates(states);

    BaseContainer msg(BFM_INPUT);
    msg.SetInt32(BFM_INPUT_DEVICE, BFM_INPUT_MOUSE);
    msg.SetInt32(BFM_INPUT_CHANNEL, BFM_INPUT_MOUSELEFT);
    msg.SetInt32(BFM_INPUT_VALUE, 1);
    msg.SetInt32(BFM_INPUT_X, at.x);
    msg.SetInt32(BFM_INPUT_Y, at.y);
    msg.SetBool(BFM_INPUT_DOUBLECLICK, doubleClick);
    ua->InputEvent(msg);
    ClearMouseStates(); // what the user area did not read is gone with the gesture
}

void ParameterGui::Picture(ImagePixels& out) {
    Layout();
    const GeUserArea* ua = UserArea();
    const UserAreaCanvas* canvas = ua ? GuiAccess::Canvas(*ua) : nullptr;
    // Without a user area or canvas, out is reset to an empty image rather than left as it was.
    if (canvas)
        canvas->ToPixels(out);
    else
        out = ImagePixels();
}

} // namespace host
