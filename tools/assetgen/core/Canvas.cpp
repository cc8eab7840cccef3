/*
 * Wraps a Cairo image so that drawing code can build a path, then paint it in the shared outline
 * style, and moves pixels to and from texture files. The shape helpers only add to the context's
 * current path; the fill and stroke methods paint that whole path and then clear it. Cairo stores
 * colours multiplied by alpha while texture files hold them straight, so reading and writing
 * convert in opposite directions.
 */
#include "core/Canvas.h"

#include <cstdint>
#include <vector>

#include "core/Files.h"
#include "engine/backend/texturefile/TextureFile.h"

#include <cmath>
#include <stdexcept>

namespace assetgen {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_.get())) {
    // Checking after `cairo_create` is enough: for a failed surface Cairo returns a context in an
    // error state, not null. `surface_` must stay declared before `cr_`, which is made from it.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " picture");
    // These stay in force for later strokes unless a caller changes them.
    cairo_set_line_join(cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr(), CAIRO_LINE_CAP_ROUND);
}

Canvas Canvas::readTexture(const std::filesystem::path& file) {
    const auto texture = engine::TextureFile::decode(readFile(file));
    if (!texture) throw std::runtime_error("cannot read " + file.string());
    Canvas canvas(texture->width, texture->height);
    unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    // The decoded pixels are read as one run without gaps, whereas canvas rows are `stride` bytes
    // apart.
    std::size_t at = 0;
    for (int y = 0; y < texture->height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < texture->width; ++x, at += 4) {
            // Premultiplied again as Cairo's PNG reader does it.
            const std::uint32_t alpha = texture->rgba[at + 3];
            const auto premultiplied = [alpha](std::uint32_t c) {
                // Divides by 255 with rounding, using only shifts. For colour 200 at alpha 128 the
                // product is 25728, and (25728 + 100) >> 8 gives 100.
                const std::uint32_t product = c * alpha + 0x80;
                return (product + (product >> 8)) >> 8;
            };
            row[x] = (alpha << 24) | (premultiplied(texture->rgba[at]) << 16) | (premultiplied(texture->rgba[at + 1]) << 8) |
                     premultiplied(texture->rgba[at + 2]);
        }
    }
    // Tells Cairo that the pixels were changed behind its back, before anything draws from them.
    cairo_surface_mark_dirty(canvas.surface());
    return canvas;
}

void Canvas::roundedRect(double x, double y, double w, double h, double radius) const {
    // Limits the radius to half the shorter side, so the corners cannot overlap: 100 × 20 with
    // radius 30 uses 10 and gets half-round ends.
    const double r = std::min(radius, std::min(w, h) / 2);
    // Starts a separate sub-path, so no line runs in from an earlier point. Cairo joins the four
    // arcs with the straight sides.
    cairo_new_sub_path(cr());
    cairo_arc(cr(), x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr(), x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr(), x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr(), x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr());
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) const {
    // A zero scale cannot be inverted and would put the context into an error state. Nothing is
    // added to the path in this case.
    if (rx <= 0 || ry <= 0) return;
    // The path survives the restore, as it is not part of the saved state. Only the scaling is
    // undone, so a later stroke has an even width.
    SavedState keep(cr());
    cairo_translate(cr(), cx, cy);
    cairo_scale(cr(), rx, ry);
    cairo_new_sub_path(cr());
    cairo_arc(cr(), 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr());
}

void Canvas::polygon(std::initializer_list<Point> corners) const {
    bool first = true;
    for (const Point& p : corners) {
        if (first) cairo_move_to(cr(), p.x, p.y);
        else cairo_line_to(cr(), p.x, p.y);
        first = false;
    }
    cairo_close_path(cr());
}

void Canvas::setColor(palette::Rgb c, double alpha) const { cairo_set_source_rgba(cr(), c.r, c.g, c.b, alpha); }

void Canvas::fillOutlined(palette::Rgb fillColor, double lineScale, double fillAlpha) const {
    setColor(fillColor, fillAlpha);
    // Keeps the path for the outline, which is drawn second so that the fill does not cover its
    // inner half.
    cairo_fill_preserve(cr());
    setColor(palette::kOutline);
    cairo_set_line_width(cr(), palette::kLineWidth * lineScale);
    cairo_stroke(cr());
}

void Canvas::fill(palette::Rgb c, double alpha) const {
    setColor(c, alpha);
    cairo_fill(cr());
}

void Canvas::stroke(palette::Rgb c, double width, double alpha) const {
    setColor(c, alpha);
    cairo_set_line_width(cr(), width);
    cairo_stroke(cr());
}

// Only the difference in widths shows as outline: width 6 over outline width 10 leaves 2 on each
// side. `outlineWidth` must therefore be the larger.
void Canvas::strokeOutlined(palette::Rgb c, double width, double outlineWidth) const {
    setColor(palette::kOutline);
    cairo_set_line_width(cr(), outlineWidth);
    cairo_stroke_preserve(cr());
    stroke(c, width);
}

// `y0` and `y1` use the same coordinates as the path. Parts of the path beyond them take the
// nearer end colour.
void Canvas::fillGradient(palette::Rgb top, palette::Rgb bottom, double y0, double y1) const {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr(), gradient);
    cairo_fill_preserve(cr());
    // The context holds its own reference while the gradient is its source, so this only gives up
    // ours.
    cairo_pattern_destroy(gradient);
    setColor(palette::kOutline);
    cairo_set_line_width(cr(), palette::kLineWidth);
    cairo_stroke(cr());
}

// Call this before starting an object's path, because `fill` paints and clears everything in the
// current path.
void Canvas::groundShadow(double cx, double cy, double rx, double ry) const {
    ellipse(cx, cy, rx, ry);
    fill(palette::kShadow, 0.18);
}

void Canvas::writeTexture(const std::filesystem::path& file) const {
    // Level 9 packs the big pages within a few per cent of level 19 in a fraction of its time.
    constexpr int kZstdLevel = 9;
    cairo_surface_flush(surface());
    const unsigned char* data = cairo_image_surface_get_data(surface());
    const int stride = cairo_image_surface_get_stride(surface());
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    std::size_t at = 0;
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            // Cairo keeps premultiplied ARGB in native order; undone as its PNG writer undoes it.
            const std::uint32_t pixel = row[x];
            const std::uint32_t alpha = pixel >> 24;
            const auto straight = [alpha](std::uint32_t c) {
                // Adding half of alpha rounds to nearest, and the zero test avoids dividing by
                // zero. Rounding can lose a step: 200 at alpha 128 is stored as 100 and comes back
                // as (25500 + 64) / 128 = 199.
                return static_cast<std::uint8_t>(alpha == 0 ? 0 : (c * 255 + alpha / 2) / alpha);
            };
            rgba[at++] = straight((pixel >> 16) & 0xFF);
            rgba[at++] = straight((pixel >> 8) & 0xFF);
            rgba[at++] = straight(pixel & 0xFF);
            rgba[at++] = static_cast<std::uint8_t>(alpha);
        }
    }
    const auto bytes = engine::TextureFile::encode(width_, height_, rgba, kZstdLevel);
    // A failed encode throws before the file is touched.
    if (!bytes) throw std::runtime_error("cannot pack " + file.string());
    writeFile(file, *bytes);
}

void Canvas::writePng(const std::filesystem::path& file) const {
    cairo_surface_flush(surface());
    // Cairo does not create folders, so the parent is made first; a bare file name has none.
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path());
    if (cairo_surface_write_to_png(surface(), file.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace assetgen
