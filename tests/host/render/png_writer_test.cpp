#include "png_writer.h"

#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sample i of a test image: smooth ramps with a pseudo-random term, so that rows differ, both
// filters win somewhere and every byte value occurs.
std::uint16_t Sample(size_t i, int bits) {
    std::uint32_t h = std::uint32_t(i) * 2654435761u;
    h ^= h >> 15;
    const std::uint32_t value = std::uint32_t(i * 7) + (h & 0x3f);
    return std::uint16_t(bits == 8 ? value & 0xff : (value * 257u + (h >> 16)) & 0xffff);
}

// Writes width × height × channels samples at bits with threads, reads the file back through
// OpenImageIO (libpng) in the file's own type and compares every sample.
void RoundTrip(int width, int height, int channels, int bits, int threads) {
    SCOPED_TRACE(::testing::Message()
                 << width << " x " << height << ", " << channels << " channels, " << bits
                 << " bits, " << threads << " threads");
    const size_t count = size_t(width) * size_t(height) * size_t(channels);
    std::vector<std::uint8_t> samples8(count);
    std::vector<std::uint16_t> samples16(count);
    for (size_t i = 0; i < count; ++i) {
        samples8[i] = std::uint8_t(Sample(i, 8));
        samples16[i] = Sample(i, 16);
    }
    host::PngImage image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.bits = bits;
    image.samples = bits == 8 ? static_cast<const void*>(samples8.data()) : samples16.data();

    const fs::path path =
        fs::temp_directory_path() / ("ovrin_png_writer_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(host::WritePngFile(path.string(), image, threads, error)) << error;

    OIIO::ImageSpec config; // the samples as stored, not multiplied by alpha
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto in = OIIO::ImageInput::open(path.string(), &config);
    ASSERT_TRUE(in) << OIIO::geterror();
    const OIIO::ImageSpec& spec = in->spec();
    EXPECT_EQ(spec.width, width);
    EXPECT_EQ(spec.height, height);
    EXPECT_EQ(spec.nchannels, channels);
    EXPECT_EQ(spec.format, bits == 8 ? OIIO::TypeDesc::UINT8 : OIIO::TypeDesc::UINT16);
    if (bits == 8) {
        std::vector<std::uint8_t> back(count);
        ASSERT_TRUE(in->read_image(0, 0, 0, channels, OIIO::TypeDesc::UINT8, back.data()))
            << in->geterror();
        EXPECT_EQ(back, samples8);
    } else {
        std::vector<std::uint16_t> back(count);
        ASSERT_TRUE(in->read_image(0, 0, 0, channels, OIIO::TypeDesc::UINT16, back.data()))
            << in->geterror();
        EXPECT_EQ(back, samples16);
    }
    in->close();
    fs::remove(path);
}

// Sizes around the encoder's 64-row bands: one row, less than a band, exactly one, one and a
// bit, several with a short last one; widths of one pixel (no left neighbour for Sub) and odd.
TEST(PngWriter, EverySampleReadsBackAcrossBandsChannelsDepthsAndThreads) {
    struct Size {
        int width, height;
    } sizes[] = {{1, 1}, {9, 7}, {5, 64}, {3, 65}, {37, 150}, {1, 200}};
    int cases = 0;
    for (const Size& size : sizes)
        for (int channels : {3, 4})
            for (int bits : {8, 16})
                for (int threads : {1, 3}) {
                    RoundTrip(size.width, size.height, channels, bits, threads);
                    ++cases;
                }
    EXPECT_EQ(cases, 48);
}

TEST(PngWriter, AnUnwritablePathGivesTheSystemsReason) {
    const std::uint8_t samples[3] = {1, 2, 3};
    host::PngImage image;
    image.width = image.height = 1;
    image.channels = 3;
    image.samples = samples;
    std::string error;
    EXPECT_FALSE(host::WritePngFile("/no/such/folder/out.png", image, 1, error));
    EXPECT_EQ(error, "No such file or directory");
}

} // namespace
