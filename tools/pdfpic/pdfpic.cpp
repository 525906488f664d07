// Turns a picture (any format OpenImageIO reads) into a one-page PDF the manual's typesetter
// can place: ¾ point per pixel (96 pixels an inch), at most 6 inches wide.
// Usage: ovrin_pdfpic IN OUT.pdf
#include <OpenImageIO/imagebuf.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Cairo notes the page number as a comment inside the page dictionary ("/Type /Page % 1"),
// which the typesetter's PDF reader does not accept. The comment is overwritten with spaces, so
// every byte offset of the file stays valid.
bool blankDictComments(const char* path) {
    std::string pdf;
    if (FILE* in = std::fopen(path, "rb")) {
        char chunk[65536];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
            pdf.append(chunk, n);
        std::fclose(in);
    } else {
        return false;
    }
    const std::string key = "/Type /Page %";
    for (size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1)) {
        for (size_t i = at + key.size() - 1; i < pdf.size() && pdf[i] != '\n' && pdf[i] != '\r';
             ++i)
            pdf[i] = ' ';
    }
    FILE* out = std::fopen(path, "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(pdf.data(), 1, pdf.size(), out) == pdf.size();
    return std::fclose(out) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN OUT.pdf\n", argv[0]);
        return 2;
    }
    OIIO::ImageBuf in(argv[1]);
    if (!in.read(0, 0, true, OIIO::TypeDesc::FLOAT)) {
        std::fprintf(stderr, "ovrin_pdfpic: cannot read %s: %s\n", argv[1], in.geterror().c_str());
        return 1;
    }
    const OIIO::ImageSpec& spec = in.spec();
    const int w = spec.width, h = spec.height, channels = spec.nchannels;
    std::vector<float> px(size_t(w) * size_t(h) * size_t(channels));
    in.get_pixels(OIIO::ROI(0, w, 0, h, 0, 1, 0, channels), OIIO::TypeDesc::FLOAT, px.data());

    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    auto byte = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const float* p = &px[(size_t(y) * size_t(w) + size_t(x)) * size_t(channels)];
            const float r = p[0], g = channels > 2 ? p[1] : r, b = channels > 2 ? p[2] : r;
            row[x] = byte(r) << 16 | byte(g) << 8 | byte(b);
        }
    }
    cairo_surface_mark_dirty(image);

    const double scale = std::min(0.75, 432.0 / w);
    cairo_surface_t* pdf = cairo_pdf_surface_create(argv[2], w * scale, h * scale);
    // PDF 1.4 without object streams: the typesetter reads pages of that kind.
    cairo_pdf_surface_restrict_to_version(pdf, CAIRO_PDF_VERSION_1_4);
    cairo_t* cr = cairo_create(pdf);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    const bool ok = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    cairo_surface_destroy(image);
    if (!ok || !blankDictComments(argv[2])) {
        std::fprintf(stderr, "ovrin_pdfpic: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
