// The fast PNG reader against OpenImageIO's own reading of the same files: grey and RGB, 8 and
// 16 bits, with rows that make libpng pick every filter; a damaged file names itself.
#include "image_file.h"
#include "png_reader.h"

#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A w × h image of channels channels whose rows mix smooth ramps, noise and flat runs, so the
// writer's adaptive filtering uses all five filters.
std::vector<float> Pattern(int w, int h, int channels) {
    // One float per channel per pixel, interleaved row by row, the layout OpenImageIO's
    // write_image takes for a FLOAT buffer.
    std::vector<float> v(size_t(w) * size_t(h) * size_t(channels));
    // A fixed seed makes every call with the same size give the same values, so a picture can be
    // rebuilt for comparison.
    unsigned seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                // One linear congruential step per sample; bits 16 to 23 of the state become the
                // noise byte, scaled to 0..1.
                seed = seed * 1103515245u + 12345u;
                const float noise = float((seed >> 16) & 0xff) / 255.0f;
                // Offsetting the ramp by 7 per channel keeps the channels of a pixel from being
                // equal.
                const float ramp = float(x + c * 7) / float(w);
                // Row y % 3 picks the kind: 0 a ramp, 1 noise, 2 flat runs of 8 pixels alternating
                // 0 and 1.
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
    // An odd width of 67 keeps row lengths off any power of two for both 8- and 16-bit samples.
    const int w = 67, h = 23;
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channel(s), " + c.type.c_str());
        // Every case reuses one path, so each case's file overwrites the last and is removed at
        // the end.
        const fs::path path = fs::path(testing::TempDir()) / "ovrin_png_reader_test.png";
        auto out = OIIO::ImageOutput::create(path.string());
        ASSERT_TRUE(out);
        const OIIO::ImageSpec spec(w, h, c.channels, c.type);
        ASSERT_TRUE(out->open(path.string(), spec));
        // The floats go in as they are; OpenImageIO turns them into the file's 8- or 16-bit
        // samples.
        ASSERT_TRUE(out->write_image(OIIO::TypeDesc::FLOAT, Pattern(w, h, c.channels).data()));
        ASSERT_TRUE(out->close());

        host::ImagePixels fast;
        std::string error;
        // These four kinds are ones the fast reader must take itself, so anything but Done fails
        // the case.
        ASSERT_EQ(host::ReadPlainPng(path.string(), fast, error), host::PngRead::Done) << error;
        auto in = OIIO::ImageInput::open(path.string());
        ASSERT_TRUE(in);
        std::vector<float> expected(size_t(w) * size_t(h) * size_t(c.channels));
        // OpenImageIO's own float reading of the file is the reference the fast reader is held to.
        ASSERT_TRUE(in->read_image(0, 0, 0, c.channels, OIIO::TypeDesc::FLOAT, expected.data()));
        ASSERT_EQ(fast.width, w);
        ASSERT_EQ(fast.height, h);
        int mismatches = 0;
        // The fast reader always gives four floats per pixel: grey fills r, g and b from its one
        // sample and alpha is 1, so a grey pixel's three colour slots are each compared with
        // expected index 0.
        for (size_t p = 0; p < size_t(w) * size_t(h); ++p)
            for (int k = 0; k < 4; ++k) {
                const float want =
                    k == 3 ? 1.0f
                           : expected[p * size_t(c.channels) + size_t(c.channels == 3 ? k : 0)];
                // Comparison is exact, so any rounding difference in turning samples into floats
                // counts as a mismatch.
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
        // Four channels make an RGBA file, a kind the fast reader declines.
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
    // Halving the file cuts into the compressed pixel data, so decoding runs out before all rows
    // are filled.
    fs::resize_file(cut, fs::file_size(cut) / 2);
    EXPECT_EQ(host::ReadPlainPng(cut.string(), image, error), host::PngRead::Failed);
    EXPECT_EQ(error,
              "cannot read image \"" + cut.string() + "\": its compressed pixels are damaged");
    fs::remove(path);
    fs::remove(cut);
}

// A PNG file of its header alone: 8-bit grey, width × height, and an empty compressed stream
// (the fast reader does not check the chunks' CRCs, left 0).
void WritePngHeader(const fs::path& path, std::uint32_t width, std::uint32_t height) {
    // The eight-byte PNG signature, given with its length so the string holds exactly those bytes.
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // Appends v as four bytes, most significant first, the byte order PNG uses for its integers.
    auto add32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char((v >> shift) & 0xff);
    };
    // Each chunk is its data length, its four-letter type, its data and a CRC, written as 0 here.
    auto chunk = [&](const char* type, const std::string& data) {
        add32(std::uint32_t(data.size()));
        bytes += type;
        bytes += data;
        add32(0);
    };
    std::string ihdr;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr += char((v >> shift) & 0xff);
    ihdr += std::string("\x08\x00\x00\x00\x00", 5); // 8 bits, grey, not interlaced
    chunk("IHDR", ihdr);
    chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    chunk("IEND", "");
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(PngReader, AnImageBeyondTheLimitsIsRefusedFromItsHeaderAsOpenImageIORefusesIt) {
    // The same 8 × 4 picture as grey (the fast reader's) and as RGBA (OpenImageIO's).
    const fs::path grey = fs::path(testing::TempDir()) / "ovrin_png_limits_grey.png";
    const fs::path rgba = fs::path(testing::TempDir()) / "ovrin_png_limits_rgba.png";
    for (const auto& [path, channels] : {std::pair{grey, 1}, std::pair{rgba, 4}}) {
        auto out = OIIO::ImageOutput::create(path.string());
        ASSERT_TRUE(out);
        ASSERT_TRUE(
            out->open(path.string(), OIIO::ImageSpec(8, 4, channels, OIIO::TypeDesc::UINT8)));
        ASSERT_TRUE(out->write_image(OIIO::TypeDesc::FLOAT, Pattern(8, 4, channels).data()));
        ASSERT_TRUE(out->close());
    }
    // A header claiming 20000 × 20000 pixels (400 MB of rows, 6.4 GB of float pixels) over
    // almost no data, and one a little too wide.
    const fs::path huge = fs::path(testing::TempDir()) / "ovrin_png_limits_huge.png";
    const fs::path wide = fs::path(testing::TempDir()) / "ovrin_png_limits_wide.png";
    // 20000 × 20000 is 400000000 pixels, well past host::maxImagePixels, shown in the message as
    // 268435456.
    WritePngHeader(huge, 20000, 20000);
    // 3000 × 2 is only 6000 pixels, so only the side limit of 2048 can refuse it.
    WritePngHeader(wide, 3000, 2);
    struct Case {
        fs::path path;
        size_t maxPixels;
        int maxSide;
        std::string error; // after 'image "PATH" '
    } cases[] = {
        {grey, 16, 0, "is 8 x 4 pixels, more than the 16 an image may have"},
        {rgba, 16, 0, "is 8 x 4 pixels, more than the 16 an image may have"},
        {grey, 32, 4, "is too large (8 x 4)"},
        {rgba, 32, 4, "is too large (8 x 4)"},
        {huge, host::maxImagePixels, 0,
         "is 20000 x 20000 pixels, more than the 268435456 an image may have"},
        {wide, host::maxImagePixels, 2048, "is too large (3000 x 2)"},
    };
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.filename().string() + " " + c.error);
        host::ImagePixels image;
        std::string error;
        EXPECT_FALSE(host::ReadImageFile(c.path.string(), image, error, c.maxPixels, c.maxSide));
        EXPECT_EQ(error, "image \"" + c.path.string() + "\" " + c.error);
        // A refused image leaves no pixels allocated.
        EXPECT_EQ(image.rgba.size(), 0u);
        ++checked;
    }
    EXPECT_EQ(checked, 6);
    host::ImagePixels image;
    std::string error;
    // The huge file is 8-bit grey, a kind the fast reader takes, so it answers Failed rather than
    // NotTaken.
    EXPECT_EQ(host::ReadPlainPng(huge.string(), image, error), host::PngRead::Failed);
    for (const fs::path& p : {grey, rgba, huge, wide})
        fs::remove(p);
}

} // namespace
