#include "image_file.h"

#include "png_reader.h"

#include <OpenImageIO/imageio.h>

#include <utility>

namespace host {

bool ReadImageFile(const std::string& path, ImagePixels& out, std::string& error) {
    // Plain grey and RGB PNG files (what image sequences are made of) take the fast reader.
    switch (ReadPlainPng(path, out, error)) {
    case PngRead::Done:
        return true;
    case PngRead::Failed:
        return false;
    case PngRead::NotTaken:
        break;
    }
    auto in = OIIO::ImageInput::open(path);
    if (!in) {
        error = "cannot read image \"" + path + "\": " + OIIO::geterror();
        return false;
    }
    const OIIO::ImageSpec& spec = in->spec();
    const int channels = spec.nchannels;
    if (spec.width <= 0 || spec.height <= 0 || channels <= 0) {
        error = "image \"" + path + "\" has no pixels";
        return false;
    }
    const size_t count = size_t(spec.width) * size_t(spec.height);
    const int alphaChannel =
        spec.alpha_channel >= 0 ? spec.alpha_channel : (channels == 4 ? 3 : -1);
    // Reads the first `read` channels as floats into data, a pixel every stride bytes; false
    // with the message in error.
    auto readInto = [&](int read, float* data, OIIO::stride_t stride) {
        if (in->read_image(0, 0, 0, read, OIIO::TypeDesc::FLOAT, data, stride))
            return true;
        error = "cannot read image \"" + path + "\": " + in->geterror();
        return false;
    };
    ImagePixels image; // out stays as it was until the read succeeds
    image.width = spec.width;
    image.height = spec.height;
    image.rgba.assign(count * 4, 1.0f);
    // RGB and RGBA files (alpha, if any, fourth) are read straight into the RGBA pixels: no
    // second copy of a large panorama, no extra pass over it.
    if (channels >= 3 && (alphaChannel < 0 || alphaChannel == 3)) {
        if (!readInto(alphaChannel == 3 ? 4 : 3, image.rgba.data(), 4 * sizeof(float)))
            return false;
        out = std::move(image);
        return true;
    }
    std::vector<float> raw(count * size_t(channels));
    if (!readInto(channels, raw.data(), OIIO::AutoStride))
        return false;
    for (size_t i = 0; i < count; ++i) {
        const float* src = &raw[i * size_t(channels)];
        float* dst = &image.rgba[i * 4];
        if (channels < 3) {
            dst[0] = dst[1] = dst[2] = src[0];
        } else {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
        if (alphaChannel >= 0)
            dst[3] = src[alphaChannel];
    }
    out = std::move(image);
    return true;
}

} // namespace host
