/*
 * Wraps Cairo drawing in path builders and painters that share one current path on the context. A
 * shape call adds to that path, and a painter then fills or strokes it and leaves it empty, so
 * shape comes first and paint second. Painters also leave their colour and line width set on the
 * context. Finished pixels go out through writePng().
 */
#include "core/Canvas.h"

#include <cmath>
#include <stdexcept>

namespace assetgen {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_.get())) {
    // Cairo returns an error object rather than null, so cairo_create() above can run before this
    // check.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " picture");
    cairo_set_line_join(cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr(), CAIRO_LINE_CAP_ROUND);
}

void Canvas::roundedRect(double x, double y, double w, double h, double radius) const {
    // Corners can't exceed half the shorter side: a 40 by 10 box asked for radius 8 gets 5, making
    // its ends half circles.
    const double r = std::min(radius, std::min(w, h) / 2);
    cairo_new_sub_path(cr());
    cairo_arc(cr(), x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr(), x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr(), x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr(), x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr());
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) const {
    // A zero scale would make the matrix singular and put the context into a lasting error state.
    if (rx <= 0 || ry <= 0) return;
    // Restoring undoes the scale but keeps the path, so a later stroke has even width all round.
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
    cairo_fill_preserve(cr());
    setColor(palette::kOutline);
    // The line is centred on the path, so at scale 1 half of its 2 pixels falls outside the shape.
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

void Canvas::strokeOutlined(palette::Rgb c, double width, double outlineWidth) const {
    setColor(palette::kOutline);
    cairo_set_line_width(cr(), outlineWidth);
    cairo_stroke_preserve(cr());
    // Covers the middle of the wider line: width 4 over outlineWidth 8 leaves 2 pixels showing on
    // each side.
    stroke(c, width);
}

void Canvas::fillGradient(palette::Rgb top, palette::Rgb bottom, double y0, double y1) const {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr(), gradient);
    cairo_fill_preserve(cr());
    // The context holds its own reference, so this only drops ours.
    cairo_pattern_destroy(gradient);
    setColor(palette::kOutline);
    cairo_set_line_width(cr(), palette::kLineWidth);
    cairo_stroke(cr());
}

void Canvas::groundShadow(double cx, double cy, double rx, double ry) const {
    ellipse(cx, cy, rx, ry);
    fill(palette::kShadow, 0.18);
}

void Canvas::writePng(const std::filesystem::path& file) const {
    cairo_surface_flush(surface());
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path());
    if (cairo_surface_write_to_png(surface(), file.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace assetgen
