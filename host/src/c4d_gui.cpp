/*
 * Implements dialogs and user areas on an off-screen canvas, read with a scripted mouse. A
 * GeDialog owns a CDialog handle that lists its user-area gadgets: AddUserArea declares a gadget
 * under a unique id, and AttachUserArea binds a GeUserArea to it and runs the area's Init. The
 * host then lays the area out through GuiAccess::Place, which sets its screen position and makes a
 * canvas of its size. Until that happens, drawing calls do nothing and width and height read 0.
 * GetInputState takes one queued MouseState per left-button query, and Global2Local and
 * Local2Global convert points between the screen and the area.
 */
#include "c4d_gui.h"

#include "c4d_basebitmap.h"
#include "gui_access.h"

#include <algorithm>
#include <cstdint>

// ---- The scripted mouse -------------------------------------------------------------------

namespace host {
namespace {

std::deque<MouseState>& mouseStates() {
    static std::deque<MouseState> states;
    return states;
}

} // namespace

void QueueMouseStates(const std::vector<MouseState>& states) {
    // New states go after those still pending, so states queued by several calls are read in
    // order.
    mouseStates().insert(mouseStates().end(), states.begin(), states.end());
}

void ClearMouseStates() {
    mouseStates().clear();
}

Int32 PendingMouseStates() {
    return Int32(mouseStates().size());
}

void GuiAccess::Place(GeUserArea& ua, Int32 left, Int32 top, Int32 w, Int32 h) {
    // The Place record is kept across layouts, but each call makes a new canvas of the new size,
    // which discards anything drawn before.
    if (!ua.place_)
        ua.place_ = std::make_unique<GeUserArea::Place>();
    ua.place_->left = left;
    ua.place_->top = top;
    ua.place_->canvas = std::make_unique<UserAreaCanvas>(w, h);
}

} // namespace host

// ---- GeDialog -----------------------------------------------------------------------------

GeDialog::GeDialog() : handle_(std::make_unique<CDialog>()) {
    // The handle points back to its dialog, so host code holding only the handle can reach it.
    handle_->dialog = this;
}

GeDialog::~GeDialog() = default;

Int32 GeDialog::Message(const BaseContainer& msg, BaseContainer& result) {
    (void)result;
    // Only BFM_ACTION is handled: it goes to Command with the gadget id, and Command's Bool
    // becomes 1 or 0.
    if (msg.GetId() == BFM_ACTION)
        return Command(msg.GetInt32(BFM_ACTION_ID), msg) ? 1 : 0;
    return 0;
}

Bool GeDialog::SendParentMessage(const BaseContainer& msg) {
    // A dialog without a parent drops the message and answers false; the parent's result is not
    // passed back.
    if (!parent_)
        return false;
    BaseContainer result;
    parent_->Message(msg, result);
    return true;
}

Bool GeDialog::AddUserArea(Int32 id, Int32 flags, Int32 initw, Int32 inith) {
    auto& gadgets = handle_->gadgets;
    // A second gadget with the same id is refused, so AttachUserArea finds at most one gadget per
    // id.
    if (std::any_of(gadgets.begin(), gadgets.end(), [&](const auto& g) { return g.id == id; }))
        return false;
    CDialog::UserAreaGadget g;
    g.id = id;
    g.flags = flags;
    // A negative initial size is held at 0.
    g.minWidth = std::max(initw, 0);
    g.minHeight = std::max(inith, 0);
    gadgets.push_back(g);
    return true;
}

Bool GeDialog::AttachUserArea(GeUserArea& ua, Int32 id, Int32 userareaflags) {
    for (auto& g : handle_->gadgets) {
        if (g.id != id)
            continue;
        g.userArea = &ua;
        g.userAreaFlags = userareaflags;
        // Attach runs before Init, so the area already has its dialog when Init runs; the result
        // of Init becomes the result of the call.
        host::GuiAccess::Attach(ua, this);
        return ua.Init();
    }
    return false;
}

// ---- GeUserArea ---------------------------------------------------------------------------

GeUserArea::GeUserArea() = default;
GeUserArea::~GeUserArea() = default;

Int32 GeUserArea::GetWidth() const {
    return place_ && place_->canvas ? place_->canvas->Width() : 0;
}

Int32 GeUserArea::GetHeight() const {
    return place_ && place_->canvas ? place_->canvas->Height() : 0;
}

void GeUserArea::Redraw(Bool threaded) {
    (void)threaded;
    if (!place_ || !place_->canvas)
        return;
    // The clip is cleared before DrawMsg so drawing starts unclipped, and after it so a region set
    // while drawing does not carry into later drawing. A 200 × 100 canvas gets DrawMsg(0, 0, 199,
    // 99).
    place_->canvas->ClearClip();
    DrawMsg(0, 0, GetWidth() - 1, GetHeight() - 1, BaseContainer());
    place_->canvas->ClearClip();
}

Bool GeUserArea::GetInputState(Int32 askdevice, Int32 askchannel, BaseContainer& res) {
    auto& states = host::mouseStates();
    // Other devices or channels fail without using up a queued state, and so does an empty queue.
    if (askdevice != BFM_INPUT_MOUSE || askchannel != BFM_INPUT_MOUSELEFT || states.empty())
        return false;
    const host::MouseState s = states.front();
    states.pop_front();
    res = BaseContainer(BFM_INPUT);
    res.SetInt32(BFM_INPUT_DEVICE, BFM_INPUT_MOUSE);
    res.SetInt32(BFM_INPUT_CHANNEL, BFM_INPUT_MOUSELEFT);
    // BFM_INPUT_VALUE is 1 while the button is down and 0 otherwise.
    res.SetInt32(BFM_INPUT_VALUE, s.down ? 1 : 0);
    res.SetInt32(BFM_INPUT_X, s.x);
    res.SetInt32(BFM_INPUT_Y, s.y);
    return true;
}

namespace {

// v moved by offset, held to the Int32 range: a point far outside the screen stays far outside
// instead of wrapping round to the other side.
void shift(Int32* v, Int64 offset) {
    if (v)
        *v = Int32(std::clamp(Int64(*v) + offset, Int64(INT32_MIN), Int64(INT32_MAX)));
}

} // namespace

Bool GeUserArea::Global2Local(Int32* x, Int32* y) const {
    if (!place_)
        return false;
    // Screen point minus the area's position: with left 100, a screen x of 130 becomes 30. A null
    // x or y is left alone.
    shift(x, -Int64(place_->left));
    shift(y, -Int64(place_->top));
    return true;
}

Bool GeUserArea::Local2Global(Int32* x, Int32* y) const {
    if (!place_)
        return false;
    shift(x, place_->left);
    shift(y, place_->top);
    return true;
}

void GeUserArea::DrawSetPen(Int32 colorId) {
    // The interface color id is turned into an RGB vector, and drawing then uses the vector
    // overload.
    DrawSetPen(host::InterfaceColor(colorId));
}

void GeUserArea::DrawSetPen(const Vector& color) {
    if (place_ && place_->canvas)
        place_->canvas->SetPen(color);
}

void GeUserArea::DrawRectangle(Int32 x1, Int32 y1, Int32 x2, Int32 y2) {
    if (place_ && place_->canvas)
        place_->canvas->FillRectangle(x1, y1, x2, y2);
}

void GeUserArea::DrawLine(Int32 x1, Int32 y1, Int32 x2, Int32 y2) {
    if (place_ && place_->canvas)
        place_->canvas->Line(x1, y1, x2, y2);
}

void GeUserArea::DrawBitmap(BaseBitmap* bmp, Int32 wx, Int32 wy, Int32 ww, Int32 wh, Int32 x,
                            Int32 y, Int32 w, Int32 h, Int32 mode) {
    // An empty bitmap draws nothing; BMP_NORMALSCALED asks the canvas to scale, and any other mode
    // passes false.
    if (bmp && !bmp->IsEmpty() && place_ && place_->canvas)
        place_->canvas->Bitmap(*bmp, wx, wy, ww, wh, x, y, w, h, mode == BMP_NORMALSCALED);
}

void GeUserArea::SetClippingRegion(Int32 x1, Int32 y1, Int32 x2, Int32 y2) {
    if (place_ && place_->canvas)
        place_->canvas->Clip(x1, y1, x2, y2);
}

void GeUserArea::ClearClippingRegion() {
    if (place_ && place_->canvas)
        place_->canvas->ClearClip();
}
