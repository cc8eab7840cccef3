/*
 * Paints a set of pictures in code and hands them to the device as a single texture page. Shapes
 * are point tests in region-local coordinates; Canvas samples them for each pixel and blends the
 * coverage over what is already there, so later calls lie on top. All painting has to come before
 * take(), which moves the pixels out for the texture. The names are added last, with the
 * rectangles used for painting, apart from the stripes, whose painted area is larger than their
 * region.
 */
#include "engine/demo/DemoAtlas.h"

#include "engine/core/Color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace demo {

namespace {

constexpr int kPageWidth = 512;
constexpr int kPageHeight = 256;

using Shape = std::function<bool(float x, float y)>;  // region-local coordinates

/// An RGBA page that shapes are painted into with 4 × 4 supersampled edges.
class Canvas {
public:
    Canvas() : _pixels(static_cast<std::size_t>(kPageWidth * kPageHeight * 4), 0) {}

    // Tests 16 points per pixel, at offsets 0.125, 0.375, 0.625 and 0.875 on each axis, and uses
    // the share that hit as coverage: 8 hits at full opacity blend with alpha 0.5. The region must
    // lie within the page, because blend indexes the pixels directly.
    void paint(const engine::Rectangle& region, engine::Color color, const Shape& inside, float opacity = 1.0f) {
        const int x0 = static_cast<int>(region.x);
        const int y0 = static_cast<int>(region.y);
        for (int y = 0; y < static_cast<int>(region.height); ++y) {
            for (int x = 0; x < static_cast<int>(region.width); ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        hits += inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                                       static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f)
                                    ? 1
                                    : 0;
                    }
                }
                // Besides saving work, this keeps the divisor in blend above 0 for a positive
                // opacity, even where the page is still transparent.
                if (hits > 0) {
                    blend(x0 + x, y0 + y, color, opacity * static_cast<float>(hits) / 16.0f);
                }
            }
        }
    }

    std::vector<std::uint8_t> take() { return std::move(_pixels); }

private:
    // Straight-alpha "over".
    void blend(int x, int y, engine::Color color, float alpha) {
        std::uint8_t* p = &_pixels[static_cast<std::size_t>((y * kPageWidth + x) * 4)];
        const float below = static_cast<float>(p[3]) / 255.0f;
        const float out = alpha + below * (1.0f - alpha);
        const std::array<float, 3> source{static_cast<float>(engine::redOf(color)),
                                          static_cast<float>(engine::greenOf(color)),
                                          static_cast<float>(engine::blueOf(color))};
        for (int k = 0; k < 3; ++k) {
            // Dividing by the resulting alpha keeps the colour unmultiplied. Half coverage over an
            // empty pixel gives out = 0.5 and the full source colour, so soft edges do not darken.
            const float mixed = (source[static_cast<std::size_t>(k)] * alpha + static_cast<float>(p[k]) * below * (1.0f - alpha)) / out;
            p[k] = static_cast<std::uint8_t>(std::clamp(mixed, 0.0f, 255.0f));
        }
        p[3] = static_cast<std::uint8_t>(std::clamp(out * 255.0f, 0.0f, 255.0f));
    }

    std::vector<std::uint8_t> _pixels;
};

Shape circle(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape ellipse(float cx, float cy, float rx, float ry, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return [=](float x, float y) {
        // The offset from the centre is turned by -angle into the ellipse's own axes and divided
        // by the radii, which puts the rim at distance 1.
        const float u = ((x - cx) * c + (y - cy) * s) / rx;
        const float v = (-(x - cx) * s + (y - cy) * c) / ry;
        return u * u + v * v <= 1.0f;
    };
}

Shape roundedRect(float left, float top, float width, float height, float radius) {
    return [=](float x, float y) {
        // dx and dy measure how far the point lies outside the rectangle inset by the radius, and
        // are 0 within it. Both are positive only in the corners, so only those are rounded: with
        // radius 16, a point 4 in from both edges has 12² + 12² = 288 > 256 and is left out.
        const float dx = std::max({left + radius - x, 0.0f, x - (left + width - radius)});
        const float dy = std::max({top + radius - y, 0.0f, y - (top + height - radius)});
        return x >= left && x <= left + width && y >= top && y <= top + height && dx * dx + dy * dy <= radius * radius;
    };
}

// Even-odd polygon test.
Shape polygon(std::vector<engine::Point> points) {
    return [points = std::move(points)](float x, float y) {
        bool inside = false;
        // j trails i by one and starts at the last point, so the edge that closes the outline is
        // tested too.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const engine::Point& a = points[i];
            const engine::Point& b = points[j];
            // Each edge crossed to the right of the point flips the result. The first condition
            // leaves out horizontal edges, so b.y - a.y is not 0 in the division.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        return inside;
    };
}

Shape either(Shape first, Shape second) {
    return [first = std::move(first), second = std::move(second)](float x, float y) { return first(x, y) || second(x, y); };
}

std::vector<engine::Point> starPoints(float cx, float cy, float outer, float inner) {
    std::vector<engine::Point> points;
    for (int i = 0; i < 10; ++i) {
        // The ten points are 36 degrees apart and start straight up, with y growing downwards;
        // even ones use the outer radius. For centre (32, 34) and outer radius 30 the first tip is
        // at (32, 4).
        const float angle = -std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return points;
}

}  // namespace

// The regions are laid out by hand without overlap. A new picture needs a free area of the page,
// since paint would otherwise blend it into its neighbour.
std::unique_ptr<engine::TextureAtlas> makeDemoAtlas(engine::GraphicsDevice& device) {
    Canvas canvas;
    const auto region = [](float x, float y, float w, float h) { return engine::Rectangle{x, y, w, h}; };

    const engine::Rectangle flower = region(0, 0, 64, 64);
    for (int petal = 0; petal < 5; ++petal) {
        const float angle = static_cast<float>(petal) * 2.0f * std::numbers::pi_v<float> / 5.0f;
        // Petal centres lie 15 pixels from the middle, 72 degrees apart, the first at (47, 32).
        // Passing the same angle to ellipse makes each long axis point outwards.
        canvas.paint(flower, 0xF48FB1, ellipse(32 + 15 * std::cos(angle), 32 + 15 * std::sin(angle), 15, 10, angle));
    }
    canvas.paint(flower, 0xFFD54F, circle(32, 32, 9));

    const engine::Rectangle leaf = region(64, 0, 64, 64);
    canvas.paint(leaf, 0x81C784, ellipse(32, 32, 28, 14, -0.7f));
    canvas.paint(leaf, 0x4E9A59, ellipse(32, 32, 24, 1.5f, -0.7f));

    const engine::Rectangle heart = region(128, 0, 64, 64);
    // Painting the union in one call counts the coverage of a shared edge pixel once. The
    // triangle's upper corners meet the circles' rims: at y = 30 the left rim is at 21 - sqrt(14²
    // - 6²) ≈ 8.35, next to 8.5.
    canvas.paint(heart, 0xE57373,
                 either(either(circle(21, 24, 14), circle(43, 24, 14)), polygon({{8.5f, 30}, {55.5f, 30}, {32, 56}})));

    const engine::Rectangle star = region(192, 0, 64, 64);
    canvas.paint(star, 0xFFCA28, polygon(starPoints(32, 34, 30, 13)));

    // A tile: painted 4 pixels beyond its region on every side so that filtering at the
    // region's edges samples the pattern, not the neighbours (no seams between tiles).
    const engine::Rectangle stripes = region(260, 148, 64, 64);
    const engine::Rectangle stripesPainted = region(256, 144, 72, 72);
    canvas.paint(stripesPainted, 0xB3E5FC, [](float, float) { return true; });
    // The diagonal pattern repeats every 32 pixels along x and along y, so a 64-pixel tile holds
    // two whole periods and continues into the next tile.
    canvas.paint(stripesPainted, 0x7986CB, [](float x, float y) { return std::fmod(x + y, 32.0f) < 14.0f; });

    // The speech bubble: a rounded body with a tail at the bottom left. Drawn as the order
    // bubble's picture and used as its mask.
    const engine::Rectangle bubble = region(320, 0, 128, 96);
    // The tail starts at y = 70, above the body's lower edge at 76, so the two parts overlap
    // without a gap.
    canvas.paint(bubble, 0xFFFFFF, either(roundedRect(2, 2, 124, 74, 22), polygon({{22, 70}, {46, 70}, {16, 94}})));

    for (int frame = 0; frame < 8; ++frame) {
        const engine::Rectangle spin = region(static_cast<float>(frame * 48), 96, 48, 48);
        for (int dot = 0; dot < 8; ++dot) {
            const float angle = static_cast<float>(dot) * std::numbers::pi_v<float> / 4.0f;
            const bool lit = dot == frame;
            // Each frame lights the dot with its own index, so the highlight steps 45 degrees per
            // frame. Ring radius 16 plus dot radius 6 reaches 22, inside the cell's half width of
            // 24.
            canvas.paint(spin, lit ? 0xAB47BC : 0xCE93D8,
                         circle(24 + 16 * std::cos(angle), 24 + 16 * std::sin(angle), lit ? 6.0f : 4.0f));
        }
    }

    const engine::Rectangle buttonUp = region(0, 144, 128, 48);
    canvas.paint(buttonUp, 0xC2185B, roundedRect(0, 2, 128, 46, 16));
    // The face ends at y = 42 while the darker shape beneath runs to 48, which leaves a 6-pixel
    // lip.
    canvas.paint(buttonUp, 0xF06292, roundedRect(0, 0, 128, 42, 16));
    const engine::Rectangle buttonDown = region(128, 144, 128, 48);
    // Same outer size as the up picture, but the face starts 6 pixels lower and has no lip, so it
    // looks pushed in.
    canvas.paint(buttonDown, 0xAD1457, roundedRect(0, 6, 128, 42, 16));

    auto page = device.createTexture(kPageWidth, kPageHeight, canvas.take(), "demo atlas");
    if (!page) {
        return nullptr;
    }
    auto atlas = std::make_unique<engine::TextureAtlas>(std::move(page));
    atlas->addRegion("flower", flower);
    atlas->addRegion("leaf", leaf);
    atlas->addRegion("heart", heart);
    atlas->addRegion("star", star);
    atlas->addRegion("stripes", stripes);
    atlas->addRegion("bubble", bubble);
    for (int frame = 0; frame < 8; ++frame) {
        char name[16];
        std::snprintf(name, sizeof name, "spin_%04d", frame);
        // The rectangle must match the one used to paint this frame above. The shared "spin_"
        // prefix is what DemoScene uses to fetch all frames at once.
        atlas->addRegion(name, region(static_cast<float>(frame * 48), 96, 48, 48));
    }
    atlas->addRegion("button_up", buttonUp);
    atlas->addRegion("button_down", buttonDown);
    return atlas;
}

}  // namespace demo
