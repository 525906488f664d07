/*
 * Decodes one narrow kind of PNG into float RGBA. It reads the whole file and checks the signature
 * and IHDR, and it returns NotTaken for anything other than 8- or 16-bit grey or RGB without
 * interlace or tRNS. It then joins the IDAT chunks and inflates them in one libdeflate call into a
 * buffer of exactly height rows, each a filter byte plus pixels. Each row is then unfiltered
 * against the one above and widened. The file bytes and the compressed stream are released once
 * the next stage no longer needs them.
 */
#include "png_reader.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace host {

namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(f.get());
    if (size < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0)
        return false;
    bytes.resize(size_t(size));
    // A read that returns fewer bytes than ftell reported fails the whole load.
    return std::fread(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
}

std::uint8_t Paeth(int a, int b, int c) {
    // Picks whichever of left, above and upper-left is nearest to left + above - upper-left, with
    // ties going to left and then to above. For a=10, b=20, c=15: p=15, the distances are 5, 5 and
    // 0, so the result is 15.
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    return std::uint8_t(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

// Undoes row's filter in place (row: the filter byte, then bytes bytes), previous being the
// unfiltered row above (zeros for the first). False for an unknown filter.
bool Unfilter(std::uint8_t* row, const std::uint8_t* previous, size_t bytes, size_t bpp) {
    std::uint8_t* x = row + 1;
    switch (row[0]) {
    case 0:
        return true;
    case 1:
        for (size_t i = bpp; i < bytes; ++i)
            x[i] = std::uint8_t(x[i] + x[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < bytes; ++i)
            x[i] = std::uint8_t(x[i] + previous[i]);
        return true;
    case 3:
        for (size_t i = 0; i < bytes; ++i)
            x[i] = std::uint8_t(x[i] + ((i >= bpp ? x[i - bpp] : 0) + previous[i]) / 2);
        return true;
    case 4:
        for (size_t i = 0; i < bytes; ++i)
            x[i] = std::uint8_t(x[i] + Paeth(i >= bpp ? x[i - bpp] : 0, previous[i],
                                             i >= bpp ? previous[i - bpp] : 0));
        return true;
    default:
        return false;
    }
}

} // namespace

PngRead ReadPlainPng(const std::string& path, ImagePixels& out, std::string& error,
                     size_t maxPixels, int maxSide) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> file;
    // 8 + 25 is the signature plus one whole IHDR chunk (length, type, 13 data bytes, CRC), so the
    // header fields read at offsets 16 to 28 lie inside the buffer.
    if (!ReadWholeFile(path, file) || file.size() < 8 + 25 ||
        std::memcmp(file.data(), signature, 8) != 0 || std::memcmp(&file[12], "IHDR", 4) != 0)
        return PngRead::NotTaken;
    const std::uint8_t* ihdr = &file[16];
    const std::uint32_t width = BigEndian32(ihdr), height = BigEndian32(ihdr + 4);
    const int bits = ihdr[8], colorType = ihdr[9], interlace = ihdr[12];
    // Sides over 2^20 and colour types other than 0 (grey) and 2 (RGB) are left to the general
    // reader.
    if ((bits != 8 && bits != 16) || (colorType != 0 && colorType != 2) || interlace != 0 ||
        width == 0 || height == 0 || width > (1u << 20) || height > (1u << 20))
        return PngRead::NotTaken;
    if (std::string tooLarge = ImageSizeProblem(path, width, height, maxPixels, maxSide);
        !tooLarge.empty()) {
        error = std::move(tooLarge);
        return PngRead::Failed;
    }

    // The zlib stream, gathered from the IDAT chunks; transparency (tRNS) is left to others.
    std::vector<std::uint8_t> stream;
    size_t at = 8;
    while (at + 12 <= file.size()) {
        const size_t length = BigEndian32(&file[at]);
        const std::uint8_t* type = &file[at + 4];
        // A chunk whose length runs past the end of the file ends the scan, keeping the IDAT data
        // gathered so far.
        if (length > file.size() - at - 12)
            break;
        // A tRNS chunk anywhere before IEND hands the whole file to the general reader, since this
        // one always writes alpha 1.
        if (std::memcmp(type, "tRNS", 4) == 0)
            return PngRead::NotTaken;
        if (std::memcmp(type, "IDAT", 4) == 0)
            stream.insert(stream.end(), &file[at + 8], &file[at + 8 + length]);
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
        at += 12 + length;
    }
    file = {};

    // Example: 8-bit RGB 4 pixels wide has bpp 3, rowBytes 12 and 13 raw bytes per row with the
    // filter byte; 16-bit grey has bpp 2.
    const size_t channels = colorType == 2 ? 3 : 1, bpp = channels * size_t(bits / 8);
    const size_t rowBytes = size_t(width) * bpp;
    std::vector<std::uint8_t> raw(size_t(height) * (rowBytes + 1));
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    size_t got = 0;
    if (!inflater ||
        libdeflate_zlib_decompress(inflater.get(), stream.data(), stream.size(), raw.data(),
                                   raw.size(), &got) != LIBDEFLATE_SUCCESS ||
        got != raw.size()) {
        error = "cannot read image \"" + path + "\": its compressed pixels are damaged";
        return PngRead::Failed;
    }
    stream = {};

    ImagePixels image;
    image.width = int(width);
    image.height = int(height);
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    // Samples to float as OpenImageIO converts them: v / max, through a table.
    static const std::vector<float> from8 = [] {
        std::vector<float> t(256);
        for (int v = 0; v < 256; ++v)
            t[size_t(v)] = float(v) * (1.0f / 255.0f);
        return t;
    }();
    const std::vector<std::uint8_t> zeros(rowBytes, 0);
    // The first row is unfiltered against a row of zeros, which is what Up, Average and Paeth take
    // for the missing row above.
    const std::uint8_t* previous = zeros.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = &raw[size_t(y) * (rowBytes + 1)];
        if (!Unfilter(row, previous, rowBytes, bpp)) {
            error = "cannot read image \"" + path + "\": row " + std::to_string(y) +
                    " has an unknown filter";
            return PngRead::Failed;
        }
        const std::uint8_t* s = row + 1;
        float* d = &image.rgba[size_t(y) * size_t(width) * 4];
        // One loop per layout, so each runs without tests per sample.
        if (bits == 8 && channels == 3) {
            for (std::uint32_t x = 0; x < width; ++x, d += 4, s += 3)
                d[0] = from8[s[0]], d[1] = from8[s[1]], d[2] = from8[s[2]], d[3] = 1.0f;
        } else if (bits == 8) {
            for (std::uint32_t x = 0; x < width; ++x, d += 4, ++s)
                d[0] = d[1] = d[2] = from8[s[0]], d[3] = 1.0f;
        } else {
            for (std::uint32_t x = 0; x < width; ++x, d += 4, s += 2 * channels)
                for (size_t c = 0; c < 3; ++c) {
                    // In 16-bit samples the high byte comes first. Grey reads offset 0 for all
                    // three channels; RGB reads offsets 0, 2 and 4. Example: bytes 0x80, 0x00 give
                    // 32768 / 65535, about 0.5.
                    const size_t k = channels == 3 ? 2 * c : 0;
                    d[c] = float(unsigned(s[k]) << 8 | s[k + 1]) * (1.0f / 65535.0f);
                    d[3] = 1.0f;
                }
        }
        // The loops moved s to the row's end, so it is set back to make this now unfiltered row
        // the one above the next.
        s = row + 1;
        previous = s;
    }
    out = std::move(image);
    return PngRead::Done;
}

} // namespace host
