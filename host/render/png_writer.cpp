/*
 * Encodes an image as a PNG file. The constructor sizes one buffer for every filtered row, and
 * CompressBand fills a band of rows, filtering each row by Sub or Up. The band that finishes last
 * deflates the whole buffer into one zlib stream. WriteFile then writes the signature, IHDR, the
 * stream as IDAT chunks, and IEND; WritePngFile runs the bands through OpenImageIO's parallel_for
 * and then writes the file.
 */
#include "png_writer.h"

#include <OpenImageIO/parallel.h>
#include <libdeflate.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace host {

namespace {

// Rows per band; each band is one piece of work for a thread.
constexpr int bandRows = 64;
// libdeflate's fastest level: on a 2048 × 2048 RGBA frame about 2.7 times zlib level 1's speed,
// with a smaller file.
constexpr int deflateLevel = 1;

// PNG's filter type bytes for Sub and Up.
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
    // Each filtered byte counts by its distance from zero as a signed byte: 3 counts 3, and 255
    // (that is, −1) counts 1. Ties go to Up.
    unsigned long sub = 0, up = 0;
    for (size_t i = 0; i < bytes; ++i) {
        // The bytes of the first pixel have no left neighbour and subtract zero.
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
        // The CRC covers the type and the data but not the length.
        std::uint32_t crc = libdeflate_crc32(0, head + 4, 4);
        if (size > 0)
            crc = libdeflate_crc32(crc, data, size);
        std::uint8_t tail[4];
        PutBigEndian32(tail, crc);
        return Write(head, 8) && (size == 0 || Write(data, size)) && Write(tail, 4);
    }
    bool Write(const void* data, size_t size) { return std::fwrite(data, 1, size, f_) == size; }
    // Clearing f_ keeps the destructor from closing the stream a second time.
    bool Close() {
        const bool ok = std::fclose(f_) == 0;
        f_ = nullptr;
        return ok;
    }

private:
    std::FILE* f_;
};

} // namespace

PngEncoder::PngEncoder(PngImage image) : image_(std::move(image)) {
    // Bytes per row: 100 pixels of 4 channels at 16 bits give 800.
    rowBytes_ = size_t(image_.width) * size_t(image_.channels) * size_t(image_.bits / 8);
    // Rounds up: a height of 130 gives 3 bands, the last of them 2 rows long; a height of 0 gives
    // none.
    const int bands = (image_.height + bandRows - 1) / bandRows;
    bands_ = bands > 0 ? bands : 0;
    // Each row takes one extra byte for its filter type.
    filtered_.resize((rowBytes_ + 1) * size_t(image_.height > 0 ? image_.height : 0));
}

PngEncoder::~PngEncoder() = default;

int PngEncoder::Bands() const {
    return bands_;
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
        // 16-bit samples go most significant byte first, as PNG stores them: 0x1234 becomes 0x12,
        // 0x34.
        out[2 * i] = std::uint8_t(in[i] >> 8);
        out[2 * i + 1] = std::uint8_t(in[i]);
    }
}

void PngEncoder::CompressBand(int band) {
    const int y0 = band * bandRows;
    const int y1 = y0 + bandRows < image_.height ? y0 + bandRows : image_.height;
    const int bpp = image_.channels * image_.bits / 8;
    std::vector<std::uint8_t> previous(rowBytes_, 0), current(rowBytes_);
    // The row above the band is read again, so each band filters on its own and gets the same
    // bytes a single pass would.
    if (y0 > 0)
        Row(y0 - 1, previous.data());
    for (int y = y0; y < y1; ++y) {
        Row(y, current.data());
        FilterRow(current.data(), previous.data(), rowBytes_, bpp,
                  &filtered_[size_t(y) * (rowBytes_ + 1)]);
        previous.swap(current);
    }
    // The band that completes the filtered rows compresses them all, in one call.
    if (bandsDone_.fetch_add(1, std::memory_order_acq_rel) + 1 < bands_)
        return;
    // Only the last band gets here: fetch_add returned the count before it, and acquire-release
    // makes every other band's filtered rows visible to it.
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(deflateLevel), libdeflate_free_compressor);
    // Without a compressor, compressedOk_ stays false and WriteFile reports the failure.
    if (!compressor)
        return;
    compressed_.resize(libdeflate_zlib_compress_bound(compressor.get(), filtered_.size()));
    const size_t size =
        libdeflate_zlib_compress(compressor.get(), filtered_.data(), filtered_.size(),
                                 compressed_.data(), compressed_.size());
    // libdeflate returns 0 when the stream does not fit the buffer, which leaves compressedOk_
    // false.
    compressed_.resize(size);
    compressed_.shrink_to_fit();
    // Once compressed, the filtered rows are no longer needed, so their memory is released.
    filtered_ = {};
    compressedOk_ = size > 0;
}

bool PngEncoder::WriteFile(const std::string& path, std::string& error) const {
    const PngImage& image = image_;
    if (!compressedOk_) {
        error = "the compressor failed";
        return false;
    }
    File file(path);
    if (!file.IsOpen()) {
        // errno here is the value fopen left.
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
    bool ok = file.Write(signature, sizeof signature) && file.Chunk("IHDR", header, 13);
    // The zlib stream in IDAT chunks of at most 1 MiB.
    constexpr size_t chunkBytes = size_t(1) << 20;
    // A 2.5 MiB stream, for example, goes out as chunks of 1, 1 and 0.5 MiB.
    for (size_t at = 0; ok && at < compressed_.size(); at += chunkBytes)
        ok =
            file.Chunk("IDAT", compressed_.data() + at,
                       compressed_.size() - at < chunkBytes ? compressed_.size() - at : chunkBytes);
    ok = ok && file.Chunk("IEND", nullptr, 0);
    // Close runs first, so the file is closed even when a chunk failed.
    if (!file.Close() || !ok) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool WritePngFile(const std::string& path, const PngImage& image, int threads, std::string& error) {
    PngEncoder encoder(image);
    // A chunk size of 1 makes each band its own task. A height of 0 gives no bands, so nothing is
    // compressed and WriteFile reports the compressor failure.
    OIIO::parallel_for(
        0, encoder.Bands(), [&](int32_t band) { encoder.CompressBand(band); },
        OIIO::paropt(threads > 0 ? threads : 0, OIIO::paropt::SplitDir::Y, 1));
    return encoder.WriteFile(path, error);
}

} // namespace host
