// Rasterising a view's recorded drawing over the scene layer. Cairo computes each primitive's
// antialiased coverage in a mask; the primitive then lands on the picture pixel by pixel where
// its depth passes the test against the picture's depth, blended by its transparency.
#include "editor_view.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace host {

namespace {

// Camera-space depth in front of which nothing is drawn: geometry is cut there.
constexpr double nearZ = 0.1;
constexpr float infinity = std::numeric_limits<float>::infinity();

struct Rgb {
    float r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

Rgb rgbOf(const Vector& c, double shade = 1.0) {
    return {float(c.x * shade), float(c.y * shade), float(c.z * shade)};
}

// How opaque drawing with transparency t is: 0 opaque to ±255 invisible.
double opacityOf(Int32 t) {
    return 1.0 - double(std::min(std::abs(t), 255)) / 255.0;
}

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // [x0, x1) × [y0, y1)
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

class Rasteriser {
public:
    Rasteriser(const ViewCamera& camera, ViewImage& image)
        : camera_(camera), image_(image),
          mask_(cairo_image_surface_create(CAIRO_FORMAT_A8, image.width, image.height)),
          cr_(cairo_create(mask_)) {
        cairo_set_source_rgba(cr_, 0, 0, 0, 1);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    }
    ~Rasteriser() {
        cairo_destroy(cr_);
        cairo_surface_destroy(mask_);
    }
    Rasteriser(const Rasteriser&) = delete;
    Rasteriser& operator=(const Rasteriser&) = delete;

    bool Usable() const { return cairo_status(cr_) == CAIRO_STATUS_SUCCESS; }

    // How a batch of lines is drawn.
    struct LineStyle {
        Rgb color;
        double opacity = 1;
        double width = 1; // pixels
        bool depthTest = true;
        bool depthWrite = true;
        bool operator==(const LineStyle&) const = default;
    };

    // Lines go in batches of one style: Cairo strokes a batch as one path, so where segments
    // meet (the joints of a polyline) the coverage is whole, not two partial ends blended.
    void AddLine(Vector64 a, Vector64 b, const LineStyle& style) {
        if (batchOpen_ && !(style == style_))
            FlushLines();
        if (!batchOpen_) {
            style_ = style;
            style_.width = std::max(style.width, 1.0);
            batchOpen_ = true;
            cairo_new_path(cr_);
        }
        if (!ClipSegment(a, b))
            return;
        const Segment seg{camera_.ScreenX(a), camera_.ScreenY(a), camera_.ScreenX(b),
                          camera_.ScreenY(b), 1.0 / a.z,          1.0 / b.z};
        cairo_move_to(cr_, seg.ax, seg.ay);
        cairo_line_to(cr_, seg.bx, seg.by);
        segments_.push_back(seg);
    }

    // Draws the open batch of lines.
    void FlushLines() {
        if (!batchOpen_)
            return;
        batchOpen_ = false;
        const double w = style_.width;
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const Segment& s : segments_) {
            x0 = std::min({x0, s.ax, s.bx});
            y0 = std::min({y0, s.ay, s.by});
            x1 = std::max({x1, s.ax, s.bx});
            y1 = std::max({y1, s.ay, s.by});
        }
        const PixelBox box = Box(x0 - w, y0 - w, x1 + w, y1 + w);
        if (segments_.empty() || box.Empty()) {
            cairo_new_path(cr_);
            segments_.clear();
            return;
        }
        cairo_set_line_width(cr_, w);
        cairo_set_line_cap(cr_, w > 1.5 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_stroke(cr_);

        // Each pixel's depth is that of the nearest segment in front that reaches it (1/z runs
        // linearly along a segment on the screen).
        if (lineZ_.empty()) {
            lineZ_.assign(size_t(image_.width) * size_t(image_.height), infinity);
            rowFrom_.assign(size_t(image_.height), image_.width);
            rowTo_.assign(size_t(image_.height), 0);
        }
        const double reach = 0.5 * w + 1.0;
        for (const Segment& s : segments_) {
            const double dx = s.bx - s.ax, dy = s.by - s.ay, len2 = dx * dx + dy * dy;
            const PixelBox sb = Box(std::min(s.ax, s.bx) - reach, std::min(s.ay, s.by) - reach,
                                    std::max(s.ax, s.bx) + reach, std::max(s.ay, s.by) + reach);
            for (int y = sb.y0; y < sb.y1; ++y) {
                // A long slanted segment crosses each row in a short span: its x over the
                // row, widened.
                double lo = std::min(s.ax, s.bx), hi = std::max(s.ax, s.bx);
                if (std::abs(dy) > 1e-9) {
                    const double t0 = std::clamp((y - reach - s.ay) / dy, 0.0, 1.0);
                    const double t1 = std::clamp((y + 1 + reach - s.ay) / dy, 0.0, 1.0);
                    lo = std::min(s.ax + dx * t0, s.ax + dx * t1);
                    hi = std::max(s.ax + dx * t0, s.ax + dx * t1);
                }
                const int from = std::max(sb.x0, int(std::floor(lo - reach)));
                const int to = std::min(sb.x1, int(std::ceil(hi + reach)) + 1);
                float* row = &lineZ_[size_t(y) * size_t(image_.width)];
                const double py = y + 0.5;
                for (int x = from; x < to; ++x) {
                    const double px = x + 0.5;
                    const double t =
                        len2 > 0
                            ? std::clamp(((px - s.ax) * dx + (py - s.ay) * dy) / len2, 0.0, 1.0)
                            : 0.0;
                    const double ex = s.ax + dx * t - px, ey = s.ay + dy * t - py;
                    if (ex * ex + ey * ey > reach * reach)
                        continue;
                    row[x] = std::min(row[x], float(1.0 / (s.invA + (s.invB - s.invA) * t)));
                }
                if (from < to) {
                    rowFrom_[size_t(y)] = std::min(rowFrom_[size_t(y)], from);
                    rowTo_[size_t(y)] = std::max(rowTo_[size_t(y)], to);
                }
            }
        }
        const auto span = [&](int y, int& from, int& to) {
            from = rowFrom_[size_t(y)];
            to = rowTo_[size_t(y)];
        };
        const int width = image_.width;
        Composite(
            box, span, style_.opacity, style_.depthTest, style_.depthWrite,
            [&](double px, double py) {
                return double(lineZ_[size_t(py) * size_t(width) + size_t(px)]);
            },
            [&](double, double) { return style_.color; });
        // Leave the depths and spans clean for the next batch.
        for (int y = box.y0; y < box.y1; ++y) {
            int& from = rowFrom_[size_t(y)];
            int& to = rowTo_[size_t(y)];
            if (from < to)
                std::fill(&lineZ_[size_t(y) * size_t(width) + size_t(from)],
                          &lineZ_[size_t(y) * size_t(width) + size_t(to)], infinity);
            from = width;
            to = 0;
        }
        segments_.clear();
    }

    // A filled polygon over camera-space corners, of one colour.
    void Polygon(const std::vector<Vector64>& corners, Rgb color, double opacity, bool depthWrite) {
        FlushLines();
        ClipPolygon(corners);
        if (clipped_.size() < 3)
            return;
        cairo_new_path(cr_);
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        screen_.clear();
        for (const Vector64& c : clipped_) {
            const double x = camera_.ScreenX(c), y = camera_.ScreenY(c);
            screen_.push_back({x, y, 1.0 / c.z});
            cairo_line_to(cr_, x, y);
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        cairo_close_path(cr_);
        const PixelBox box = Box(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
        if (box.Empty())
            return;
        cairo_fill(cr_);
        // 1/z of a plane is affine on the screen: fitted through the widest corner triangle.
        const Plane plane = FitPlane(screen_);
        Composite(
            box, WholeRow{box}, opacity, true, depthWrite,
            [&](double px, double py) {
                return 1.0 / std::max(plane.a * px + plane.b * py + plane.c, 1e-12);
            },
            [&](double, double) { return color; });
    }

    // A sphere of radius around a camera-space centre, lit from the viewer.
    void Sphere(const Vector64& centre, double radius, const Vector& color, double opacity,
                bool depthWrite) {
        FlushLines();
        if (!(radius > 0) || !(centre.z - radius >= nearZ))
            return;
        const double sx = camera_.ScreenX(centre), sy = camera_.ScreenY(centre);
        const double r = camera_.Scale() * radius / centre.z;
        // Far outside the picture, or so large it would cover all of it from inside.
        const double reach = double(image_.width + image_.height);
        if (!(std::abs(sx) < 4 * reach && std::abs(sy) < 4 * reach && r < reach))
            return;
        cairo_new_path(cr_);
        cairo_arc(cr_, sx, sy, r, 0, 2 * M_PI);
        const PixelBox box = Box(sx - r - 1, sy - r - 1, sx + r + 1, sy + r + 1);
        if (box.Empty())
            return;
        cairo_fill(cr_);
        const auto facing = [&](double px, double py) {
            const double d2 = ((px - sx) * (px - sx) + (py - sy) * (py - sy)) / (r * r);
            return std::sqrt(std::max(0.0, 1.0 - d2));
        };
        Composite(
            box, WholeRow{box}, opacity, true, depthWrite,
            [&](double px, double py) { return centre.z - radius * facing(px, py); },
            [&](double px, double py) { return rgbOf(color, 0.35 + 0.65 * facing(px, py)); });
    }

private:
    struct Segment {
        double ax, ay, bx, by; // screen ends
        double invA, invB;     // 1/z at the ends
    };
    struct ScreenCorner {
        double x, y, invZ;
    };
    struct Plane {
        double a = 0, b = 0, c = 0;
    };

    static Plane FitPlane(const std::vector<ScreenCorner>& s) {
        double best = 0;
        size_t bi = 1, bj = 2;
        for (size_t i = 1; i < s.size(); ++i)
            for (size_t j = i + 1; j < s.size(); ++j) {
                const double area = std::abs((s[i].x - s[0].x) * (s[j].y - s[0].y) -
                                             (s[j].x - s[0].x) * (s[i].y - s[0].y));
                if (area > best) {
                    best = area;
                    bi = i;
                    bj = j;
                }
            }
        Plane p;
        if (best < 1e-9) { // seen edge-on: one depth
            for (const ScreenCorner& c : s)
                p.c += c.invZ / double(s.size());
            return p;
        }
        const ScreenCorner &o = s[0], &u = s[bi], &v = s[bj];
        const double ux = u.x - o.x, uy = u.y - o.y, uz = u.invZ - o.invZ;
        const double vx = v.x - o.x, vy = v.y - o.y, vz = v.invZ - o.invZ;
        const double det = ux * vy - vx * uy;
        p.a = (uz * vy - vz * uy) / det;
        p.b = (ux * vz - vx * uz) / det;
        p.c = o.invZ - p.a * o.x - p.b * o.y;
        return p;
    }

    // The sides of the volume drawn: in front of the near plane and inside the picture with a
    // margin, as planes n · p + d ≥ 0 in camera space. Cutting geometry to it keeps every
    // screen position near the picture (and Cairo's coordinates in range); what is cut off
    // would not show.
    struct Side {
        Vector64 n;
        double d;
        double Distance(const Vector64& p) const { return Dot(n, p) + d; }
    };
    std::array<Side, 5> ViewSides() const {
        constexpr double margin = 64; // pixels, beyond the widest line
        const double kx = (0.5 * camera_.width + margin) / camera_.Scale();
        const double ky = (0.5 * camera_.height + margin) / camera_.Scale();
        return {{{{0, 0, 1}, -nearZ},
                 {{1, 0, kx}, 0},
                 {{-1, 0, kx}, 0},
                 {{0, 1, ky}, 0},
                 {{0, -1, ky}, 0}}};
    }

    static bool Finite(const Vector64& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }

    // The part of the segment a–b inside the view's sides; false when none (or it is not a
    // number).
    bool ClipSegment(Vector64& a, Vector64& b) const {
        if (!Finite(a) || !Finite(b))
            return false;
        for (const Side& side : sides_) {
            const double da = side.Distance(a), db = side.Distance(b);
            const bool aIn = da >= 0, bIn = db >= 0;
            if (!aIn && !bIn)
                return false;
            if (!aIn)
                a = a + (b - a) * (da / (da - db));
            else if (!bIn)
                b = b + (a - b) * (db / (db - da));
        }
        return true;
    }

    // The polygon's part inside the view's sides, into clipped_.
    void ClipPolygon(const std::vector<Vector64>& corners) {
        clipped_.clear();
        if (!std::all_of(corners.begin(), corners.end(), Finite))
            return;
        clipped_ = corners;
        for (const Side& side : sides_) {
            clipScratch_.clear();
            for (size_t i = 0; i < clipped_.size(); ++i) {
                const Vector64& a = clipped_[i];
                const Vector64& b = clipped_[(i + 1) % clipped_.size()];
                const double da = side.Distance(a), db = side.Distance(b);
                const bool aIn = da >= 0, bIn = db >= 0;
                if (aIn)
                    clipScratch_.push_back(a);
                if (aIn != bIn)
                    clipScratch_.push_back(a + (b - a) * (da / (da - db)));
            }
            clipped_.swap(clipScratch_);
        }
    }

    PixelBox Box(double x0, double y0, double x1, double y1) const {
        const auto clampTo = [](double v, int hi) {
            return int(std::clamp(std::floor(v), 0.0, double(hi)));
        };
        return {clampTo(x0, image_.width), clampTo(y0, image_.height),
                clampTo(x1 + 1, image_.width), clampTo(y1 + 1, image_.height)};
    }

    struct WholeRow {
        const PixelBox& box;
        void operator()(int, int& from, int& to) const {
            from = box.x0;
            to = box.x1;
        }
    };

    // Lands the mask's coverage inside box on the picture, then clears it there for the next
    // primitive. span(y, from, to) narrows row y to where the coverage can be; depthAt and
    // colorAt are asked at pixel centres.
    template <typename Span, typename DepthAt, typename ColorAt>
    void Composite(const PixelBox& box, const Span& span, double opacity, bool depthTest,
                   bool depthWrite, const DepthAt& depthAt, const ColorAt& colorAt) {
        cairo_surface_flush(mask_);
        unsigned char* data = cairo_image_surface_get_data(mask_);
        const int stride = cairo_image_surface_get_stride(mask_);
        const bool writes = depthWrite && opacity >= 1.0;
        for (int y = box.y0; y < box.y1; ++y) {
            unsigned char* row = data + size_t(y) * size_t(stride);
            int from = 0, to = 0;
            span(y, from, to);
            for (int x = from; x < to; ++x) {
                const int coverage = row[x];
                if (coverage == 0)
                    continue;
                const size_t i = size_t(y) * size_t(image_.width) + size_t(x);
                const double px = x + 0.5, py = y + 0.5;
                const double z = depthAt(px, py);
                if (!(z < double(infinity)))
                    continue; // coverage with no surface behind it
                const float sceneZ = image_.depth[i];
                // A little slack, relative to the depth, for surfaces drawn on one another.
                if (depthTest && !(z <= double(sceneZ) * (1.0 + 1e-5) + 1e-6))
                    continue;
                const Rgb c = colorAt(px, py);
                const float a = float(opacity * coverage / 255.0);
                float* p = &image_.rgba[4 * i];
                p[0] += (c.r - p[0]) * a;
                p[1] += (c.g - p[1]) * a;
                p[2] += (c.b - p[2]) * a;
                if (writes && coverage >= 128)
                    image_.depth[i] = std::min(sceneZ, float(z));
            }
            std::memset(row + box.x0, 0, size_t(box.x1 - box.x0));
        }
        cairo_surface_mark_dirty_rectangle(mask_, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    }

    const ViewCamera& camera_;
    ViewImage& image_;
    cairo_surface_t* mask_;
    cairo_t* cr_;
    const std::array<Side, 5> sides_ = ViewSides();
    std::vector<Vector64> clipped_, clipScratch_;
    bool batchOpen_ = false;
    LineStyle style_;
    std::vector<Segment> segments_;
    std::vector<float> lineZ_;         // a batch's depth per pixel; infinity outside it
    std::vector<int> rowFrom_, rowTo_; // a batch's span per row
    std::vector<ScreenCorner> screen_;
};

// The corner pairs of a box's twelve edges (corner bits: x, y, z) and its six faces.
constexpr std::array<std::array<int, 2>, 12> boxEdges = {{{0, 1},
                                                          {2, 3},
                                                          {4, 5},
                                                          {6, 7},
                                                          {0, 2},
                                                          {1, 3},
                                                          {4, 6},
                                                          {5, 7},
                                                          {0, 4},
                                                          {1, 5},
                                                          {2, 6},
                                                          {3, 7}}};
constexpr std::array<std::array<int, 4>, 6> boxFaces = {
    {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}}};

// A polygon's shade under a light from the viewer: flat for translucent skins, which read
// as the colour they are given.
double polygonShade(const DrawCall& call, const ViewCamera& camera, double opacity) {
    if (opacity < 1.0 || call.normals.empty())
        return 1.0;
    Vector64 normal, centre;
    for (size_t i = 0; i < call.points.size(); ++i) {
        normal += call.normals[i];
        centre += call.World(i);
    }
    const Vector64 n =
        camera.cameraFromWorld.TransformVector(call.state.matrix.TransformVector(normal))
            .GetNormalized();
    const Vector64 view =
        camera.CameraPoint(centre * (1.0 / double(call.points.size()))).GetNormalized();
    return 0.35 + 0.65 * std::abs(Dot(n, view));
}

Rgb averageColor(const std::vector<Vector>& colors, double shade) {
    Vector sum;
    for (const Vector& c : colors)
        sum += c;
    return rgbOf(sum * (1.0 / double(std::max<size_t>(colors.size(), 1))), shade);
}

} // namespace

void RasteriseDrawing(const std::vector<DrawCall>& calls, const ViewCamera& camera,
                      ViewImage& image) {
    if (image.width <= 0 || image.height <= 0)
        return;
    Rasteriser r(camera, image);
    if (!r.Usable())
        return;
    std::vector<Vector64> corners;
    for (const DrawCall& call : calls) {
        const DrawState& s = call.state;
        const double opacity = opacityOf(s.transparency);
        if (!call.IsGeometry() || opacity <= 0.0 || call.points.empty())
            continue;
        const auto cam = [&](size_t i) { return camera.CameraPoint(call.World(i)); };
        switch (call.op) {
        case DrawOp::Line:
            r.AddLine(
                cam(0), cam(1),
                {rgbOf(call.colors[0]), opacity, s.lineWidth, !(call.flags & NOCLIP_Z), s.depth});
            break;
        case DrawOp::Sphere: {
            const Matrix& m = s.matrix;
            const double radius = std::max({m.axisX.GetLength() * std::abs(call.size.x),
                                            m.axisY.GetLength() * std::abs(call.size.y),
                                            m.axisZ.GetLength() * std::abs(call.size.z)});
            r.Sphere(cam(0), radius, call.colors[0], opacity, s.depth);
            break;
        }
        case DrawOp::Box:
            if (call.wire) {
                for (const auto& e : boxEdges)
                    r.AddLine(cam(size_t(e[0])), cam(size_t(e[1])),
                              {rgbOf(call.colors[0]), opacity, s.lineWidth, true, s.depth});
            } else {
                for (const auto& f : boxFaces) {
                    corners.clear();
                    for (int k : f)
                        corners.push_back(cam(size_t(k)));
                    r.Polygon(corners, rgbOf(call.colors[0]), opacity, s.depth);
                }
            }
            break;
        case DrawOp::Poly:
            corners.clear();
            for (size_t i = 0; i < call.points.size(); ++i)
                corners.push_back(cam(i));
            r.Polygon(corners, averageColor(call.colors, polygonShade(call, camera, opacity)),
                      opacity, s.depth);
            break;
        default:
            break;
        }
    }
    r.FlushLines();
}

} // namespace host
