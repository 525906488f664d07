// A PNG encoder. A frame's PNG file is mostly deflate time: libdeflate at its fastest level
// takes about a third of zlib level 1's time on the same rows (and gives a smaller file), so the
// rows are deflated in one libdeflate call. Quantising and filtering the rows go in bands, which
// may run on several threads at once; the band that finishes last deflates. The bands are
// separate pieces of work, so a renderer can hand them to its threads beside other work.
// Host-internal; image_output.cpp writes PNG files through it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

struct PngImage {
    int width = 0, height = 0;
    int channels = 4; // 3: RGB, 4: RGBA (colour not associated with alpha)
    int bits = 8;     // 8 or 16 bits per sample
    // The rows: either row, which fills out with row y as the file stores it (width · channels
    // samples, 16-bit ones big-endian; called from any thread, for rows of different bands at
    // once), or else samples: width · height · channels samples, rows top to bottom,
    // std::uint8_t for 8 bits, std::uint16_t (native byte order) for 16.
    std::function<void(int y, std::uint8_t* out)> row;
    const void* samples = nullptr;
};

// Each row filtered by Sub or Up, whichever leaves the smaller sum of absolute byte values
// (libpng's own heuristic, on two of its five filters).
class PngEncoder {
public:
    explicit PngEncoder(PngImage image);
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    int Bands() const;
    // Filters band (0 … Bands() − 1), and compresses the whole image when it is the last band
    // to finish; each band once, any thread.
    void CompressBand(int band);
    // Writes the file from the compressed bands (all of them done). False with one sentence
    // in error when it cannot be written; a partial file may remain.
    bool WriteFile(const std::string& path, std::string& error) const;

private:
    void Row(int y, std::uint8_t* out) const;
    PngImage image_;
    size_t rowBytes_ = 0;
    int bands_ = 0;
    std::atomic<int> bandsDone_{0};
    std::vector<std::uint8_t> filtered_;   // every row, its filter byte first
    std::vector<std::uint8_t> compressed_; // the zlib stream
    bool compressedOk_ = false;
};

// Writes image to path with all its bands compressed on up to threads threads (0: one per
// core). False with one sentence in error when the file cannot be written.
bool WritePngFile(const std::string& path, const PngImage& image, int threads, std::string& error);

} // namespace host
