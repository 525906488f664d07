#include "test_image.h"

#include <OpenImageIO/imageio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <unistd.h>

namespace testing_support {

bool WriteRgbImage(const std::string& path, int width, int height, const std::vector<float>& rgb) {
    if (rgb.size() != size_t(width) * size_t(height) * 3)
        return false;
    auto out = OIIO::ImageOutput::create(path);
    if (!out)
        return false;
    const OIIO::ImageSpec spec(width, height, 3, OIIO::TypeDesc::FLOAT);
    return out->open(path, spec) && out->write_image(OIIO::TypeDesc::FLOAT, rgb.data()) &&
           out->close();
}

bool ReadRgbaImage(const std::string& path, int& width, int& height, std::vector<float>& rgba) {
    auto in = OIIO::ImageInput::open(path);
    if (!in)
        return false;
    const OIIO::ImageSpec& spec = in->spec();
    width = spec.width;
    height = spec.height;
    rgba.assign(size_t(width) * size_t(height) * 4, 1.0f);
    const int channels = std::min(spec.nchannels, 4);
    // Each pixel's channels land at the start of its 4-float slot.
    return in->read_image(0, 0, 0, channels, OIIO::TypeDesc::FLOAT, rgba.data(),
                          4 * sizeof(float)) &&
           in->close();
}

std::string TempImagePath(const std::string& name) {
    static std::atomic<int> counter{0};
    return testing::TempDir() + "ovrin_" + std::to_string(getpid()) + "_" +
           std::to_string(counter++) + "_" + name;
}

} // namespace testing_support
