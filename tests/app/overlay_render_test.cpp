// The dome overlays as a user meets them: a fulldome render of the demo scene through the built
// ovrin360 program with every overlay on, against the same render with the overlays off.
#include "command_line.h"

#include <OpenImageIO/imageio.h>

#include <cmath>

namespace {

using namespace cli_test;

struct Image {
    int width = 0, height = 0;
    std::vector<float> rgba;
    const float* Pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + x) * 4]; }
};

Image ReadRgba(const fs::path& path) {
    Image image;
    auto in = OIIO::ImageInput::open(path.string());
    EXPECT_TRUE(in) << path;
    if (!in)
        return image;
    image.width = in->spec().width;
    image.height = in->spec().height;
    EXPECT_EQ(in->spec().nchannels, 4);
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    EXPECT_TRUE(in->read_image(0, 0, 0, 4, OIIO::TypeDesc::FLOAT, image.rgba.data()));
    return image;
}

class OverlayRender : public CommandLine {};

TEST_F(OverlayRender, EveryOverlayChangesOnlyTheCornersAndTheMasksRimOfAFulldome) {
    constexpr int side = 512;
    const std::string size = std::to_string(side);
    const std::string demo = std::string(OVRIN_EXAMPLES_DIR) + "/demo.json";
    ASSERT_EQ(Run({"create", "fulldome", demo, "-o", "dome.json", "--set",
                   "render.RENDERDATA_WIDTH=" + size, "--set", "render.RENDERDATA_HEIGHT=" + size})
                  .exitCode,
              0);
    const Outcome off = Run({"render", "dome.json", "-o", "off.exr", "--frame", "12", "--set",
                             "vp.OVRINVP_DOME_OVERLAYS=false"});
    ASSERT_EQ(off.exitCode, 0) << errorLine(off);
    const std::string mask = std::string(OVRIN_TEST_PLUGIN_DIR) + "/res/dome_mask.png";
    const Outcome on = Run({"render",  "dome.json",
                            "-o",      "on.exr",
                            "--frame", "12",
                            "--set",   "vp.OVRINVP_DOME_OVERLAYS=true",
                            "--set",   "vp.OVRINVP_DOME_MASK=OVRINVP_DOME_MASK_CUSTOM",
                            "--set",   "vp.OVRINVP_DOME_MASK_FILE=" + mask,
                            "--set",   "vp.OVRINVP_LOGO=OVRINVP_LOGO_OWN",
                            "--set",   "vp.OVRINVP_OVERLAY_TEXT=true",
                            "--set",   "vp.OVRINVP_OVERLAY_INFO=true",
                            "--set",   "vp.OVRINVP_OVERLAY_TIMECODE=true",
                            "--set",   "vp.OVRINVP_OVERLAY_FRAME=true"});
    ASSERT_EQ(on.exitCode, 0) << errorLine(on);
    const Image a = ReadRgba(dir / "off.exr"), b = ReadRgba(dir / "on.exr");
    ASSERT_EQ(a.width, side);
    ASSERT_EQ(b.width, side);
    ASSERT_EQ(b.height, side);

    // The text and the logo stay in squares of a quarter side at the four corners; the mask (black
    // outside the circle, like the blanking of the render without it) differs only on its soft
    // rim and its ring, beyond 95 % of the radius. The dome's middle is the same pixel for pixel.
    const int corner = side / 4;
    const double radius = side / 2.0;
    int cornerChanges[4] = {0, 0, 0, 0};
    int centreCompared = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool same = std::equal(a.Pixel(x, y), a.Pixel(x, y) + 4, b.Pixel(x, y));
            const double r = std::hypot(x + 0.5 - radius, y + 0.5 - radius) / radius;
            const bool left = x < corner, right = x >= side - corner;
            const bool top = y < corner, bottom = y >= side - corner;
            if (r < 0.95) {
                ++centreCompared;
                EXPECT_TRUE(same) << "inside the dome at " << x << ", " << y;
            } else if (!same && (left || right) && (top || bottom)) {
                ++cornerChanges[(top ? 0 : 2) + (left ? 0 : 1)];
            } else if (!same) {
                EXPECT_LE(r, 1.02) << "beyond the mask's rim at " << x << ", " << y;
            }
        }
    EXPECT_GT(centreCompared, side * side / 2);
    // Top left: the overlay text; top right: the information block; bottom left: timecode and
    // frame number; bottom right: logo and product name.
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(cornerChanges[i], 50) << "corner " << i;
}

TEST_F(OverlayRender, AMaskImageThatDoesNotLoadRendersLikeNoMask) {
    const std::string demo = std::string(OVRIN_EXAMPLES_DIR) + "/demo.json";
    ASSERT_EQ(
        Run({"create", "fulldome", demo, "-o", "dome.json", "--set", "render.RENDERDATA_WIDTH=64",
             "--set", "render.RENDERDATA_HEIGHT=64", "--set", "vp.OVRINVP_DOME_OVERLAYS=true"})
            .exitCode,
        0);
    const Outcome none = Run({"render", "dome.json", "-o", "none.exr", "--set",
                              "vp.OVRINVP_DOME_MASK=OVRINVP_DOME_MASK_NONE"});
    ASSERT_EQ(none.exitCode, 0) << errorLine(none);
    const Outcome missing = Run({"render", "dome.json", "-o", "missing.exr", "--set",
                                 "vp.OVRINVP_DOME_MASK=OVRINVP_DOME_MASK_CUSTOM", "--set",
                                 "vp.OVRINVP_DOME_MASK_FILE=no-such-mask.png"});
    ASSERT_EQ(missing.exitCode, 0) << errorLine(missing);
    const Image a = ReadRgba(dir / "none.exr"), b = ReadRgba(dir / "missing.exr");
    ASSERT_EQ(b.width, 64);
    EXPECT_EQ(a.Pixel(0, 0)[3], 1.0f); // the corners are rendered, not blanked
    EXPECT_TRUE(a.rgba == b.rgba);
}

} // namespace
