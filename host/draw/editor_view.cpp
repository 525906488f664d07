// The editor view's picture: camera, shaded scene, and every tag's drawing on top.
#include "editor_view.h"

#include "c4d_basedocument.h"
#include "c4d_basetag.h"
#include "c4d_tagdata.h"
#include "document_scene.h"
#include "plugin_registry.h"

namespace host {

void DrawDocumentTags(BaseDocument* doc, BaseDraw* bd) {
    ViewDrawing& drawing = DrawingOf(*bd);
    // Earlier calls are cleared so the recording holds only this pass, which is set before any
    // Draw runs.
    drawing.calls.clear();
    drawing.pass = DRAWPASS_OBJECT;
    FirstObjectWhere(doc->GetFirstObject(), [&](BaseObject* op) {
        // An object whose editor mode is off draws none of its tags.
        if (op->GetEditorMode() == MODE_OFF)
            return false;
        for (BaseTag* t = op->GetFirstTag(); t; t = t->GetNext()) {
            const PluginEntry* e = FindPlugin(t->GetType(), PluginKind::Tag);
            TagData* data = t->GetTagData();
            // Tags without a registered plug-in, without TagData, or registered without
            // TAG_VISIBLE draw nothing.
            if (!e || !data || !(e->info & TAG_VISIBLE))
                continue;
            // Each tag's Draw starts a new object in the recording, from the default pen.
            drawing.BeginObject();
            BaseDrawHelp bh(bd, doc, op);
            data->Draw(t, op, bd, &bh);
        }
        return false;
    });
}

bool DrawEditorView(BaseDocument* doc, const EditorViewJob& job, ImagePixels& out,
                    std::string& error) {
    ViewCamera camera;
    ViewImage image;
    // The scene layer must exist first: its depth is what the tags' drawing is tested against when
    // rasterised.
    if (!PlaceViewCamera(doc, job, camera, error) ||
        !RenderSceneLayer(*doc, camera, job.threads, image, error, job.progress))
        return false;
    BaseDraw* bd = doc->GetActiveBaseDraw();
    DrawDocumentTags(doc, bd);
    RasteriseDrawing(DrawingOf(*bd).calls, camera, image);
    out.width = image.width;
    out.height = image.height;
    // The pixels are moved out; the depth is dropped with image.
    out.rgba = std::move(image.rgba);
    return true;
}

} // namespace host
