#include "image_file.h"

#include "input_file.h"
#include "library_noise.h"
#include "png_reader.h"

#include <OpenImageIO/imageio.h>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace host {

namespace {

// The library's message and what it wrote to standard error meanwhile, as one line: their lines
// trimmed, each said once, joined by "; ".
std::string reason(const std::string& message, LibraryNoise& noise) {
    std::vector<std::string> parts;
    for (const std::string& text : {message, noise.Take()}) {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = std::min(text.find_first_of("\n;", start), text.size());
            const size_t first = text.find_first_not_of(" \t\r", start);
            size_t last = text.find_last_not_of(" \t\r", end - 1);
            if (first < end && last != std::string::npos && last >= first) {
                std::string part = text.substr(first, last - first + 1);
                if (std::find(parts.begin(), parts.end(), part) == parts.end())
                    parts.push_back(std::move(part));
            }
            start = end + 1;
        }
    }
    std::string line;
    for (const std::string& part : parts)
        line += (line.empty() ? "" : "; ") + part;
    return line.empty() ? "unreadable" : line;
}

} // namespace

namespace {

bool readImage(const std::string& path, ImagePixels& out, std::string& error, size_t maxPixels,
               int maxSide, AlphaForm alpha);

} // namespace

std::string ImageSizeProblem(const std::string& path, size_t width, size_t height, size_t maxPixels,
                             int maxSide) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width * height > maxPixels)
        return "image \"" + path + "\" is " + size + " pixels, more than the " +
               std::to_string(maxPixels) + " an image may have";
    if (maxSide > 0 && (width > size_t(maxSide) || height > size_t(maxSide)))
        return "image \"" + path + "\" is too large (" + size + ")";
    return "";
}

bool ReadImageFile(const std::string& path, ImagePixels& out, std::string& error, size_t maxPixels,
                   int maxSide, AlphaForm alpha) {
    // The image library throws when the system refuses it memory or its worker threads.
    try {
        return readImage(path, out, error, maxPixels, maxSide, alpha);
    } catch (const std::exception& e) {
        error = "cannot read image \"" + path + "\": " + e.what();
        return false;
    }
}

namespace {

// Divides colour by alpha where alpha is above 0 (fully transparent pixels keep their colour).
void unassociate(ImagePixels& image) {
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        float* p = &image.rgba[i];
        if (p[3] > 0.0f && p[3] != 1.0f)
            for (int c = 0; c < 3; ++c)
                p[c] /= p[3];
    }
}

bool readImage(const std::string& path, ImagePixels& out, std::string& error, size_t maxPixels,
               int maxSide, AlphaForm alpha) {
    const std::string problem = InputFileProblem(path);
    if (!problem.empty()) {
        error = "cannot read image \"" + path + "\": " + problem;
        return false;
    }
    // Plain grey and RGB PNG files (what image sequences are made of) take the fast reader.
    switch (ReadPlainPng(path, out, error, maxPixels, maxSide)) {
    case PngRead::Done:
        return true;
    case PngRead::Failed:
        return false;
    case PngRead::NotTaken:
        break;
    }
    LibraryNoise noise;
    // Files that store straight colour (PNG, TIFF) keep it when that is what is asked for.
    OIIO::ImageSpec config;
    if (alpha == AlphaForm::Straight)
        config.attribute("oiio:UnassociatedAlpha", 1);
    auto in = OIIO::ImageInput::open(path, &config);
    if (!in) {
        error = "cannot read image \"" + path + "\": " + reason(OIIO::geterror(), noise);
        return false;
    }
    const OIIO::ImageSpec& spec = in->spec();
    const int channels = spec.nchannels;
    if (spec.width <= 0 || spec.height <= 0 || channels <= 0) {
        error = "image \"" + path + "\" has no pixels";
        return false;
    }
    if (std::string tooLarge =
            ImageSizeProblem(path, size_t(spec.width), size_t(spec.height), maxPixels, maxSide);
        !tooLarge.empty()) {
        error = std::move(tooLarge);
        return false;
    }
    if (channels > 1024) {
        error = "image \"" + path + "\" has " + std::to_string(channels) +
                " channels, more than the 1024 an image may have";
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
        error = "cannot read image \"" + path + "\": " + reason(in->geterror(), noise);
        return false;
    };
    ImagePixels image; // out stays as it was until the read succeeds
    image.width = spec.width;
    image.height = spec.height;
    image.rgba.assign(count * 4, 1.0f);
    image.hasAlpha = alphaChannel >= 0;
    // The reader hands colour multiplied by alpha unless it kept the file's straight colour.
    const bool divide = alpha == AlphaForm::Straight && image.hasAlpha &&
                        spec.get_int_attribute("oiio:UnassociatedAlpha", 0) == 0;
    // RGB and RGBA files (alpha, if any, fourth) are read straight into the RGBA pixels: no
    // second copy of a large panorama, no extra pass over it.
    if (channels >= 3 && (alphaChannel < 0 || alphaChannel == 3)) {
        if (!readInto(alphaChannel == 3 ? 4 : 3, image.rgba.data(), 4 * sizeof(float)))
            return false;
        if (divide)
            unassociate(image);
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
    if (divide)
        unassociate(image);
    out = std::move(image);
    return true;
}

} // namespace

} // namespace host
