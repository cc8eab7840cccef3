/*
 * Draws each interface piece by laying a path on the canvas and then painting it, so paint order
 * is stacking order: shadows and tails first, faces over them, highlights and captions last. Sizes
 * are mostly fractions of the canvas or of a radius, with fixed pixel insets in the larger
 * widgets. The pieces share the cairo context behind the canvas, so its current path, dash
 * pattern, matrix and source carry over from one call to the next unless reset. The gem also
 * reuses the sparkle as its glint.
 */
#include "atlases/Widgets.h"

#include <cmath>

#include "core/Caption.h"

namespace assetgen::art {

using namespace palette;

// The shadow stays put while face, highlight and text move down by `push`. At height 40 the shadow
// ends at y 38 and the face at 35, or 37 when pressed, so the visible lip shrinks from 3 pixels to
// 1.
void button(const Canvas& c, Rgb fill, const std::string& text, bool pressed, double textSize) {
    const double w = c.width(), h = c.height();
    const double push = pressed ? 2 : 0;
    const Rgb body = pressed ? darker(fill, 0.85) : fill;
    c.roundedRect(2, 4, w - 4, h - 6, (h - 6) / 2);
    c.fill(darker(fill, 0.6));
    c.roundedRect(2, 2 + push, w - 4, h - 7, (h - 7) / 2);
    c.fillOutlined(body);
    c.roundedRect(8, 5 + push, w - 16, (h - 7) * 0.38, (h - 7) * 0.19);
    c.fill(kWhite, 0.35);
    // A `textSize` of zero or less selects half the text box height: 16 for a canvas 40 high.
    caption(c, text, 6, 2 + push, w - 12, h - 8,
            {textSize > 0 ? textSize : (h - 8) * 0.5, true, kWhite, 2.2, darker(fill, 0.55)});
}

void roundButton(const Canvas& c, Rgb fill, bool pressed, const std::function<void(double, double, double)>& symbol) {
    const double r = std::min(c.width(), c.height()) / 2.0 - 3;
    const double cx = c.width() / 2.0, cy = c.height() / 2.0 - 1 + (pressed ? 2 : 0);
    c.circle(c.width() / 2.0, c.height() / 2.0 + 2, r);
    c.fill(darker(fill, 0.6));
    c.circle(cx, cy, r);
    c.fillOutlined(pressed ? darker(fill, 0.85) : fill);
    c.ellipse(cx, cy - r * 0.45, r * 0.6, r * 0.3);
    c.fill(kWhite, 0.35);
    // The symbol gets the shifted centre, so it sinks with the pressed face. It is called
    // unconditionally, and an empty std::function would throw std::bad_function_call here.
    symbol(cx, cy, r);
}

// All positions come from the width alone, so the canvas must be at least as high as it is wide.
// At width 42 the badge has radius 18 about (21, 20) and the label band covers y 27 to 41.
void boardIcon(const Canvas& c, Rgb fill, const std::string& label,
               const std::function<void(double, double, double)>& symbol) {
    const double w = c.width(), r = w / 2 - 3, cx = w / 2, cy = r + 2;
    c.circle(cx, cy + 1.5, r);
    c.fill(darker(fill, 0.6));
    c.circle(cx, cy, r);
    c.fillOutlined(fill, 0.8);
    c.ellipse(cx, cy - r * 0.5, r * 0.55, r * 0.25);
    c.fill(kWhite, 0.35);
    // Raised 3 pixels to leave room for the band, which is painted afterwards and covers whatever
    // reaches that low.
    symbol(cx, cy - 3, r);
    c.roundedRect(1, w - 15, w - 2, 14, 7);
    c.fillOutlined(darker(fill, 0.62), 0.6);
    caption(c, label, 2, w - 15, w - 4, 14, {10, true, kWhite});
}

// The layers nest by fixed insets: the stitching sits 6 pixels inside the inner board. Width must
// exceed 32 and height 34, or the innermost rectangle has no positive size.
void panel(const Canvas& c, double x, double y, double w, double h, Rgb fill, Rgb rim) {
    c.roundedRect(x + 2, y + 4, w - 4, h - 4, 18);
    c.fill(kShadow, 0.25);
    c.roundedRect(x + 1, y + 1, w - 2, h - 4, 18);
    c.fillOutlined(rim);
    c.roundedRect(x + 10, y + 10, w - 20, h - 22, 12);
    c.fillOutlined(fill);
    // Dotted stitching inside the rim.
    c.roundedRect(x + 16, y + 16, w - 32, h - 34, 9);
    const double dash[] = {4, 5};
    // Cairo reads the dash when stroking, so it is set before the stroke: 4 units on, 5 off.
    cairo_set_dash(c.cr(), dash, 2, 0);
    c.stroke(lighter(rim, 0.3), 1.5, 0.9);
    // A count of zero restores solid lines; otherwise later outlines on this context would be
    // dashed too.
    cairo_set_dash(c.cr(), nullptr, 0, 0);
}

void ribbon(const Canvas& c, const std::string& text, Rgb fill) {
    const double w = c.width(), h = c.height();
    for (int side = 0; side < 2; ++side) {
        // `dir` mirrors the tail about the middle. At width 200 the left tail runs from x 2 to 30
        // with its notch at 14, and the band painted later starts at 20, hiding the inner end.
        const double x0 = side == 0 ? 2 : w - 2, dir = side == 0 ? 1 : -1;
        c.polygon({{x0, h * 0.3},
                   {x0 + dir * w * 0.14, h * 0.3},
                   {x0 + dir * w * 0.14, h - 3},
                   {x0, h - 3},
                   {x0 + dir * w * 0.06, h * 0.65}});
        c.fillOutlined(darker(fill, 0.8));
    }
    c.roundedRect(w * 0.1, 2, w * 0.8, h * 0.78, 8);
    c.fillOutlined(fill);
    c.roundedRect(w * 0.12, 6, w * 0.76, h * 0.25, 6);
    c.fill(kWhite, 0.3);
    caption(c, text, w * 0.12, 2, w * 0.76, h * 0.78, {h * 0.42, true, kWhite, 2.5, darker(fill, 0.5)});
}

void digit(const Canvas& c, int d, Rgb fill, Rgb halo) {
    // A heavy round face and a halo thin enough to leave the counters of 3, 5, 6, 8 and 9 open.
    const double haloWidth = std::max(1.3, c.height() * 0.07);
    // Narrow canvases limit the size by width: 20 by 40 gives 23, while 40 by 40 gives 40.
    const double size = std::min(static_cast<double>(c.height()), c.width() * 1.15);
    caption(c, std::to_string(d), 0, 0, c.width(), c.height(), {size, true, fill, haloWidth, halo, c.height() * 0.06, "NanumSquareRound"});
}

void coin(const Canvas& c, double cx, double cy, double r) {
    c.circle(cx, cy, r);
    c.fillOutlined(kGold);
    c.circle(cx, cy, r * 0.68);
    c.stroke(kGoldDark, std::max(1.0, r * 0.12));
    caption(c, "G", cx - r, cy - r, 2 * r, 2 * r, {r * 1.1, true, kGoldDark});
    c.ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.22, r * 0.14);
    c.fill(kWhite, 0.7);
}

void gem(const Canvas& c, double cx, double cy, double r) {
    cairo_t* cr = c.cr();
    c.polygon({{cx - r, cy - r * 0.3},
               {cx - r * 0.5, cy - r * 0.85},
               {cx + r * 0.5, cy - r * 0.85},
               {cx + r, cy - r * 0.3},
               {cx, cy + r}});
    c.fillOutlined(kRuby);
    // The facets and the crosswise line are two subpaths of one stroke, so their crossings do not
    // build up extra opacity.
    cairo_move_to(cr, cx - r * 0.5, cy - r * 0.85);
    cairo_line_to(cr, cx - r * 0.2, cy - r * 0.3);
    cairo_line_to(cr, cx, cy + r * 0.9);
    cairo_line_to(cr, cx + r * 0.2, cy - r * 0.3);
    cairo_line_to(cr, cx + r * 0.5, cy - r * 0.85);
    cairo_move_to(cr, cx - r, cy - r * 0.3);
    cairo_line_to(cr, cx + r, cy - r * 0.3);
    c.stroke(kWhite, std::max(1.0, r * 0.08), 0.6);
    sparkle(c, cx - r * 0.45, cy - r * 0.5, r * 0.3);
}

void clockFace(const Canvas& c, double cx, double cy, double r) {
    c.circle(cx, cy, r);
    c.fillOutlined(kSky);
    c.circle(cx, cy, r * 0.75);
    c.fillOutlined(kWhite, 0.6);
    cairo_move_to(c.cr(), cx, cy);
    cairo_line_to(c.cr(), cx, cy - r * 0.55);
    cairo_move_to(c.cr(), cx, cy);
    cairo_line_to(c.cr(), cx + r * 0.4, cy + r * 0.1);
    c.stroke(kOutline, std::max(1.5, r * 0.14));
}

// The curves do not reach their control points: the heart spans roughly 0.9 r to either side, from
// about 0.74 r above the centre down to r below it.
void heart(const Canvas& c, double cx, double cy, double r, Rgb fill) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, cx, cy + r);
    cairo_curve_to(cr, cx - r * 1.6, cy - r * 0.1, cx - r * 0.7, cy - r * 1.3, cx, cy - r * 0.45);
    cairo_curve_to(cr, cx + r * 0.7, cy - r * 1.3, cx + r * 1.6, cy - r * 0.1, cx, cy + r);
    cairo_close_path(cr);
    c.fillOutlined(fill);
    c.ellipse(cx - r * 0.5, cy - r * 0.45, r * 0.22, r * 0.15);
    c.fill(kWhite, 0.75);
}

void drop(const Canvas& c, double cx, double cy, double r, Rgb fill) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, cx, cy - r * 1.5);
    cairo_curve_to(cr, cx + r * 0.4, cy - r * 0.7, cx + r, cy - r * 0.2, cx + r, cy + r * 0.3);
    // With y pointing down, the arc from 0 to pi passes through the bottom. The side curves arrive
    // vertically, so they join it without a corner; the whole drop is 2.8 r high.
    cairo_arc(cr, cx, cy + r * 0.3, r, 0, M_PI);
    cairo_curve_to(cr, cx - r, cy - r * 0.2, cx - r * 0.4, cy - r * 0.7, cx, cy - r * 1.5);
    cairo_close_path(cr);
    c.fillOutlined(fill, std::min(1.0, r / 6));
    c.ellipse(cx - r * 0.35, cy + r * 0.1, r * 0.18, r * 0.3);
    c.fill(kWhite, 0.7);
}

// `r` is the disc's radius; the rays reach 1.6 r, so callers need that much room.
void sun(const Canvas& c, double cx, double cy, double r) {
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        cairo_move_to(c.cr(), cx + std::cos(a) * r * 1.2, cy + std::sin(a) * r * 1.2);
        cairo_line_to(c.cr(), cx + std::cos(a) * r * 1.6, cy + std::sin(a) * r * 1.6);
    }
    c.stroke(kGoldDark, std::max(1.5, r * 0.2));
    c.circle(cx, cy, r);
    c.fillOutlined(kGold);
}

void star(const Canvas& c, double cx, double cy, double r, Rgb fill, int points) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and alternates outer and inner corners. Five points give ten corners
        // 36 degrees apart, the second at 0.45 r.
        const double a = -M_PI / 2 + i * M_PI / points;
        const double rr = i % 2 ? r * 0.45 : r;
        if (i == 0)
            cairo_move_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
        else
            cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    c.fillOutlined(fill);
}

void sparkle(const Canvas& c, double cx, double cy, double r, Rgb fill, double alpha) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, cx, cy - r);
    // Both control points lie on the centre, pulling each side inwards to within 0.125 r of it on
    // both axes.
    cairo_curve_to(cr, cx, cy, cx, cy, cx + r, cy);
    cairo_curve_to(cr, cx, cy, cx, cy, cx, cy + r);
    cairo_curve_to(cr, cx, cy, cx, cy, cx - r, cy);
    cairo_curve_to(cr, cx, cy, cx, cy, cx, cy - r);
    c.fill(fill, alpha);
}

void leaf(const Canvas& c, double cx, double cy, double length, double angle, Rgb fill) {
    // Must be a named local so that it lives until the function ends, spanning both the matrix
    // changes and the painting.
    SavedState keep(c.cr());
    // Translating before rotating makes (cx, cy) the leaf's base, about which it turns; angle 0
    // points right and positive radians turn clockwise on screen.
    cairo_translate(c.cr(), cx, cy);
    cairo_rotate(c.cr(), angle);
    cairo_move_to(c.cr(), 0, 0);
    cairo_curve_to(c.cr(), length * 0.3, -length * 0.35, length * 0.8, -length * 0.25, length, 0);
    cairo_curve_to(c.cr(), length * 0.8, length * 0.25, length * 0.3, length * 0.35, 0, 0);
    cairo_close_path(c.cr());
    // Small leaves get a finer outline so their colour still shows.
    c.fillOutlined(fill, std::min(0.7, length / 16));
}

void bug(const Canvas& c, double cx, double cy, double s, double legPhase) {
    for (int i = -1; i <= 1; ++i) {
        // Neighbouring leg pairs are one radian apart, and the opposite signs below make left and
        // right legs swing contrary ways. A full cycle takes 2 pi of `legPhase`.
        const double wiggle = std::sin(legPhase + i) * s * 0.15;
        cairo_move_to(c.cr(), cx - s * 0.5, cy + i * s * 0.3);
        cairo_line_to(c.cr(), cx - s * 0.95, cy + i * s * 0.4 + wiggle);
        cairo_move_to(c.cr(), cx + s * 0.5, cy + i * s * 0.3);
        cairo_line_to(c.cr(), cx + s * 0.95, cy + i * s * 0.4 - wiggle);
    }
    c.stroke(kOutline, std::max(1.0, s * 0.12));
    c.ellipse(cx, cy, s * 0.6, s * 0.7);
    c.fillOutlined(hex(0x7bb043), 0.8);
    c.circle(cx, cy - s * 0.7, s * 0.35);
    c.fillOutlined(hex(0x4f7a2c), 0.8);
    c.circle(cx - s * 0.15, cy - s * 0.75, s * 0.08);
    c.circle(cx + s * 0.15, cy - s * 0.75, s * 0.08);
    c.fill(kWhite);
}

void butterfly(const Canvas& c, double cx, double cy, double s, double flap, Rgb wings) {
    // Ranges from 1 at flap 0 to 0.35 at pi/2, so the wings never vanish, and repeats every pi.
    // Scaling wing offset and width together keeps the inner edges at the body.
    const double open = 0.35 + 0.65 * std::fabs(std::cos(flap));
    for (int side = -1; side <= 1; side += 2) {
        c.ellipse(cx + side * s * 0.5 * open, cy - s * 0.25, s * 0.5 * open, s * 0.45);
        c.fillOutlined(wings, 0.6);
        c.ellipse(cx + side * s * 0.35 * open, cy + s * 0.3, s * 0.33 * open, s * 0.3);
        c.fillOutlined(lighter(wings, 0.4), 0.6);
    }
    c.ellipse(cx, cy, s * 0.1, s * 0.45);
    c.fill(kOutline);
}

void mist(const Canvas& c, double cx, double cy, double r, double alpha, Rgb fill) {
    // A soft ball of vapour: full colour in the middle fading to nothing at its rim, no outline.
    cairo_pattern_t* soft = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(soft, 0, fill.r, fill.g, fill.b, alpha);
    cairo_pattern_add_color_stop_rgba(soft, 0.55, fill.r, fill.g, fill.b, alpha * 0.75);
    // The rim keeps the same colour and drops only its alpha, so the fade does not shift in hue.
    cairo_pattern_add_color_stop_rgba(soft, 1, fill.r, fill.g, fill.b, 0);
    c.circle(cx, cy, r);
    cairo_set_source(c.cr(), soft);
    cairo_fill(c.cr());
    // Releases only this function's reference; the context holds its own while the pattern remains
    // its source.
    cairo_pattern_destroy(soft);
}

void cloudPuff(const Canvas& c, double cx, double cy, double r, double alpha, Rgb fill) {
    const double offsets[5][3] = {{0, 0, 1}, {-0.7, 0.2, 0.7}, {0.7, 0.2, 0.75}, {-0.35, -0.45, 0.65}, {0.4, -0.4, 0.6}};
    // The five circles form one path, so a single fill covers overlaps once even when translucent.
    // The puff extends about 1.45 r sideways and 1.1 r upwards.
    for (const auto& o : offsets) c.circle(cx + o[0] * r, cy + o[1] * r, o[2] * r);
    c.setColor(fill, alpha);
    // Preserving the path leaves it available for the stroke below; a plain fill would clear it.
    cairo_fill_preserve(c.cr());
    c.stroke(darker(fill, 0.75), 1.5, alpha);
}


}  // namespace assetgen::art
