// The R20 edition's viewport drawing: every projection but the panorama previews as the dome.
#include "OvrinTag/otag_ids.h"
#include "editor_view.h"
#include "ovrin_fixture.h"

static_assert(OVRIN_EDITION >= 20, "this program checks the R20 edition");

namespace {

class TagDrawingR20 : public TaggedCameraDocument {
protected:
    // The world points of every geometry call the tag draws for projection.
    std::vector<Vector> Drawn(Int32 projection) {
        TagData().SetInt32(OVRINTAG_PROJECTION, projection);
        BaseDraw* bd = doc->GetActiveBaseDraw();
        host::DrawDocumentTags(doc, bd);
        std::vector<Vector> points;
        for (const host::DrawCall& c : host::DrawingOf(*bd).calls) {
            EXPECT_NE(c.op, host::DrawOp::Box);
            for (size_t i = 0; c.IsGeometry() && i < c.points.size(); ++i)
                points.push_back(c.World(i));
        }
        return points;
    }
};

TEST_F(TagDrawingR20, CylinderAndCubemapPreviewAsTheDomeAndThePanoramaAsItself) {
    camera->SetRelRot(Vector(0.3, 0.2, 0.1));
    TagData().SetFloat(OVRINTAG_DOME_FOV, 2.5);
    const std::vector<Vector> dome = Drawn(OVRINTAG_PROJECTION_DOME);
    ASSERT_FALSE(dome.empty());
    EXPECT_EQ(Drawn(OVRINTAG_PROJECTION_CYLINDRICAL), dome);
    EXPECT_EQ(Drawn(OVRINTAG_PROJECTION_CUBEMAP), dome);
    EXPECT_NE(Drawn(OVRINTAG_PROJECTION_PANORAMA), dome);
}

} // namespace
