// The fast PNG reader against OpenImageIO's own reading of the same files: grey and RGB, 8 and
// 16 bits, with rows that make libpng pick every filter; a damaged file names itself.
#include "image_file.h"
#include "png_reader.h"

#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A w × h image of channels channels whose rows mix smooth ramps, noise and flat runs, so the
// writer's adaptive filtering uses all five filters.
std::vector<float> Pattern(int w, int h, int channels) {
    std::vector<float> v(size_t(w) * size_t(h) * size_t(channels));
    unsigned seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                seed = seed * 1103515245u + 12345u;
                const float noise = float((seed >> 16) & 0xff) / 255.0f;
                const float ramp = float(x + c * 7) / float(w);
                v[(size_t(y) * size_t(w) + size_t(x)) * size_t(channels) + size_t(c)] =
                    y % 3 == 0 ? ramp : (y % 3 == 1 ? noise : float((x / 8) % 2));
            }
    return v;
}

TEST(PngReader, ReadsGreyAndRgbOf8And16BitsAsOpenImageIODoes) {
    struct Case {
        int channels;
        OIIO::TypeDesc type;
    } cases[] = {{3, OIIO::TypeDesc::UINT8},
                 {3, OIIO::TypeDesc::UINT16},
                 {1, OIIO::TypeDesc::UINT8},
                 {1, OIIO::TypeDesc::UINT16}};
    const int w = 67, h = 23;
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channel(s), " + c.type.c_str());
        const fs::path path = fs::path(testing::TempDir()) / "ovrin_png_reader_test.png";
        auto out = OIIO::ImageOutput::create(path.string());
        ASSERT_TRUE(out);
        const OIIO::ImageSpec spec(w, h, c.channels, c.type);
        ASSERT_TRUE(out->open(path.string(), spec));
        ASSERT_TRUE(out->write_image(OIIO::TypeDesc::FLOAT, Pattern(w, h, c.channels).data()));
        ASSERT_TRUE(out->close());

        host::ImagePixels fast;
        std::string error;
        ASSERT_EQ(host::ReadPlainPng(path.string(), fast, error), host::PngRead::Done) << error;
        auto in = OIIO::ImageInput::open(path.string());
        ASSERT_TRUE(in);
        std::vector<float> expected(size_t(w) * size_t(h) * size_t(c.channels));
        ASSERT_TRUE(in->read_image(0, 0, 0, c.channels, OIIO::TypeDesc::FLOAT, expected.data()));
        ASSERT_EQ(fast.width, w);
        ASSERT_EQ(fast.height, h);
        int mismatches = 0;
        for (size_t p = 0; p < size_t(w) * size_t(h); ++p)
            for (int k = 0; k < 4; ++k) {
                const float want =
                    k == 3 ? 1.0f
                           : expected[p * size_t(c.channels) + size_t(c.channels == 3 ? k : 0)];
                mismatches += fast.rgba[p * 4 + size_t(k)] != want;
            }
        EXPECT_EQ(mismatches, 0);
        fs::remove(path);
        ++checked;
    }
    EXPECT_EQ(checked, 4);
}

TEST(PngReader, LeavesOtherKindsToOthersAndNamesADamagedFile) {
    const fs::path path = fs::path(testing::TempDir()) / "ovrin_png_reader_rgba.png";
    {
        auto out = OIIO::ImageOutput::create(path.string());
        ASSERT_TRUE(out);
        ASSERT_TRUE(out->open(path.string(), OIIO::ImageSpec(8, 4, 4, OIIO::TypeDesc::UINT8)));
        ASSERT_TRUE(out->write_image(OIIO::TypeDesc::FLOAT, Pattern(8, 4, 4).data()));
        ASSERT_TRUE(out->close());
    }
    host::ImagePixels image;
    std::string error;
    EXPECT_EQ(host::ReadPlainPng(path.string(), image, error), host::PngRead::NotTaken);
    EXPECT_TRUE(host::ReadImageFile(path.string(), image, error)) << error; // OpenImageIO reads it

    // An RGB file whose compressed pixels are cut short.
    const fs::path cut = fs::path(testing::TempDir()) / "ovrin_png_reader_cut.png";
    {
        auto out = OIIO::ImageOutput::create(cut.string());
        ASSERT_TRUE(out);
        ASSERT_TRUE(out->open(cut.string(), OIIO::ImageSpec(64, 64, 3, OIIO::TypeDesc::UINT8)));
        ASSERT_TRUE(out->write_image(OIIO::TypeDesc::FLOAT, Pattern(64, 64, 3).data()));
        ASSERT_TRUE(out->close());
    }
    fs::resize_file(cut, fs::file_size(cut) / 2);
    EXPECT_EQ(host::ReadPlainPng(cut.string(), image, error), host::PngRead::Failed);
    EXPECT_EQ(error,
              "cannot read image \"" + cut.string() + "\": its compressed pixels are damaged");
    fs::remove(path);
    fs::remove(cut);
}

} // namespace
