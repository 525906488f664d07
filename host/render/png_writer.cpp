#include "png_writer.h"

#include <OpenImageIO/parallel.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace host {

namespace {

// Rows per band: 64 rows of a 2048-wide RGBA frame are 512 KiB of input, enough that starting
// each band with an empty dictionary costs well under 1 % of the file's size.
constexpr int bandRows = 64;
constexpr int zlibLevel = 1;

enum : std::uint8_t { filterSub = 1, filterUp = 2 };

void PutBigEndian32(std::uint8_t* out, std::uint32_t v) {
    out[0] = std::uint8_t(v >> 24);
    out[1] = std::uint8_t(v >> 16);
    out[2] = std::uint8_t(v >> 8);
    out[3] = std::uint8_t(v);
}

// The filtered row (filter type byte first) for row, with previous the row above (all zero for
// the first row): Sub or Up, whichever has the smaller sum of the filtered bytes taken as signed
// values.
void FilterRow(const std::uint8_t* row, const std::uint8_t* previous, size_t bytes, int bpp,
               std::uint8_t* out) {
    unsigned long sub = 0, up = 0;
    for (size_t i = 0; i < bytes; ++i) {
        const std::uint8_t s = std::uint8_t(row[i] - (i >= size_t(bpp) ? row[i - bpp] : 0));
        const std::uint8_t u = std::uint8_t(row[i] - previous[i]);
        sub += s < 128 ? s : 256u - s;
        up += u < 128 ? u : 256u - u;
    }
    if (up <= sub) {
        out[0] = filterUp;
        for (size_t i = 0; i < bytes; ++i)
            out[1 + i] = std::uint8_t(row[i] - previous[i]);
    } else {
        out[0] = filterSub;
        for (size_t i = 0; i < bytes; ++i)
            out[1 + i] = std::uint8_t(row[i] - (i >= size_t(bpp) ? row[i - bpp] : 0));
    }
}

} // namespace

struct PngEncoder::Band {
    std::vector<std::uint8_t> deflated; // raw deflate data, no zlib header or trailer
    uLong adler = 1;                    // Adler-32 of the band's filtered rows
    uLong length = 0;                   // their length in bytes
    bool ok = false;
};

PngEncoder::PngEncoder(PngImage image) : image_(std::move(image)) {
    const int bands = (image_.height + bandRows - 1) / bandRows;
    bands_.resize(size_t(bands > 0 ? bands : 0));
}

PngEncoder::~PngEncoder() = default;

int PngEncoder::Bands() const {
    return int(bands_.size());
}

void PngEncoder::Row(int y, std::uint8_t* out) const {
    if (image_.row) {
        image_.row(y, out);
        return;
    }
    const size_t count = size_t(image_.width) * size_t(image_.channels);
    if (image_.bits == 8) {
        std::memcpy(out, static_cast<const std::uint8_t*>(image_.samples) + size_t(y) * count,
                    count);
        return;
    }
    const std::uint16_t* in = static_cast<const std::uint16_t*>(image_.samples) + size_t(y) * count;
    for (size_t i = 0; i < count; ++i) {
        out[2 * i] = std::uint8_t(in[i] >> 8);
        out[2 * i + 1] = std::uint8_t(in[i]);
    }
}

// Filters and compresses the band's rows; the last band finishes the deflate stream, the others
// end on a byte boundary with an empty stored block (a sync flush).
void PngEncoder::CompressBand(int index) {
    const PngImage& image = image_;
    Band& band = bands_[size_t(index)];
    const int y0 = index * bandRows;
    const int y1 = y0 + bandRows < image.height ? y0 + bandRows : image.height;
    const bool last = index + 1 == Bands();
    const size_t rowBytes = size_t(image.width) * size_t(image.channels) * size_t(image.bits / 8);
    const int bpp = image.channels * image.bits / 8;
    std::vector<std::uint8_t> previous(rowBytes, 0), current(rowBytes), filtered(rowBytes + 1);
    if (y0 > 0)
        Row(y0 - 1, previous.data());

    z_stream z{};
    if (deflateInit2(&z, zlibLevel, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK)
        return;
    band.deflated.resize(deflateBound(&z, uLong((rowBytes + 1) * size_t(y1 - y0))) + 16);
    z.next_out = band.deflated.data();
    z.avail_out = uInt(band.deflated.size());
    bool ok = true;
    for (int y = y0; y < y1 && ok; ++y) {
        Row(y, current.data());
        FilterRow(current.data(), previous.data(), rowBytes, bpp, filtered.data());
        band.adler = adler32(band.adler, filtered.data(), uInt(filtered.size()));
        band.length += uLong(filtered.size());
        z.next_in = filtered.data();
        z.avail_in = uInt(filtered.size());
        const int flush = y + 1 < y1 ? Z_NO_FLUSH : (last ? Z_FINISH : Z_SYNC_FLUSH);
        const int result = deflate(&z, flush);
        ok = z.avail_in == 0 && (result == Z_OK || result == Z_STREAM_END);
        previous.swap(current);
    }
    band.deflated.resize(band.deflated.size() - z.avail_out);
    deflateEnd(&z);
    band.ok = ok;
}

namespace {

class File {
public:
    explicit File(const std::string& path) : f_(std::fopen(path.c_str(), "wb")) {}
    ~File() {
        if (f_)
            std::fclose(f_);
    }
    bool IsOpen() const { return f_ != nullptr; }

    // One chunk: length, type, data, CRC-32 of type and data.
    bool Chunk(const char type[4], const std::uint8_t* data, size_t size) {
        std::uint8_t head[8];
        PutBigEndian32(head, std::uint32_t(size));
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(0, head + 4, 4);
        if (size > 0) // crc32 of a null buffer is zlib's initial value, whatever came before
            crc = crc32(crc, data, uInt(size));
        std::uint8_t tail[4];
        PutBigEndian32(tail, std::uint32_t(crc));
        return Write(head, 8) && (size == 0 || Write(data, size)) && Write(tail, 4);
    }
    bool Write(const void* data, size_t size) { return std::fwrite(data, 1, size, f_) == size; }
    bool Close() {
        const bool ok = std::fclose(f_) == 0;
        f_ = nullptr;
        return ok;
    }

private:
    std::FILE* f_;
};

} // namespace

bool PngEncoder::WriteFile(const std::string& path, std::string& error) const {
    const PngImage& image = image_;
    uLong adler = 1;
    for (const Band& band : bands_) {
        if (!band.ok) {
            error = "the compressor failed";
            return false;
        }
        adler = adler32_combine(adler, band.adler, z_off_t(band.length));
    }

    File file(path);
    if (!file.IsOpen()) {
        error = std::strerror(errno);
        return false;
    }
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::uint8_t header[13];
    PutBigEndian32(header, std::uint32_t(image.width));
    PutBigEndian32(header + 4, std::uint32_t(image.height));
    header[8] = std::uint8_t(image.bits);
    header[9] = image.channels == 4 ? 6 : 2;  // colour type: RGBA or RGB
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filtering, no interlace
    // The zlib stream: its header (deflate, 32 KiB window, fastest level; 0x7801 is a multiple
    // of 31), the bands, each in a chunk of its own, then the Adler-32 of all filtered rows.
    static const std::uint8_t zlibHeader[2] = {0x78, 0x01};
    std::uint8_t trailer[4];
    PutBigEndian32(trailer, std::uint32_t(adler));
    bool ok = file.Write(signature, sizeof signature) && file.Chunk("IHDR", header, 13) &&
              file.Chunk("IDAT", zlibHeader, 2);
    for (const Band& band : bands_)
        ok = ok && file.Chunk("IDAT", band.deflated.data(), band.deflated.size());
    ok = ok && file.Chunk("IDAT", trailer, 4) && file.Chunk("IEND", nullptr, 0);
    if (!file.Close() || !ok) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool WritePngFile(const std::string& path, const PngImage& image, int threads, std::string& error) {
    PngEncoder encoder(image);
    OIIO::parallel_for(
        0, encoder.Bands(), [&](int32_t band) { encoder.CompressBand(band); },
        OIIO::paropt(threads > 0 ? threads : 0, OIIO::paropt::SplitDir::Y, 1));
    return encoder.WriteFile(path, error);
}

} // namespace host
