/*
 * Holds a document's three owned lists (the object tree, shader nodes and render settings),
 * link-based selections of the active object, tag and render data, a stack of undo steps, and the
 * pass that animates the scene and runs expression tags. The insert methods place a node after a
 * predecessor, or under a parent, only when that node already belongs to the same list or
 * document. Otherwise they fall back to the head of the list. Selections are stored as links and
 * resolved through GetLink with this document on every read. Undo entries collect between matched
 * StartUndo and EndUndo calls, and only the outermost EndUndo commits a step.
 */
#include "c4d_basedocument.h"

#include "c4d_basedraw.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "c4d_console.h"
#include "c4d_renderdata.h"
#include "c4d_tagdata.h"
#include "document_animation.h"
#include "plugin_registry.h"
#include "undo.h"

#include <algorithm>

namespace {

// The document returned by GetActiveDocument; ~BaseDocument clears it when that document is the
// one being destroyed.
BaseDocument* g_activeDocument = nullptr;

// Pre-order walk of an object tree.
template <typename F> void forEachObject(BaseObject* op, F&& f) {
    // Siblings are walked by the loop and children by recursion, so recursion depth equals tree
    // depth. For a root A with child B and sibling C, the visit order is A, B, C.
    for (; op; op = op->GetNext()) {
        f(op);
        forEachObject(op->GetDown(), f);
    }
}

} // namespace

BaseDocument* GetActiveDocument() {
    return g_activeDocument;
}

void SetActiveDocument(BaseDocument* doc) {
    g_activeDocument = doc;
}

BaseDocument::BaseDocument()
    : BaseList2D(Tbasedocument), objects_(nullptr, this, false), shaders_(nullptr, this, false),
      renderData_(nullptr, this, false), renderView_(new BaseDraw()) {
    // Every document starts with one render data entry, so GetActiveRenderData's fallback to the
    // first entry has something to return.
    auto* rd = new RenderData();
    InsertRenderData(rd);
    GetDataInstance()->SetFloat(DOCUMENT_ENVIRONMENT_GRID, 100.0);
    GetDataInstance()->SetVector(DOCUMENT_AMBIENT, {0.2, 0.2, 0.2});
}

BaseDocument::~BaseDocument() {
    // Clearing the global first keeps GetActiveDocument from returning this object once it is
    // destroyed.
    if (g_activeDocument == this)
        g_activeDocument = nullptr;
    openStep_.reset();
    undoSteps_.clear();
    objects_.FlushAll();
    shaders_.FlushAll();
    renderData_.FlushAll();
    // The editor view is held as a raw pointer and is owned here.
    delete renderView_;
}

BaseObject* BaseDocument::GetFirstObject() const {
    return static_cast<BaseObject*>(objects_.GetFirst());
}

void BaseDocument::InsertObject(BaseObject* op, BaseObject* parent, BaseObject* pred) {
    if (!op)
        return;
    // Precedence is: after pred if it is another object already in this document, else as a child
    // of parent under the same condition, else as the first top-level object. Passing op itself as
    // pred or parent is ignored. A foreign pred together with a valid parent still places op under
    // the parent.
    if (pred && pred != op && pred->GetDocument() == this)
        op->InsertAfter(pred);
    else if (parent && parent != op && parent->GetDocument() == this)
        op->InsertUnder(parent);
    else
        objects_.InsertFirst(op);
    SetDirty(DIRTYFLAGS_CHILDREN);
}

BaseObject* BaseDocument::SearchObject(const String& name) const {
    BaseObject* found = nullptr;
    forEachObject(GetFirstObject(), [&](BaseObject* op) {
        // Returns the first match in pre-order. The walk does not stop after a hit; later matches
        // are ignored by the !found check, so the whole tree is always visited. Null when no name
        // matches.
        if (!found && op->GetName() == name)
            found = op;
    });
    return found;
}

BaseObject* BaseDocument::GetActiveObject() const {
    return static_cast<BaseObject*>(activeObject_.GetLink(this, Obase));
}

void BaseDocument::SetActiveObject(BaseObject* op, Int32 mode) {
    // SELECTION_SUB clears op's bit and drops the link only if op is the linked one. SELECTION_NEW
    // first clears the bit on every object in the tree, while other modes add op without touching
    // the rest. In both of these the link becomes op, so a null op with SELECTION_NEW deselects
    // all objects and empties the link.
    if (mode == SELECTION_SUB) {
        if (op)
            op->DelBit(BIT_ACTIVE);
        if (op && GetActiveObject() == op)
            activeObject_.SetLink(nullptr);
        return;
    }
    if (mode == SELECTION_NEW)
        forEachObject(GetFirstObject(), [](BaseObject* o) { o->DelBit(BIT_ACTIVE); });
    if (op)
        op->SetBit(BIT_ACTIVE);
    activeObject_.SetLink(op);
}

BaseTag* BaseDocument::GetActiveTag() const {
    return static_cast<BaseTag*>(activeTag_.GetLink(this, Tbase));
}

void BaseDocument::SetActiveTag(BaseTag* tag, Int32 mode) {
    if (mode == SELECTION_SUB) {
        if (tag)
            tag->DelBit(BIT_ACTIVE);
        if (tag && GetActiveTag() == tag)
            activeTag_.SetLink(nullptr);
        return;
    }
    // Same scheme as SetActiveObject, except SELECTION_NEW clears the bit on every tag of every
    // object; object bits stay as they are.
    if (mode == SELECTION_NEW) {
        forEachObject(GetFirstObject(), [](BaseObject* o) {
            for (BaseTag* t = o->GetFirstTag(); t; t = t->GetNext())
                t->DelBit(BIT_ACTIVE);
        });
    }
    if (tag)
        tag->SetBit(BIT_ACTIVE);
    activeTag_.SetLink(tag);
}

void BaseDocument::InsertShader(BaseList2D* shader, BaseList2D* pred) {
    if (!shader)
        return;
    // pred counts only if it sits in this document's shader list; otherwise the shader goes first.
    // Unlike InsertObject, no dirty flag is set.
    if (pred && pred != shader && pred->GetListHead() == &shaders_)
        shader->InsertAfter(pred);
    else
        shaders_.InsertFirst(shader);
}

BaseList2D* BaseDocument::GetFirstShaderNode() const {
    return static_cast<BaseList2D*>(shaders_.GetFirst());
}

RenderData* BaseDocument::GetFirstRenderData() const {
    return static_cast<RenderData*>(renderData_.GetFirst());
}

void BaseDocument::InsertRenderData(RenderData* rd, RenderData* pred) {
    if (!rd)
        return;
    if (pred && pred != rd && pred->GetListHead() == &renderData_)
        rd->InsertAfter(pred);
    else
        renderData_.InsertFirst(rd);
    if (!GetActiveRenderData())
        activeRenderData_.SetLink(rd);
}

void BaseDocument::InsertRenderDataLast(RenderData* rd) {
    if (!rd)
        return;
    renderData_.InsertLast(rd);
    if (!GetActiveRenderData())
        activeRenderData_.SetLink(rd);
}

RenderData* BaseDocument::GetActiveRenderData() const {
    auto* rd = static_cast<RenderData*>(activeRenderData_.GetLink(this, Rbase));
    // An empty or unresolvable link falls back to the first render data, so the result is null
    // only when the list is empty.
    return rd ? rd : GetFirstRenderData();
}

void BaseDocument::SetActiveRenderData(RenderData* rd) {
    // Ignored for null, or for render data whose GetDocument is not this document.
    if (rd && rd->GetDocument() == this)
        activeRenderData_.SetLink(rd);
}

// ---- Undo ---------------------------------------------------------------------------------

Bool BaseDocument::StartUndo() {
    // Nested StartUndo calls share one open step, created only by the call that lifts the depth
    // from 0. For example, Start, Start, Add, End, End yields one step, committed at the second
    // End.
    if (undoDepth_++ == 0)
        openStep_ = std::make_unique<host::UndoStep>(this);
    return true;
}

Bool BaseDocument::AddUndo(UNDOTYPE type, BaseList2D* node) {
    // Fails outside a StartUndo/EndUndo bracket, since no step is open there.
    if (!openStep_ || !node)
        return false;
    return openStep_->Add(type, node);
}

Bool BaseDocument::EndUndo() {
    // An unmatched EndUndo is rejected, so the depth never goes below zero.
    if (undoDepth_ == 0)
        return false;
    if (--undoDepth_ == 0 && openStep_) {
        // A bracket that recorded nothing pushes no entry onto the stack.
        if (!openStep_->IsEmpty())
            undoSteps_.push_back(std::move(openStep_));
        // Discards an empty step; after the move above the pointer is already null.
        openStep_.reset();
    }
    return true;
}

Bool BaseDocument::DoUndo() {
    if (undoSteps_.empty())
        return false;
    // The step is popped before Revert runs, so the stack no longer holds it during the revert.
    std::unique_ptr<host::UndoStep> step = std::move(undoSteps_.back());
    undoSteps_.pop_back();
    step->Revert();
    DocumentInfoData info;
    info.type = MSG_DOCUMENTINFO_TYPE_UNDO;
    info.doc = this;
    // After reverting, each object and each of its tags receives MSG_DOCUMENTINFO of the undo
    // type, in tree order.
    forEachObject(GetFirstObject(), [&](BaseObject* op) {
        op->Message(MSG_DOCUMENTINFO, &info);
        for (BaseTag* t = op->GetFirstTag(); t; t = t->GetNext())
            t->Message(MSG_DOCUMENTINFO, &info);
    });
    return true;
}

// ---- Evaluation ---------------------------------------------------------------------------

Bool BaseDocument::ExecutePasses(BaseThread* bt, Bool animation, Bool expressions, Bool caches,
                                 Int32 flags) {
    (void)caches;
    Bool ok = true;
    // A failed animation is printed and makes the result false, but the expression tags still run.
    if (animation && animation_) {
        std::string error;
        if (!animation_->Animate(*this, GetTime(), error)) {
            GePrint(String(error));
            ok = false;
        }
    }
    // Without expressions, only the animation result is returned. The caches argument is unused,
    // and flags reaches each tag's Execute.
    if (!expressions)
        return ok;
    // Every expression tag with its stage and priority; evaluated by stage, then priority,
    // ties in tree order.
    struct Expression {
        BaseTag* tag;
        BaseObject* op;
        Int32 mode, priority;
    };
    std::vector<Expression> expressionTags;
    forEachObject(GetFirstObject(), [&](BaseObject* op) {
        for (BaseTag* t = op->GetFirstTag(); t; t = t->GetNext()) {
            const host::PluginEntry* e = host::FindPlugin(t->GetType(), host::PluginKind::Tag);
            // Only tags whose registered tag plug-in has TAG_EXPRESSION and that carry TagData are
            // collected.
            if (!e || !t->GetTagData() || !(e->info & TAG_EXPRESSION))
                continue;
            const auto* pd =
                static_cast<const PriorityData*>(t->GetDataInstance()->GetCustomDataType(
                    EXPRESSION_PRIORITY, CUSTOMDATATYPE_PRIORITY));
            // A tag without priority custom data runs as mode 0, priority 0.
            const Int32 mode = pd ? pd->GetPriorityValue(PRIORITYVALUE_MODE).GetInt32() : 0;
            const Int32 priority = pd ? pd->GetPriorityValue(PRIORITYVALUE_PRIORITY).GetInt32() : 0;
            expressionTags.push_back({t, op, mode, priority});
        }
    });
    // stable_sort keeps tree order among equal mode and priority. For example, entries (mode 1,
    // prio 5), (0, 10), (0, -3) run as (0, -3), (0, 10), (1, 5).
    std::stable_sort(expressionTags.begin(), expressionTags.end(),
                     [](const Expression& a, const Expression& b) {
                         return a.mode != b.mode ? a.mode < b.mode : a.priority < b.priority;
                     });
    // A tag's Execute may remove other tags (a Protection tag, say); those not run yet are
    // looked up again by link so a freed one is skipped.
    std::vector<BaseLink> links(expressionTags.size());
    for (size_t i = 0; i < expressionTags.size(); ++i)
        links[i].SetLink(expressionTags[i].tag);
    for (size_t i = 0; i < expressionTags.size(); ++i) {
        auto* t = static_cast<BaseTag*>(links[i].GetLink(this, Tbase));
        if (!t)
            continue;
        // The owner is read again at run time, so a tag moved by an earlier Execute runs for its
        // new object.
        BaseObject* op = t->GetObject();
        TagData* data = t->GetTagData();
        if (!op || !data)
            continue;
        // Any result other than EXECUTIONRESULT_OK makes the pass return false, but the remaining
        // tags still run.
        if (data->Execute(t, this, op, bt, expressionTags[i].priority, EXECUTIONFLAGS(flags)) !=
            EXECUTIONRESULT_OK)
            ok = false;
    }
    return ok;
}
