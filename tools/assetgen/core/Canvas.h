#pragma once

#include <cairo.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/Palette.h"

namespace assetgen {

struct Point {
    double x = 0, y = 0;
};

/// An ARGB32 picture with its Cairo context; owns both. Coordinates are atlas pixels.
class Canvas {
public:
    Canvas(int width, int height);
    /// The picture of a texture file written by `writeTexture`; throws when it cannot be read.
    static Canvas readTexture(const std::filesystem::path& file);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&&) noexcept = default;
    Canvas& operator=(Canvas&&) noexcept = default;
    ~Canvas() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_.get(); }
    cairo_surface_t* surface() const { return surface_.get(); }

    // Shape helpers: each builds a path; fillOutlined() then fills it and strokes the outline.
    void roundedRect(double x, double y, double w, double h, double radius) const;
    void ellipse(double cx, double cy, double rx, double ry) const;
    void circle(double cx, double cy, double r) const { ellipse(cx, cy, r, r); }
    /// A closed path through `corners` in order.
    void polygon(std::initializer_list<Point> corners) const;

    void setColor(palette::Rgb c, double alpha = 1.0) const;
    /// Fills the current path with `fill` and strokes it with the one outline colour and weight
    /// (`lineScale` of it for small details).
    void fillOutlined(palette::Rgb fill, double lineScale = 1.0, double fillAlpha = 1.0) const;
    void fill(palette::Rgb c, double alpha = 1.0) const;
    void stroke(palette::Rgb c, double width, double alpha = 1.0) const;
    /// Strokes the current path in the outline colour at `outlineWidth`, then in `c` at `width` over
    /// it, so stems, handles and hoses read as outlined tubes.
    void strokeOutlined(palette::Rgb c, double width, double outlineWidth) const;
    /// A vertical gradient fill of the current path, from `top` to `bottom`.
    void fillGradient(palette::Rgb top, palette::Rgb bottom, double y0, double y1) const;
    /// A soft elliptical shadow, drawn first so objects stand on the floor.
    void groundShadow(double cx, double cy, double rx, double ry) const;

    /// Writes the picture as PNG (deterministic: no time stamps), for review sheets and
    /// composites; throws on failure.
    void writePng(const std::filesystem::path& file) const;
    /// Writes the picture as the game's texture file (straight RGBA, zstd; the same pixels a PNG
    /// decoder would read from `writePng`'s file); throws on failure.
    void writeTexture(const std::filesystem::path& file) const;

private:
    struct SurfaceFree {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct ContextFree {
        void operator()(cairo_t* c) const { cairo_destroy(c); }
    };
    int width_;
    int height_;
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface_;
    std::unique_ptr<cairo_t, ContextFree> cr_;
};

/// Saves and restores the Cairo state around a block.
class SavedState {
public:
    explicit SavedState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    ~SavedState() { cairo_restore(cr_); }

private:
    cairo_t* cr_;
};

}  // namespace assetgen
