/*
 * Writes and reads float images through OpenImageIO, with the file format following the path's
 * extension. The RGB and RGBA writers share one helper that checks the buffer size before creating
 * the writer. TempImagePath makes names unique per process and per call.
 */
#include "test_image.h"

#include <OpenImageIO/imageio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <unistd.h>

namespace testing_support {

namespace {

bool writeImage(const std::string& path, int width, int height, int channels,
                const std::vector<float>& values) {
    // The buffer must hold exactly width × height × channels floats; a 2 × 2 RGB image needs 12.
    if (values.size() != size_t(width) * size_t(height) * size_t(channels))
        return false;
    auto out = OIIO::ImageOutput::create(path);
    if (!out)
        return false;
    OIIO::ImageSpec spec(width, height, channels, OIIO::TypeDesc::FLOAT);
    // Four-channel data is flagged as unassociated alpha, so its colour is taken as straight
    // rather than already multiplied by alpha.
    if (channels == 4)
        spec.attribute("oiio:UnassociatedAlpha", 1);
    return out->open(path, spec) && out->write_image(OIIO::TypeDesc::FLOAT, values.data()) &&
           out->close();
}

} // namespace

bool WriteRgbImage(const std::string& path, int width, int height, const std::vector<float>& rgb) {
    return writeImage(path, width, height, 3, rgb);
}

bool WriteRgbaImage(const std::string& path, int width, int height,
                    const std::vector<float>& rgba) {
    return writeImage(path, width, height, 4, rgba);
}

bool ReadRgbaImage(const std::string& path, int& width, int& height, std::vector<float>& rgba) {
    auto in = OIIO::ImageInput::open(path);
    if (!in)
        return false;
    const OIIO::ImageSpec& spec = in->spec();
    width = spec.width;
    height = spec.height;
    // Prefilled with 1, so a file without alpha leaves alpha 1 in every slot.
    rgba.assign(size_t(width) * size_t(height) * 4, 1.0f);
    const int channels = std::min(spec.nchannels, 4);
    // Each pixel's channels land at the start of its 4-float slot.
    return in->read_image(0, 0, 0, channels, OIIO::TypeDesc::FLOAT, rgba.data(),
                          4 * sizeof(float)) &&
           in->close();
}

std::string TempImagePath(const std::string& name) {
    // The atomic counter gives each call its own number, and the process id keeps test processes
    // that run in parallel apart.
    static std::atomic<int> counter{0};
    return testing::TempDir() + "ovrin_" + std::to_string(getpid()) + "_" +
           std::to_string(counter++) + "_" + name;
}

} // namespace testing_support
