#pragma once

// Reads written Sparrow atlases (STEM.ptex + STEM.xml) back and draws their pictures the way the
// game does: trimmed borders restored, hung from the pivot when the XML gives one.
#include <cairo.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/Canvas.h"

namespace assetgen::composite {

class AtlasReader {
public:
    /// Loads DIR/STEM.ptex and DIR/STEM.xml; throws when either is missing or malformed.
    AtlasReader(const std::filesystem::path& dir, const std::string& stem);

    bool has(const std::string& name) const { return regions_.count(name) != 0; }
    /// Draws `name` with its pivot (or top-left corner) at (x, y), scaled about that point.
    void draw(cairo_t* cr, const std::string& name, double x, double y, double scale = 1, double alpha = 1) const;
    /// Draws `name` with its untrimmed frame's top-left corner at (x, y), whatever its pivot.
    void drawTopLeft(cairo_t* cr, const std::string& name, double x, double y, double scale = 1) const;
    /// Draws `name` with its untrimmed frame's middle at (x, y), whatever its pivot.
    void drawMiddle(cairo_t* cr, const std::string& name, double x, double y, double scale = 1) const;
    /// The untrimmed frame size of `name`.
    std::pair<int, int> frameSize(const std::string& name) const;

private:
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
        int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
        double pivotX = 0, pivotY = 0;
    };
    const Region& region(const std::string& name) const;

    std::string stem_;
    Canvas page_;
    std::map<std::string, Region> regions_;
};

}  // namespace assetgen::composite
