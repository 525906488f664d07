// The camera tag's preview direction edited on the XY pad: its description names the widget by
// "XYPAD", and what the pad sends is written into the tag as the user's change.
#include "OvrinTag/otag_ids.h"
#include "OvrinTag/ovrin_fixture.h"
#include "XYPad/XYPad.h"
#include "custom_guis.h"
#include "parameter_gui.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

class TagPad : public OvrinDocument {
protected:
    void SetUp() override {
        OvrinDocument::SetUp();
        if (!host::FindCustomGui(ID_OVRINXYPAD)) {
            ASSERT_TRUE(RegisterOvrinXYPad());
        }
    }

    // A fulldome camera's tag (dome projection, axis up) with the pad at value, and the pad the
    // attribute view shows for it.
    std::unique_ptr<host::ParameterGui> OpenFulldomePad(const Vector& value) {
        tag = AddTag(AddCamera());
        EXPECT_NE(tag, nullptr);
        if (!tag)
            return nullptr;
        data = tag->GetDataInstance();
        data->SetInt32(OVRINTAG_PROJECTION, 1);
        data->SetInt32(OVRINTAG_DOME_AXIS, 1);
        data->SetVector(OVRINTAG_STEREO_PREVIEW_PAD, value);
        std::string error;
        auto gui = host::ParameterGui::Open(tag, OVRINTAG_STEREO_PREVIEW_PAD, error);
        EXPECT_NE(gui, nullptr) << error;
        return gui;
    }

    BaseTag* tag = nullptr;
    BaseContainer* data = nullptr;
};

TEST_F(TagPad, TheTagsDescriptionHostsThePadAndTakesItsValue) {
    auto gui = OpenFulldomePad(Vector(0.5, 0.5, 1));
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->Width(), 100); // the dome pad
    gui->Press({70, 30}, {});
    const Vector v = data->GetVector(OVRINTAG_STEREO_PREVIEW_PAD);
    EXPECT_EQ(v.x, double(0.7f));
    EXPECT_EQ(v.y, double(0.3f));
    EXPECT_EQ(v.z, 1.0);
    // The tag turns the point into the preview direction: (0.7, 0.3) on a 180° fulldome lies
    // 2·|(0.2, -0.2)| of the way from the zenith to the horizon, at 135° of longitude.
    const double fromZenith = 2 * std::hypot(v.x - 0.5, v.y - 0.5) * (PI / 2);
    EXPECT_NEAR(data->GetFloat(OVRINTAG_STEREO_PREVIEW_LATITUDE), PI / 2 - fromZenith, 1e-6);
    EXPECT_NEAR(data->GetFloat(OVRINTAG_STEREO_PREVIEW_LONGITUDE), 0.75 * PI, 1e-6);
}

TEST_F(TagPad, ADoubleClickResetsAFulldomesPointToItsZenithAndThePadShowsIt) {
    auto gui = OpenFulldomePad(Vector(0.2, 0.4, 1));
    ASSERT_NE(gui, nullptr);
    gui->Press({30, 30}, {}, true);
    EXPECT_EQ(data->GetVector(OVRINTAG_STEREO_PREVIEW_PAD), Vector(0.5, 1.0, 1));
    EXPECT_EQ(data->GetFloat(OVRINTAG_STEREO_PREVIEW_LATITUDE), 0.0);
    EXPECT_EQ(data->GetFloat(OVRINTAG_STEREO_PREVIEW_LONGITUDE), 0.0);
    // The value came back to the pad: its crosshair is centred on (49, 99), the bottom edge.
    host::ImagePixels img;
    gui->Picture(img);
    const Vector pen = host::InterfaceColor(COLOR_TEXTFOCUS);
    const float* centre = img.Pixel(49, 99);
    EXPECT_NEAR(centre[0], pen.x, 1.0 / 255);
    EXPECT_NEAR(centre[1], pen.y, 1.0 / 255);
    EXPECT_NEAR(centre[2], pen.z, 1.0 / 255);
}

} // namespace
