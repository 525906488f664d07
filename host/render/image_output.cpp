#include "image_output.h"

#include "file_replace.h"
#include "png_writer.h"

#include <OpenImageIO/imageio.h>
#include <OpenImageIO/parallel.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

namespace host {

namespace {

struct FileFormat {
    const char* extensions[2]; // lower case, with the dot
    const char* oiioName;      // OpenImageIO's writer, for all but PNG
    int channels;              // RGBA, or RGB without alpha
    bool integer;              // 8 or 16 bit; false: float
    bool unassociated;         // the file stores colour divided by alpha
    bool png;                  // written by our own encoder (png_writer.h)
};

constexpr FileFormat formats[] = {
    {{".exr", nullptr}, "openexr", 4, false, false, false},
    {{".png", nullptr}, "png", 4, true, true, true},
    {{".tif", ".tiff"}, "tiff", 4, true, false, false},
    {{".jpg", ".jpeg"}, "jpeg", 3, true, false, false},
};

// The samples of an integer file, made in one pass over the float RGBA pixels: colour divided
// by alpha first when the format stores it so (in float, before any rounding; transparent
// pixels stay black), then clamped to 0..1, scaled to the type's range and rounded half up, as
// OpenImageIO's own conversion does; NaN becomes 0. channels is 4 (RGBA) or 3 (RGB, colour as
// it stands). Handing the writer samples of its own type spares it a float copy of the frame
// and a second conversion pass.
template <typename T, int channels, bool unassociate>
void QuantiseInto(const float* src, size_t count, T* dst) {
    constexpr float top = float(std::numeric_limits<T>::max());
    for (size_t i = 0; i < count; ++i) {
        const float* p = src + 4 * i;
        float scale = 1.0f;
        if constexpr (unassociate)
            scale = p[3] > 0.0f ? 1.0f / p[3] : 0.0f;
        for (int c = 0; c < channels; ++c) {
            const float v = c < 3 ? p[c] * scale : p[c];
            const float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
            dst[size_t(channels) * i + size_t(c)] = T(clamped * top + 0.5f);
        }
    }
}

template <typename T>
std::vector<T> Quantised(const ImagePixels& image, int channels, bool unassociate) {
    const size_t count = size_t(image.width) * size_t(image.height);
    std::vector<T> out(count * size_t(channels));
    // The channel count and the division as constants: the loop then runs in SIMD registers.
    const float* in = image.rgba.data();
    if (channels == 3)
        unassociate ? QuantiseInto<T, 3, true>(in, count, out.data())
                    : QuantiseInto<T, 3, false>(in, count, out.data());
    else
        unassociate ? QuantiseInto<T, 4, true>(in, count, out.data())
                    : QuantiseInto<T, 4, false>(in, count, out.data());
    return out;
}

const FileFormat* FormatFor(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const FileFormat& f : formats)
        for (const char* e : f.extensions)
            if (e && ext == e)
                return &f;
    return nullptr;
}

// A name beside the target that no other write of this process uses at the same time.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); !from.empty() && at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Writes width × height pixels of type (pixelBytes apart) to path through OpenImageIO's writer
// for format. False with OpenImageIO's message in reason.
bool WriteThroughOiio(const std::string& path, const FileFormat& format, int width, int height,
                      OIIO::TypeDesc type, const void* pixels, OIIO::stride_t pixelBytes,
                      std::string& reason) {
    std::unique_ptr<OIIO::ImageOutput> out = OIIO::ImageOutput::create(format.oiioName);
    if (!out) {
        reason = "no writer for this format (" + OIIO::geterror() + ")";
        return false;
    }
    OIIO::ImageSpec spec(width, height, format.channels, type);
    if (format.channels == 4)
        spec.alpha_channel = 3;
    if (std::string(format.oiioName) == "jpeg") {
        spec.attribute("Compression", "jpeg:95");
        spec.attribute("jpeg:subsampling", "4:4:4"); // full colour resolution for renders
    }
    if (format.unassociated)
        spec.attribute("oiio:UnassociatedAlpha", 1);
    if (!out->open(path, spec)) {
        reason = out->geterror();
        return false;
    }
    if (!out->write_image(type, pixels, pixelBytes)) {
        reason = out->geterror();
        out->close();
        return false;
    }
    if (!out->close()) {
        reason = out->geterror();
        return false;
    }
    return true;
}

} // namespace

std::string ExpandFrameNumber(const std::string& path, Int32 frame) {
    const size_t nameStart =
        path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
    const std::string digits = std::to_string(frame < 0 ? -Int64(frame) : Int64(frame));
    std::string out = path.substr(0, nameStart);
    for (size_t i = nameStart; i < path.size();) {
        if (path[i] != '#') {
            out += path[i++];
            continue;
        }
        size_t run = 0;
        while (i < path.size() && path[i] == '#')
            ++run, ++i;
        if (frame < 0)
            out += '-';
        if (digits.size() < run)
            out.append(run - digits.size(), '0');
        out += digits;
    }
    return out;
}

struct ImageFileWriter::State {
    std::string path, what; // what: the start of every error line
    std::filesystem::path target, tmp;
    const ImagePixels* image = nullptr;
    const FileFormat* format = nullptr;
    OIIO::TypeDesc type = OIIO::TypeDesc::FLOAT;
    std::unique_ptr<PngEncoder> png;
    std::string reason; // why the one part of an OpenImageIO write failed
    bool written = false;
    bool finished = false;

    bool Fail(const std::string& why, std::string& error) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        error = what + Replace(why, tmp.string(), path);
        finished = true;
        return false;
    }
};

ImageFileWriter::ImageFileWriter() = default;

ImageFileWriter::~ImageFileWriter() {
    if (state_ && !state_->finished) {
        std::error_code ignored;
        std::filesystem::remove(state_->tmp, ignored);
    }
}

bool ImageFileWriter::Open(const std::string& path, const ImagePixels& image,
                           const ImageWriteOptions& options, std::string& error) {
    state_.reset();
    auto st = std::make_unique<State>();
    st->path = path;
    st->what = "cannot write image \"" + path + "\": ";
    const std::string& what = st->what;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        error = what + "the image has no pixels";
        return false;
    }
    st->target = std::filesystem::path(path);
    const FileFormat* format = FormatFor(st->target);
    if (!format) {
        error = what + "unknown file type \"" + st->target.extension().string() +
                "\" (use .exr, .png, .tif or .jpg)";
        return false;
    }
    OIIO::TypeDesc type = OIIO::TypeDesc::FLOAT;
    if (format->integer && format->channels == 4) {
        if (options.bitsPerChannel != 8 && options.bitsPerChannel != 16) {
            error = what + std::to_string(options.bitsPerChannel) +
                    " bits per channel is not offered (use 8 or 16)";
            return false;
        }
        type = options.bitsPerChannel == 16 ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8;
    } else if (format->integer) {
        type = OIIO::TypeDesc::UINT8;
    }
    const std::filesystem::path folder =
        st->target.has_parent_path() ? st->target.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = what + "the folder \"" + folder.string() + "\" does not exist";
        return false;
    }
    st->tmp = TemporaryPathBeside(st->target);
    st->image = &image;
    st->format = format;
    st->type = type;
    if (format->png) {
        // Our own encoder: bands of rows compressed as separate parts (png_writer.h), each row
        // quantised as its band needs it.
        PngImage png;
        png.width = image.width;
        png.height = image.height;
        png.channels = format->channels;
        png.bits = type == OIIO::TypeDesc::UINT16 ? 16 : 8;
        const ImagePixels* pixels = &image;
        const int channels = format->channels, width = image.width;
        if (png.bits == 8) {
            png.row = [pixels, channels, width](int y, std::uint8_t* out) {
                const float* in = pixels->Pixel(0, y);
                channels == 3 ? QuantiseInto<std::uint8_t, 3, true>(in, size_t(width), out)
                              : QuantiseInto<std::uint8_t, 4, true>(in, size_t(width), out);
            };
        } else {
            png.row = [pixels, channels, width](int y, std::uint8_t* out) {
                const size_t count = size_t(width) * size_t(channels);
                std::vector<std::uint16_t> samples(count);
                const float* in = pixels->Pixel(0, y);
                channels == 3
                    ? QuantiseInto<std::uint16_t, 3, true>(in, size_t(width), samples.data())
                    : QuantiseInto<std::uint16_t, 4, true>(in, size_t(width), samples.data());
                for (size_t i = 0; i < count; ++i) { // big-endian, as PNG stores them
                    out[2 * i] = std::uint8_t(samples[i] >> 8);
                    out[2 * i + 1] = std::uint8_t(samples[i]);
                }
            };
        }
        st->png = std::make_unique<PngEncoder>(std::move(png));
    }
    state_ = std::move(st);
    return true;
}

int ImageFileWriter::Parts() const {
    if (!state_)
        return 0;
    return state_->png ? state_->png->Bands() : 1;
}

void ImageFileWriter::WritePart(int part) {
    State& st = *state_;
    if (st.png) {
        st.png->CompressBand(part);
        return;
    }
    // Formats OpenImageIO writes: one part, the whole file.
    const ImagePixels& image = *st.image;
    const FileFormat& format = *st.format;
    std::vector<std::uint8_t> samples8;
    std::vector<std::uint16_t> samples16;
    const void* pixels = image.rgba.data();
    OIIO::stride_t pixelBytes = 4 * sizeof(float); // float files take the RGBA as it stands
    if (st.type == OIIO::TypeDesc::UINT8) {
        samples8 = Quantised<std::uint8_t>(image, format.channels, format.unassociated);
        pixels = samples8.data();
        pixelBytes = format.channels;
    } else if (st.type == OIIO::TypeDesc::UINT16) {
        samples16 = Quantised<std::uint16_t>(image, format.channels, format.unassociated);
        pixels = samples16.data();
        pixelBytes = format.channels * 2;
    }
    st.written = WriteThroughOiio(st.tmp.string(), format, image.width, image.height, st.type,
                                  pixels, pixelBytes, st.reason);
}

bool ImageFileWriter::Finish(std::string& error) {
    if (!state_) {
        error = "no image file is being written";
        return false;
    }
    State& st = *state_;
    if (st.png) {
        std::string reason;
        if (!st.png->WriteFile(st.tmp.string(), reason))
            return st.Fail(reason, error);
    } else if (!st.written) {
        return st.Fail(st.reason, error);
    }
    std::string reason;
    if (!ReplaceWithTemporary(st.tmp, st.target, reason))
        return st.Fail(reason, error);
    st.finished = true;
    return true;
}

bool WriteImageFile(const std::string& path, const ImagePixels& image,
                    const ImageWriteOptions& options, std::string& error) {
    ImageFileWriter writer;
    if (!writer.Open(path, image, options, error))
        return false;
    OIIO::parallel_for(
        0, writer.Parts(), [&](int32_t part) { writer.WritePart(part); },
        OIIO::paropt(options.threads > 0 ? options.threads : 0, OIIO::paropt::SplitDir::Y, 1));
    return writer.Finish(error);
}

} // namespace host
