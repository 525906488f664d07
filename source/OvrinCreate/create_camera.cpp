// The shared step of the creation commands and a preset's run around it.
#include "OvrinCreate.h"

#include "create_presets.h"

#include "OvrinTag/OvrinTag.h"
#include "OvrinTag/otag_ids.h"
#include "c4d_basedocument.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "c4d_general.h"
#include "c4d_renderdata.h"
#include "ovrin/ovrin_console.h"
#include "ovrin/ovrin_plugin_ids.h"

Bool OvrinCreateCamera::Execute(BaseDocument* doc) {
    camera = nullptr;
    tag = nullptr;
    if (!doc)
        return false;
    BaseObject* active = doc->GetActiveObject();
    if (active && active->IsInstanceOf(Ocamera)) {
        camera = active;
    } else {
        camera = BaseObject::Alloc(Ocamera);
        if (!camera)
            return false;
        doc->InsertObject(camera, nullptr, nullptr);
        doc->AddUndo(UNDOTYPE_NEW, camera);
    }
    tag = BaseTag::Alloc(ID_OVRINTAG);
    if (!tag)
        return false;
    camera->InsertTag(tag, nullptr);
    doc->AddUndo(UNDOTYPE_NEW, tag);
    // Selected, so the attribute view shows the new tag.
    tag->SetAllBits(tag->GetAllBits() | BIT_ACTIVE);
    doc->SetActiveTag(tag, SELECTION_NEW);
    return true;
}

Bool OvrinCreateCamera::RunPreset(BaseDocument* doc, OvrinPreset which) {
    const OvrinCameraPreset& preset = CameraPreset(which);
    OvrinPrintfNull("%s", preset.trace);
    // Without a document there is no undo group to open; the shared step refuses it.
    if (doc)
        doc->StartUndo();
    if (!OvrinCreateCamera::Execute(doc)) {
        if (doc)
            doc->EndUndo(); // a camera made before a failed tag stays, undoable with the group
        return false;
    }

    // Through the tag's hooks, so it reacts to the preset. The hooks change the camera (its view
    // cone) and, for the little planet, the render effect: both are recorded first, so the one
    // undo takes those changes back too.
    doc->AddUndo(UNDOTYPE_CHANGE, camera);
    if (BaseVideoPost* vp = FindOvrinVideoPost(doc, false))
        doc->AddUndo(UNDOTYPE_CHANGE, vp);
    tag->SetParameter(DescID(OVRINTAG_PRESET), GeData(preset.id), DESCFLAGS_SET_NONE);
    // The rest straight into the container, without the hooks.
    BaseContainer& bc = *tag->GetDataInstance();
    if (preset.domeFov > 0)
        bc.SetFloat(OVRINTAG_DOME_FOV, preset.domeFov);
    bc.SetInt32(OVRINTAG_PROJECTION, preset.projection);
    if (preset.domeAxis >= 0)
        bc.SetInt32(OVRINTAG_DOME_AXIS, preset.domeAxis);
    bc.SetInt32(OVRINTAG_STEREO_AXIS, preset.stereoAxis);
    if (preset.previewPad)
        bc.SetVector(OVRINTAG_STEREO_PREVIEW_PAD, Vector(0.5, 0.5, 1.0));
    if (preset.protectCamera) {
        bc.SetBool(OVRINTAG_PROTECT_CAMERA, true);
        // The switch stands for a Protection tag on the camera; without one, the next evaluation
        // would untick it. Behind the new tag, which stays first.
        if (!camera->GetTag(Tprotection)) {
            if (BaseTag* protection = BaseTag::Alloc(Tprotection)) {
                camera->InsertTag(protection, tag);
                doc->AddUndo(UNDOTYPE_NEW, protection);
            }
        }
    }

    if (preset.focus > 0) {
        if (preset.liftFromOrigin && camera->GetRelPos() == Vector(0, 0, 0))
            camera->SetRelPos(Vector(0, 200, 0));
        if (preset.rotate)
            camera->SetRelRot(preset.rotation);
        static_cast<CameraObject*>(camera)->SetFocus(preset.focus);
        camera->Message(MSG_UPDATE);
    }

    doc->EndUndo();
    EventAdd();
    return true;
}
