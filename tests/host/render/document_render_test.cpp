// Whole renders through the host's renderer and the plug-in's lens, checked against what the
// environment must look like through each projection.
#include "Ovrin360CamVP/ovp_ids.h"
#include "OvrinTag/otag_ids.h"
#include "OvrinTag/ovrin_fixture.h"
#include "c4d_console.h"
#include "document_render.h"
#include "support/test_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

class DocumentRender : public OvrinDocument {
protected:
    void TearDown() override {
        OvrinDocument::TearDown();
        if (!envPath.empty())
            std::filesystem::remove(envPath);
    }

    // Writes a w × h equirectangular environment whose texel (x, y) holds f at its centre
    // ((x + ½)/w, (y + ½)/h) and makes it the document's environment; returns its RGB values.
    std::vector<float> SetEnvironment(int w, int h,
                                      const std::function<void(double, double, float*)>& f) {
        std::vector<float> rgb(size_t(w) * size_t(h) * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                f((x + 0.5) / w, (y + 0.5) / h, &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]);
        envPath = testing_support::TempImagePath("environment.exr");
        EXPECT_TRUE(testing_support::WriteRgbImage(envPath, w, h, rgb));
        doc->GetDataInstance()->SetFilename(DOCUMENT_ENVIRONMENT_IMAGE, Filename(String(envPath)));
        return rgb;
    }

    // A camera at the origin with the given heading, pitch and bank, tagged for projection.
    BaseObject* LensCamera(Int32 projection, const Vector& hpb) {
        BaseObject* cam = AddCamera();
        cam->SetRelRot(hpb);
        BaseTag* t = AddTag(cam);
        EXPECT_NE(t, nullptr);
        t->GetDataInstance()->SetInt32(OVRINTAG_PROJECTION, projection);
        return cam;
    }

    host::ImagePixels Render(int w, int h) {
        rd->GetDataInstance()->SetFloat(RENDERDATA_WIDTH, w);
        rd->GetDataInstance()->SetFloat(RENDERDATA_HEIGHT, h);
        host::RenderJob job;
        job.threads = 2;
        host::RenderOutcome outcome;
        std::string error;
        EXPECT_TRUE(host::RenderDocument(doc, job, outcome, error)) << error;
        EXPECT_EQ(outcome.passes, 1);
        EXPECT_EQ(outcome.lastFrame.width, w);
        EXPECT_EQ(outcome.lastFrame.height, h);
        return outcome.lastFrame;
    }

    std::string envPath;
};

TEST_F(DocumentRender, WithoutATaggedCameraThePerspectiveCameraRendersAndTheConsoleSaysWhy) {
    // An environment whose texels hold their own position: red = u, green = v.
    SetEnvironment(128, 64, [](double u, double v, float* c) {
        c[0] = float(u);
        c[1] = float(v);
        c[2] = 0.0f;
    });
    AddCamera(); // no tag: the render effect stays out, the camera looks along +Z
    ASSERT_NE(FindOvrinVideoPost(doc, true), nullptr);
    host::ConsoleCapture console;
    const host::ImagePixels image = Render(64, 64);
    EXPECT_EQ(console.Lines(),
              std::vector<std::string>{
                  "--- Ovrin360Cam: No Ovrin camera found! Create a camera on the Plugins Menu."});
    // The middle of the picture looks straight ahead, the environment's centre (0.5, 0.5); a
    // 36 mm lens on a 36 mm aperture sees 53° across, so the corners are far from it.
    EXPECT_NEAR(image.Pixel(32, 32)[0], 0.5f, 0.01f);
    EXPECT_NEAR(image.Pixel(32, 32)[1], 0.5f, 0.01f);
    EXPECT_EQ(image.Pixel(32, 32)[3], 1.0f);
    // The top-left pixel looks atan(18/36) = 26.6° to the left, and above the horizon.
    EXPECT_NEAR(image.Pixel(0, 0)[0], 0.5f - 26.6f / 360.0f, 0.01f);
    EXPECT_LT(image.Pixel(0, 0)[1], 0.45f);
}

TEST_F(DocumentRender, PanoramaThroughAnUnturnedCameraResamplesTheEnvironment) {
    // Smooth and periodic in u; red is odd about the image centre and green falls steadily from
    // top to bottom, so a mirrored, turned or shifted lookup shows, at the seam and the poles too.
    constexpr int w = 128, h = 64;
    const std::vector<float> env = SetEnvironment(w, h, [](double u, double v, float* c) {
        c[0] = float(0.5 + 0.3 * std::sin(2 * pi * u) * std::sin(pi * v));
        c[1] = float(0.9 - 0.8 * v);
        c[2] = float(0.5 + 0.2 * std::cos(2 * pi * u + 1.0) * std::sin(pi * v));
    });
    LensCamera(OVRINTAG_PROJECTION_PANORAMA, Vector(0, 0, 0));
    const host::ImagePixels image = Render(w, h);
    ASSERT_EQ(image.rgba.size(), size_t(w) * h * 4);

    // The lens's column x looks at u = x/(w − 1), its row y at v = y/(h − 1), so both edge
    // columns look straight back. The environment's texel centres sit at ((i + ½)/w, (j + ½)/h):
    // each pixel is the bilinear mix at texel coordinates (u·w − ½, v·h − ½), wrapping across the
    // seam and clamped to the top and bottom rows' centres. The first and last rows look
    // straight up and down, where longitude means nothing: there only green, which depends on
    // the latitude alone, is compared.
    const auto texel = [&](int i, int j, int c) {
        return double(env[(size_t(j) * size_t(w) + size_t((i + w) % w)) * 3 + size_t(c)]);
    };
    double worst = 0;
    int worstX = 0, worstY = 0, compared = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double tx = double(x) / (w - 1) * w - 0.5;
            const double ty = std::clamp(double(y) / (h - 1) * h - 0.5, 0.0, double(h - 1));
            const int i = int(std::floor(tx)), j = std::min(int(ty), h - 2);
            const double fx = tx - i, fy = ty - j;
            const bool pole = y == 0 || y == h - 1;
            for (int c = pole ? 1 : 0; c < (pole ? 2 : 3); ++c) {
                ++compared;
                const double top = texel(i, j, c) + (texel(i + 1, j, c) - texel(i, j, c)) * fx;
                const double bottom =
                    texel(i, j + 1, c) + (texel(i + 1, j + 1, c) - texel(i, j + 1, c)) * fx;
                const double e = std::abs(image.Pixel(x, y)[c] - (top + (bottom - top) * fy));
                if (e > worst) {
                    worst = e;
                    worstX = x;
                    worstY = y;
                }
            }
        }
    // Float rounding only: half a texel off would be 6 · 10⁻³ in green and up to 7 · 10⁻³ in red.
    EXPECT_EQ(compared, w * (h - 2) * 3 + w * 2);
    EXPECT_LT(worst, 1e-5) << "at (" << worstX << ", " << worstY << ")";
    EXPECT_EQ(image.Pixel(w / 2, h / 2)[3], 1.0f);
}

// Inside the blanking circle every pixel has a ray; outside it every pixel is opaque black: the
// lens and the blanking agree on where each pixel's centre lies. (The dome overlays, whose logo
// would sit in a corner, are off.)
TEST_F(DocumentRender, UniformEnvironmentFillsTheDomeCircleAndBlanksTheRest) {
    SetEnvironment(16, 8, [](double, double, float* c) {
        c[0] = 0.25f;
        c[1] = 0.5f;
        c[2] = 0.75f;
    });
    LensCamera(OVRINTAG_PROJECTION_DOME, Vector(0, pi / 2, 0));
    FindOvrinVideoPost(doc, false)->GetDataInstance()->SetBool(OVRINVP_DOME_OVERLAYS, false);
    const host::ImagePixels image = Render(64, 64);
    ASSERT_EQ(image.rgba.size(), size_t(64) * 64 * 4);
    int inside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // u = x/63, v = y/63 within the unit circle, in integers.
            const bool in = (2 * x - 63) * (2 * x - 63) + (2 * y - 63) * (2 * y - 63) <= 63 * 63;
            const std::vector<float> expected =
                in ? std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f} : std::vector<float>{0, 0, 0, 1};
            EXPECT_EQ(std::vector<float>(image.Pixel(x, y), image.Pixel(x, y) + 4), expected)
                << x << ", " << y;
            inside += in;
        }
    EXPECT_EQ(inside, 3096);
}

TEST_F(DocumentRender, DomeLookingUpPutsTheZenithAtTheCentrePixel) {
    // Bright only within 30° of +Y, falling off smoothly: cos(3θ)² for θ = πv < π/6.
    constexpr int size = 65; // an odd size has a centre pixel, (32, 32)
    SetEnvironment(256, 128, [](double, double v, float* c) {
        const double theta = pi * v;
        const float k = theta < pi / 6 ? float(std::pow(std::cos(3 * theta), 2)) : 0.0f;
        c[0] = c[1] = c[2] = k;
    });
    // Pitched up a quarter turn, the camera's view direction is +Y: the dome's zenith.
    LensCamera(OVRINTAG_PROJECTION_DOME, Vector(0, pi / 2, 0));
    // Without the dome overlays: the logo in the corner would pull the centre of brightness.
    FindOvrinVideoPost(doc, false)->GetDataInstance()->SetBool(OVRINVP_DOME_OVERLAYS, false);
    const host::ImagePixels image = Render(size, size);
    ASSERT_EQ(image.rgba.size(), size_t(size) * size * 4);

    // A 180° dome maps 90° to the rim (32 pixels), so the bright cap has a radius of about
    // 32 · 30/90 ≈ 10.7 pixels around the centre.
    double sum = 0, sx = 0, sy = 0;
    float brightest = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float k = image.Pixel(x, y)[0];
            sum += k;
            sx += k * x;
            sy += k * y;
            brightest = std::max(brightest, k);
        }
    ASSERT_GT(sum, 0.0);
    EXPECT_NEAR(sx / sum, 32.0, 0.05);
    EXPECT_NEAR(sy / sum, 32.0, 0.05);
    // The zenith reads the top row, whose centre lies half a row (π/256) below the pole.
    EXPECT_NEAR(image.Pixel(32, 32)[0], std::pow(std::cos(3 * pi / 256), 2), 1e-6);
    EXPECT_EQ(image.Pixel(32, 32)[0], brightest);
    EXPECT_EQ(image.Pixel(32, 20)[0], 0.0f); // 12 pixels off the centre: beyond the cap
    // The corners lie outside the dome circle: opaque black.
    for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
        EXPECT_EQ(std::vector<float>(image.Pixel(x, y), image.Pixel(x, y) + 4),
                  (std::vector<float>{0, 0, 0, 1}))
            << x << ", " << y;
}

} // namespace
