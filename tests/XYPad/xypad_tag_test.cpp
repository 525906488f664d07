// The camera tag's preview direction edited on the XY pad: its description names the widget by
// "XYPAD", and what the pad sends is written into the tag as the user's change.
#include "OvrinTag/otag_ids.h"
#include "OvrinTag/ovrin_fixture.h"
#include "XYPad/XYPad.h"
#include "custom_guis.h"
#include "parameter_gui.h"

namespace {

class TagPad : public OvrinDocument {
protected:
    void SetUp() override {
        OvrinDocument::SetUp();
        if (!host::FindCustomGui(ID_OVRINXYPAD)) {
            ASSERT_TRUE(RegisterOvrinXYPad());
        }
    }
};

TEST_F(TagPad, TheTagsDescriptionHostsThePadAndTakesItsValue) {
    BaseObject* cam = AddCamera();
    BaseTag* tag = AddTag(cam);
    ASSERT_NE(tag, nullptr);
    BaseContainer* data = tag->GetDataInstance();
    data->SetInt32(OVRINTAG_PROJECTION, 1);
    data->SetVector(OVRINTAG_STEREO_PREVIEW_PAD, Vector(0.5, 0.5, 1));
    std::string error;
    auto gui = host::ParameterGui::Open(tag, OVRINTAG_STEREO_PREVIEW_PAD, error);
    ASSERT_NE(gui, nullptr) << error;
    EXPECT_EQ(gui->Width(), 100); // the dome pad
    gui->Press({70, 30}, {});
    const Vector v = data->GetVector(OVRINTAG_STEREO_PREVIEW_PAD);
    EXPECT_EQ(v.x, double(0.7f));
    EXPECT_EQ(v.y, double(0.3f));
    EXPECT_EQ(v.z, 1.0);
}

} // namespace
