/*
 * Draws the separate parts of a character as vector shapes, taking colours, hair, headwear and
 * outfit from a Look. Parts are painted back to front, so the order of calls decides what covers
 * what: drawHairBack goes below drawHeadFront, and drawFace goes on top of both in the same
 * coordinates. The torso, limbs, wings and hose each use their own origin, with y growing
 * downwards. The helpers share the canvas's current cairo path, which they fill with points and
 * then use up by a fill or stroke.
 */
#include "characters/Parts.h"

#include <cmath>

namespace assetgen::characters {

namespace {

using palette::Rgb;

// The head is a slightly wide ball above the neck.
constexpr double kHeadY = -17;
// With the centre at y -17, these radii span x -17 to 17 and y -32.5 to -1.5. Hair, fringe and
// headwear are mostly placed from these constants, but eyes, mouth, brows and mood marks use plain
// numbers and must be moved by hand if the head changes.
constexpr double kHeadRx = 17;
constexpr double kHeadRy = 15.5;

using palette::darker;
using palette::lighter;

// How much darker a cap's brim and the seams of trousers are than the cloth.
constexpr double kSeamShade = 0.78;

// The short wrappers below only append to the current path in absolute coordinates. Nothing
// becomes visible until a fill or stroke follows.
cairo_t* ctx(const Canvas& c) { return c.cr(); }

void moveTo(const Canvas& c, double x, double y) { cairo_move_to(ctx(c), x, y); }
void lineTo(const Canvas& c, double x, double y) { cairo_line_to(ctx(c), x, y); }
void curveTo(const Canvas& c, double x1, double y1, double x2, double y2, double x, double y) {
    cairo_curve_to(ctx(c), x1, y1, x2, y2, x, y);
}
// A fill closes an open shape by itself but a stroke does not, so an outline needs this call to
// get its last edge.
void close(const Canvas& c) { cairo_close_path(ctx(c)); }

void smallFlower(const Canvas& c, double x, double y, double r, Rgb petals) {
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5 - M_PI / 2;
        c.circle(x + std::cos(a) * r * 0.9, y + std::sin(a) * r * 0.9, r * 0.62);
    }
    c.fillOutlined(petals, 0.5);
    c.circle(x, y, r * 0.45);
    c.fillOutlined(palette::kButter, 0.4);
}

// Each loop leaves the knot and returns to it. The curves do not touch their control points, so
// `size` is not the half-width: a bow of size 9 reaches about 7.4 to each side. The knot comes
// last to cover the point where the loops meet.
void bow(const Canvas& c, double x, double y, double size, Rgb color) {
    moveTo(c, x, y);
    curveTo(c, x - size, y - size * 0.9, x - size * 1.2, y + size * 0.8, x, y);
    moveTo(c, x, y);
    curveTo(c, x + size, y - size * 0.9, x + size * 1.2, y + size * 0.8, x, y);
    c.fillOutlined(color, 0.7);
    c.circle(x, y, size * 0.28);
    c.fillOutlined(darker(color, 0.9), 0.5);
}

void flowerCrown(const Canvas& c, Rgb color) {
    for (int i = 0; i < 5; ++i) {
        // The angles run from 1.15 pi to 1.85 pi, which is the upper side because y grows
        // downwards, and the third flower lands exactly on top at 1.5 pi. The crown is symmetric,
        // so the same drawing serves the view from behind.
        const double a = M_PI * (1.15 + 0.175 * i);
        smallFlower(c, std::cos(a) * (kHeadRx - 1), kHeadY + std::sin(a) * (kHeadRy - 1), 3.3, i % 2 ? color : palette::kButter);
    }
}

// What of the headwear sits behind the hair, seen from the front.
void headwearBehind(const Canvas& c, const Look& look) {
    switch (look.headwear) {
        // This is the large bow; headwearFront adds a smaller one at the side. In the front view
        // the hair is painted over this one, leaving just its edges in sight.
        case Headwear::Ribbon: bow(c, 0, kHeadY - 13, 9, look.headwearColor); break;
        case Headwear::Bandana:
            c.polygon({{-3, kHeadY + 6}, {3, kHeadY + 6}, {6, kHeadY + 16}, {-1, kHeadY + 13}});
            c.fillOutlined(look.headwearColor, 0.6);
            break;
        default: break;
    }
}

// Hair hanging from the head in one piece: its left edge curves from `top` through the controls
// `c1`, `c2` down to `bottom`, and the right edge mirrors it.
void hairCurtain(const Canvas& c, Rgb hair, Point top, Point c1, Point c2, Point bottom) {
    moveTo(c, top.x, top.y);
    curveTo(c, c1.x, c1.y, c2.x, c2.y, bottom.x, bottom.y);
    lineTo(c, -bottom.x, bottom.y);
    // The right edge is drawn from the bottom up, so the mirrored controls are passed in reverse
    // order. `top` and `bottom` must be points on the left, with negative x, because the right
    // side is made by negating them.
    curveTo(c, -c2.x, c2.y, -c1.x, c1.y, -top.x, top.y);
    close(c);
    c.fillOutlined(hair);
}

// The full mass of hair, also what shows from behind.
void hairMass(const Canvas& c, const Look& look) {
    const Rgb hair = look.hair;
    // The switch adds just what hangs or sticks out beyond the skull. The ellipse after it covers
    // the inner ends, such as the lower half of the bun.
    switch (look.hairStyle) {
        case HairStyle::LongTails:
            // Long hair falling to the shoulders, with two soft tails.
            hairCurtain(c, hair, {-kHeadRx - 1, kHeadY}, {-kHeadRx - 4, kHeadY + 18}, {-19, kHeadY + 30}, {-13, kHeadY + 33});
            break;
        case HairStyle::Long:
            hairCurtain(c, hair, {-kHeadRx - 1, kHeadY}, {-kHeadRx - 2, kHeadY + 16}, {-17, kHeadY + 27}, {-12, kHeadY + 28});
            break;
        case HairStyle::Pigtails:
            for (int side : {-1, 1}) {
                c.ellipse(side * (kHeadRx + 4), kHeadY + 8, 5.5, 10);
                c.fillOutlined(hair);
                // The hair ties take the headwear colour even when no headwear is worn.
                c.circle(side * (kHeadRx + 1), kHeadY - 2, 2.5);
                c.fillOutlined(look.headwearColor, 0.6);
            }
            break;
        case HairStyle::Bun:
            c.circle(0, kHeadY - kHeadRy - 3, 7);
            c.fillOutlined(hair);
            break;
        case HairStyle::Bob:
            hairCurtain(c, hair, {-kHeadRx - 2, kHeadY - 2}, {-kHeadRx - 3, kHeadY + 12}, {-kHeadRx, kHeadY + 15}, {-12, kHeadY + 15});
            break;
        case HairStyle::Short:
        case HairStyle::Spiky: break;
    }
    // At 18.5 x 17 this is larger than the 16 x 15 face drawn later, which leaves a rim of hair
    // about 2.5 wide at the sides and 3 on top.
    c.ellipse(0, kHeadY - 1, kHeadRx + 1.5, kHeadRy + 1.5);
    c.fillOutlined(hair);
    if (look.hairStyle == HairStyle::Spiky) {
        for (int i = -2; i <= 2; ++i) {
            const double x = i * 6.0;
            moveTo(c, x - 4, kHeadY - kHeadRy + 3);
            // The tips lean one point to the right, and the middle one is highest: y is -38.5 for
            // i = 0 and -36.5 for i = -2 and 2.
            lineTo(c, x + 1, kHeadY - kHeadRy - 6 + std::abs(i));
            lineTo(c, x + 4, kHeadY - kHeadRy + 3);
            close(c);
            c.fillOutlined(hair);
        }
    }
    // A soft shine so the hair does not look flat.
    cairo_new_path(ctx(c));
    // cairo_arc joins the current point, if there is one, to the start of the arc with a straight
    // line. Clearing the path first prevents a stray streak across the hair.
    cairo_arc(ctx(c), -2, kHeadY - 4, kHeadRx - 5, M_PI * 1.15, M_PI * 1.55);
    c.stroke(lighter(hair, 0.4), 2.2, 0.8);
}

// Painted after the fringe, so hats hide the roots of the hair. Clips sit at positive x here, and
// drawHeadFromBehind has to mirror that for the flower clip.
void headwearFront(const Canvas& c, const Look& look) {
    const Rgb color = look.headwearColor;
    switch (look.headwear) {
        case Headwear::None: break;
        case Headwear::FlowerClip: smallFlower(c, 11, kHeadY - 11, 4.2, color); break;
        case Headwear::Ribbon: bow(c, 9, kHeadY - 13, 6, color); break;
        case Headwear::FlowerCrown: flowerCrown(c, color); break;
        case Headwear::Cap:
            cairo_new_path(ctx(c));
            // Angles from pi to 2 pi trace the upper half of the circle because y points down, and
            // closing the path gives the dome its flat lower edge.
            cairo_arc(ctx(c), 0, kHeadY - 3, kHeadRx + 0.5, M_PI, 2 * M_PI);
            close(c);
            c.fillOutlined(color);
            // The brim runs from x -18 to 25, so it sticks out to the right and the cap is not
            // symmetric.
            c.roundedRect(-kHeadRx - 1, kHeadY - 5, 2 * kHeadRx + 9, 5, 2.5);
            c.fillOutlined(darker(color, kSeamShade));
            c.circle(0, kHeadY - kHeadRy - 2, 2);
            c.fillOutlined(darker(color, kSeamShade));
            break;
        case Headwear::StrawHat:
            // Brim, crown and band are painted in that order. Only the band takes the headwear
            // colour; the straw itself is fixed.
            c.ellipse(0, kHeadY - 6, kHeadRx + 8, 5);
            c.fillOutlined(palette::kButter);
            cairo_new_path(ctx(c));
            cairo_arc(ctx(c), 0, kHeadY - 7, kHeadRx - 4, M_PI, 2 * M_PI);
            close(c);
            c.fillOutlined(palette::kButter);
            c.roundedRect(-kHeadRx + 4, kHeadY - 10, 2 * kHeadRx - 8, 3.5, 1);
            c.fillOutlined(color, 0.6);
            break;
        case Headwear::StarClip: {
            cairo_new_path(ctx(c));
            for (int i = 0; i < 10; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 5;
                // Ten points 36 degrees apart alternate between radius 5 and 2.2, starting with a
                // tip straight up, which gives five tips.
                const double r = i % 2 ? 2.2 : 5;
                if (i == 0)
                    moveTo(c, 11 + std::cos(a) * r, kHeadY - 11 + std::sin(a) * r);
                else
                    lineTo(c, 11 + std::cos(a) * r, kHeadY - 11 + std::sin(a) * r);
            }
            close(c);
            c.fillOutlined(color, 0.6);
            break;
        }
        case Headwear::Bandana:
            cairo_new_path(ctx(c));
            cairo_arc(ctx(c), 0, kHeadY - 1, kHeadRx + 0.8, M_PI * 1.02, M_PI * 1.98);
            // The return curve is pulled up to about y -24 in the middle, which keeps the forehead
            // clear while the ends stay low at the sides of the head.
            curveTo(c, 8, kHeadY - 9, -8, kHeadY - 9, -kHeadRx - 0.8, kHeadY - 1);
            close(c);
            c.fillOutlined(color);
            for (int i = -1; i <= 1; ++i) {
                c.circle(i * 7, kHeadY - 10 + std::abs(i) * 1.5, 1.1);
                c.fill(palette::kWhite);
            }
            break;
    }
}

void bangs(const Canvas& c, const Look& look) {
    // These two cover the forehead, so the full fringe is replaced by a lock on each side. The
    // locks start at y -21 and end at -10: the cap's brim ends at -17, hiding the top 4 points and
    // leaving 7 in sight.
    if (look.headwear == Headwear::Cap || look.headwear == Headwear::Bandana) {
        // A few locks peek out under the brim.
        for (int side : {-1, 1}) {
            moveTo(c, side * 14, kHeadY - 4);
            curveTo(c, side * 16, kHeadY + 2, side * 15, kHeadY + 6, side * 12, kHeadY + 7);
            lineTo(c, side * 11, kHeadY - 4);
            close(c);
            c.fillOutlined(look.hair, 0.7);
        }
        return;
    }
    // A fringe of three rounded locks, swept a little to one side.
    moveTo(c, -kHeadRx - 0.5, kHeadY + 2);
    // The outline first goes over the skull from left to right, then comes back along the
    // forehead. The returning curves meet at x 9, 1 and -8 at y -24, and these notches separate
    // the locks.
    curveTo(c, -kHeadRx - 1, kHeadY - 14, -6, kHeadY - kHeadRy - 3, 2, kHeadY - kHeadRy - 1.5);
    curveTo(c, 11, kHeadY - kHeadRy, kHeadRx + 1, kHeadY - 10, kHeadRx + 0.5, kHeadY + 2);
    curveTo(c, kHeadRx - 3, kHeadY - 3, 12, kHeadY - 6, 9, kHeadY - 7);
    curveTo(c, 7, kHeadY - 2, 3, kHeadY - 3, 1, kHeadY - 7);
    curveTo(c, -2, kHeadY - 2, -7, kHeadY - 2, -8, kHeadY - 7);
    curveTo(c, -11, kHeadY - 3, -14, kHeadY - 2, -kHeadRx - 0.5, kHeadY + 2);
    close(c);
    c.fillOutlined(look.hair);
    cairo_new_path(ctx(c));
    cairo_arc(ctx(c), -1, kHeadY - 5, kHeadRx - 6, M_PI * 1.2, M_PI * 1.5);
    c.stroke(lighter(look.hair, 0.45), 1.8, 0.9);
}

// The highlight is at the upper right of both eyes instead of being mirrored, as if lit from one
// side. `scale` multiplies offsets as well as radii, so a smaller eye keeps its proportions.
void eye(const Canvas& c, double x, double y, const Look& look, double scale = 1) {
    c.ellipse(x, y, 2.4 * scale, 3.1 * scale);
    c.fill(look.eyes);
    c.ellipse(x, y + 1.1 * scale, 1.5 * scale, 1.5 * scale);
    c.fill(lighter(look.eyes, 0.3));
    c.circle(x + 0.8 * scale, y - 1.2 * scale, 0.95 * scale);
    c.fill(palette::kWhite);
}

// Closed eyes: smiling gives an upward arch, otherwise the lid curves down. The second case needs
// cairo_arc_negative, because cairo_arc from 0.9 pi to 0.1 pi would go the long way round over the
// top.
void eyeArc(const Canvas& c, double x, double y, bool smiling) {
    cairo_new_path(ctx(c));
    if (smiling)
        cairo_arc(ctx(c), x, y + 1.5, 2.6, M_PI * 1.1, M_PI * 1.9);
    else
        cairo_arc_negative(ctx(c), x, y - 1.2, 2.6, M_PI * 0.9, M_PI * 0.1);
    c.stroke(palette::kOutline, 1.4);
}

void brows(const Canvas& c, double tilt) {
    for (int side : {-1, 1}) {
        moveTo(c, side * 3.8, -22.5 + tilt);
        lineTo(c, side * 8.6, -23.5 - tilt);
        c.stroke(palette::kOutline, 1.3);
    }
}

void blush(const Canvas& c, double alpha) {
    for (int side : {-1, 1}) {
        c.ellipse(side * 10.5, -11, 2.8, 1.6);
        c.fill(palette::kRose, alpha);
    }
}

}  // namespace

// The hair mass is bigger than the face and would hide it, so this layer has to be painted before
// drawHeadFront.
void drawHairBack(const Canvas& c, const Look& look) {
    headwearBehind(c, look);
    hairMass(c, look);
}

// Ears come first so that the head covers their inner halves, then skin, fringe and headwear. No
// expression is drawn here, which lets one head serve under different faces.
void drawHeadFront(const Canvas& c, const Look& look) {
    for (int side : {-1, 1}) {
        c.ellipse(side * (kHeadRx - 0.5), kHeadY + 2, 3, 3.6);
        c.fillOutlined(look.skin, 0.7);
    }
    c.ellipse(0, kHeadY, kHeadRx - 1, kHeadRy - 0.5);
    c.fillOutlined(look.skin);
    bangs(c, look);
    headwearFront(c, look);
}

void drawHeadFromBehind(const Canvas& c, const Look& look) {
    // The hair comes first here, the reverse of drawHairBack, so a ribbon or bandana knot shows in
    // full. No skin is drawn because the hair covers the whole skull.
    hairMass(c, look);
    // Seen from behind the headwear lies over the hair, a side clip on the other side.
    switch (look.headwear) {
        case Headwear::FlowerClip: smallFlower(c, -11, kHeadY - 11, 4.2, look.headwearColor); break;
        case Headwear::FlowerCrown: flowerCrown(c, look.headwearColor); break;
        default: headwearBehind(c, look); break;
    }
    // The nape: a lock parting down the middle.
    moveTo(c, 0, kHeadY - kHeadRy + 2);
    curveTo(c, -2, kHeadY - 4, 2, kHeadY + 4, 0, kHeadY + kHeadRy - 1);
    c.stroke(darker(look.hair, 0.7), 1.2, 0.8);
}

namespace {

void drawEyes(const Canvas& c, const Look& look, Expression expression) {
    const double ex = 6.2, ey = -15;
    // `tilt` shifts the lashes up or down without turning them: 1.5 lowers them to a closed lid,
    // -0.5 lifts them with a smile. Upset and Working leave them out.
    const auto lashes = [&](double tilt) {
        if (!look.lashes) return;
        for (int side : {-1, 1}) {
            moveTo(c, side * (ex + 1.8), ey - 2.2 + tilt);
            lineTo(c, side * (ex + 3.6), ey - 3.6 + tilt);
            c.stroke(palette::kOutline, 1.1);
        }
    };
    switch (expression) {
        // These three moods share the same open eyes and are told apart by drawMouth and
        // drawMoodMarks.
        case Expression::Plain:
        case Expression::Annoyed:
        case Expression::Angry:
            eye(c, -ex, ey, look);
            eye(c, ex, ey, look);
            lashes(0);
            break;
        case Expression::Upset:
            eye(c, -ex, ey, look, 0.9);
            eye(c, ex, ey, look, 0.9);
            for (int side : {-1, 1}) {
                moveTo(c, side * (ex + 0.5), ey + 3);
                curveTo(c, side * (ex + 2), ey + 6, side * (ex - 1), ey + 7, side * (ex + 0.5), ey + 3);
                c.fillOutlined(palette::kWater, 0.4);
            }
            break;
        case Expression::Blink:
            eyeArc(c, -ex, ey, false);
            eyeArc(c, ex, ey, false);
            lashes(1.5);
            break;
        case Expression::Working:
            for (int side : {-1, 1}) {
                // Each chevron has its tip towards the nose, so the pair reads as eyes squeezed
                // shut with effort.
                moveTo(c, side * (ex + 2.5), ey - 2.2);
                lineTo(c, side * (ex - 2), ey);
                lineTo(c, side * (ex + 2.5), ey + 2.2);
                c.stroke(palette::kOutline, 1.4);
            }
            break;
        case Expression::Happy:
        case Expression::Pleased:
            eyeArc(c, -ex, ey, true);
            eyeArc(c, ex, ey, true);
            lashes(-0.5);
            break;
    }
}

void drawMouth(const Canvas& c, Expression expression) {
    // Some cases begin with cairo_arc, which would otherwise draw a line from a point left over
    // from earlier drawing.
    cairo_new_path(ctx(c));
    switch (expression) {
        case Expression::Plain:
        case Expression::Blink:
            cairo_arc(ctx(c), 0, -10.5, 2.4, M_PI * 0.15, M_PI * 0.85);
            c.stroke(palette::kOutline, 1.3);
            break;
        case Expression::Working:
            c.ellipse(0, -8.8, 1.4, 1.2);
            c.fillOutlined(palette::kRose, 0.5);
            break;
        case Expression::Happy:
        case Expression::Pleased:
            moveTo(c, -3.6, -10);
            curveTo(c, -3, -5.5, 3, -5.5, 3.6, -10);
            close(c);
            c.fillOutlined(palette::kRose, 0.6);
            break;
        case Expression::Annoyed:
            moveTo(c, -2.5, -8.8);
            lineTo(c, 2.5, -9.2);
            c.stroke(palette::kOutline, 1.3);
            break;
        case Expression::Angry:
            // This arc runs over the top of its circle and so turns the corners down. The plain
            // mouth uses the lower part of its circle, which makes a smile.
            cairo_arc(ctx(c), 0, -6.5, 2.8, M_PI * 1.2, M_PI * 1.8);
            c.stroke(palette::kOutline, 1.5);
            break;
        case Expression::Upset:
            moveTo(c, -3.5, -8);
            curveTo(c, -2, -10, -1, -10, 0, -8.5);
            curveTo(c, 1, -7, 2, -7, 3.5, -9);
            c.stroke(palette::kOutline, 1.3);
            break;
    }
}

// Brows, cheeks and the little marks that carry a mood across at small size.
void drawMoodMarks(const Canvas& c, Expression expression) {
    switch (expression) {
        case Expression::Annoyed: brows(c, 0.8); blush(c, 0.35); break;
        case Expression::Angry: {
            brows(c, 2.2);
            blush(c, 0.8);
            // An anger mark at the temple.
            for (int i = 0; i < 4; ++i) {
                const double a = i * M_PI / 2 + M_PI / 4;
                // Four separate strokes around (12, -27), at 45 degrees and each quarter turn
                // after it, run from radius 1.2 to 3.4. They gather in one path and are stroked
                // together after the loop.
                moveTo(c, 12 + std::cos(a) * 1.2, -27 + std::sin(a) * 1.2);
                lineTo(c, 12 + std::cos(a) * 3.4, -27 + std::sin(a) * 3.4);
            }
            c.stroke(palette::kRose, 1.6);
            break;
        }
        case Expression::Upset:
            brows(c, -1.5);
            for (int i = 0; i < 3; ++i) {
                moveTo(c, -6 + i * 4, -28);
                lineTo(c, -6 + i * 4, -24);
            }
            c.stroke(palette::kNavy, 1.1, 0.7);
            break;
        case Expression::Working:
            blush(c, 0.45);
            moveTo(c, 13, -26);
            curveTo(c, 15.5, -22, 14.5, -19.5, 13, -19.5);
            curveTo(c, 11.5, -19.5, 10.5, -22, 13, -26);
            c.fillOutlined(palette::kWater, 0.5);
            break;
        case Expression::Happy:
        case Expression::Pleased: blush(c, 0.75); break;
        // Plain and Blink both end here. They also share a mouth, so during a blink nothing but
        // the eyes changes.
        default: blush(c, 0.5); break;
    }
}

}  // namespace

// The marks of some moods lie where hair is, such as the anger mark, so the face has to be painted
// after the head. Happy and Pleased give the same picture.
void drawFace(const Canvas& c, const Look& look, Expression expression) {
    drawEyes(c, look, expression);
    drawMouth(c, expression);
    drawMoodMarks(c, expression);
}

// The origin is not that of the head functions: y -17 is near the top of the neck here but the
// centre of the skull there. The neck is painted first so that the clothes cover its lower end.
void drawTorso(const Canvas& c, const Look& look) {
    const Rgb top = look.top;
    // Neck.
    c.roundedRect(-2.8, -17.5, 5.6, 5, 1.5);
    c.fillOutlined(look.skin, 0.7);
    switch (look.outfit) {
        case Outfit::Dress:
            // Left and right halves are written out by hand, so a change to one side has to be
            // repeated with the opposite sign on the other. The waist is 8 to each side at y -3
            // and the hem 15 at y 12.5.
            moveTo(c, -9, -13.5);
            curveTo(c, -6, -15, 6, -15, 9, -13.5);
            lineTo(c, 8, -3);
            curveTo(c, 12, 4, 15, 9, 15, 12.5);
            curveTo(c, 5, 14.5, -5, 14.5, -15, 12.5);
            curveTo(c, -15, 9, -12, 4, -8, -3);
            close(c);
            c.fillOutlined(top);
            // Collar and hem trim.
            moveTo(c, -5, -14);
            curveTo(c, -4, -10, 4, -10, 5, -14);
            close(c);
            c.fillOutlined(look.trim, 0.7);
            moveTo(c, -14.5, 11);
            curveTo(c, -5, 13, 5, 13, 14.5, 11);
            c.stroke(look.trim, 1.6);
            break;
        case Outfit::ShirtAndTrousers:
        case Outfit::Overalls:
        case Outfit::Jacket:
            // Trousers or shorts first, the shirt over them.
            c.roundedRect(-9, 2, 18, 11, 3);
            c.fillOutlined(look.bottom);
            // The seam starts at y 5, above the shirt's hem, which reaches about y 6.1 in the
            // middle. The shirt painted next hides that end and leaves no gap.
            moveTo(c, 0, 5);
            lineTo(c, 0, 12.5);
            c.stroke(darker(look.bottom, kSeamShade), 1.2);
            moveTo(c, -9.5, -13.5);
            curveTo(c, -6, -15, 6, -15, 9.5, -13.5);
            lineTo(c, 10, 5);
            curveTo(c, 4, 6.5, -4, 6.5, -10, 5);
            close(c);
            c.fillOutlined(top);
            if (look.outfit == Outfit::Overalls) {
                // The bib takes the trousers' colour and runs from y -6 to 8, past the shirt's
                // hem, so bib and trousers join into one garment.
                c.roundedRect(-6.5, -6, 13, 14, 2.5);
                c.fillOutlined(look.bottom);
                for (int side : {-1, 1}) {
                    moveTo(c, side * 5, -5.5);
                    lineTo(c, side * 7.5, -13.5);
                    c.stroke(look.bottom, 2.4);
                    c.circle(side * 4.5, -4.5, 1);
                    c.fill(palette::kButter);
                }
                c.roundedRect(-3, -2, 6, 4, 1);
                c.fillOutlined(darker(look.bottom, 0.9), 0.5);
            } else if (look.outfit == Outfit::Jacket) {
                moveTo(c, 0, -14);
                lineTo(c, 0, 5.5);
                c.stroke(palette::kOutline, 1.2);
                for (int i = 0; i < 3; ++i) {
                    c.circle(2.5, -9 + i * 5, 0.9);
                    c.fill(look.trim);
                }
                moveTo(c, -5, -14);
                lineTo(c, 0, -9);
                lineTo(c, 5, -14);
                c.stroke(look.trim, 1.6);
            } else {
                moveTo(c, -4, -14);
                curveTo(c, -3, -10.5, 3, -10.5, 4, -14);
                c.stroke(look.trim, 1.6);
            }
            break;
    }
    // The apron comes last because it lies over whichever outfit was drawn. Its hem reaches 10 to
    // each side, leaving the sides of a dress visible. The small flower is always pink, whatever
    // the Look says.
    if (look.apron) {
        moveTo(c, -6, -10);
        lineTo(c, 6, -10);
        lineTo(c, 6.5, -2.5);
        curveTo(c, 10, 3, 10.5, 8, 10, 11);
        curveTo(c, 4, 12.5, -4, 12.5, -10, 11);
        curveTo(c, -10.5, 8, -10, 3, -6.5, -2.5);
        close(c);
        c.fillOutlined(look.apronColor);
        c.roundedRect(-4, 1, 8, 5, 1.5);
        c.fillOutlined(lighter(look.apronColor, 0.4), 0.6);
        for (int side : {-1, 1}) {
            moveTo(c, side * 5.5, -10);
            lineTo(c, side * 4.5, -15);
            c.stroke(look.apronColor, 1.6);
        }
        smallFlower(c, -3, -6.5, 2, palette::kPink);
    }
}

// From the Look only the hair colour is used. Neither the hair style nor the apron flag is tested,
// so the caller has to choose this drawing for a character it suits.
void drawBackView(const Canvas& c, const Look& look) {
    // Long hair falls down the back to the waist, the apron's bow sits just below it.
    moveTo(c, -10.5, -17);
    curveTo(c, -12, -8, -12.5, 0, -10, 3);
    curveTo(c, -6, 5.5, -3, 3.5, 0, 5);
    curveTo(c, 3, 3.5, 6, 5.5, 10, 3);
    curveTo(c, 12.5, 0, 12, -8, 10.5, -17);
    cairo_close_path(ctx(c));
    c.fillOutlined(look.hair);
    for (int side : {-1, 1}) {
        moveTo(c, side * 4, -14);
        curveTo(c, side * 5, -8, side * 3.5, -3, side * 5, 2);
        c.stroke(darker(look.hair, 0.75), 1.1, 0.8);
    }
    const Rgb tie = palette::kCream;
    for (int side : {-1, 1}) {
        moveTo(c, side * 1.5, 6);
        lineTo(c, side * 5, 13);
        c.strokeOutlined(tie, 2.4, 4.2);
    }
    // The bow is painted after its hanging ends, so it covers the place at y 6 where they start.
    bow(c, 0, 6, 5.5, tie);
}

// The arm hangs straight down from a shoulder at the origin, so turning it about the origin swings
// it naturally. The hand is drawn first and spans y 10.6 to 17.4; the sleeve then covers it down
// to y 11.
void drawArm(const Canvas& c, const Look& look) {
    c.circle(0, 14, 3.4);
    c.fillOutlined(look.skin);
    moveTo(c, -3.8, -2);
    curveTo(c, -4.3, 3, -4, 7, -3.3, 11);
    lineTo(c, 3.3, 11);
    curveTo(c, 4, 7, 4.3, 3, 3.8, -2);
    curveTo(c, 2, -4.5, -2, -4.5, -3.8, -2);
    close(c);
    c.fillOutlined(look.top);
    moveTo(c, -3.3, 9.5);
    lineTo(c, 3.3, 9.5);
    c.stroke(look.trim, 1.5);
}

// The shoe's toe points towards positive x, and nothing here mirrors it for the other leg. Sock
// and shoe are painted over the leg's lower end, so the order has to stay.
void drawLeg(const Canvas& c, const Look& look) {
    const bool dress = look.outfit == Outfit::Dress;
    c.roundedRect(-3, -1, 6, 15, 2.5);
    c.fillOutlined(dress ? look.skin : look.bottom);
    if (dress) {
        // Ankle socks.
        c.roundedRect(-3, 10, 6, 4, 1.5);
        c.fillOutlined(palette::kWhite, 0.6);
    }
    moveTo(c, -4.2, 17.5);
    curveTo(c, -4.5, 12.5, 3, 12, 6.5, 16);
    curveTo(c, 7.5, 17.5, 6.5, 18.5, 5, 18.5);
    lineTo(c, -3.5, 18.5);
    close(c);
    c.fillOutlined(look.shoes);
    c.ellipse(2.5, 14.6, 1.6, 0.8);
    c.fill(palette::kWhite, 0.6);
}

// Both wings of a side grow from the origin, the upper one first, so the lower one overlaps it at
// the root. Its paler tint keeps the two apart.
void drawWings(const Canvas& c, Rgb tint) {
    for (int side : {-1, 1}) {
        moveTo(c, 0, 0);
        curveTo(c, side * 9, -20, side * 26, -18, side * 23, -5);
        curveTo(c, side * 20, 2, side * 9, 3, 0, 0);
        c.fillOutlined(lighter(tint, 0.25), 0.7, 0.95);
        moveTo(c, 0, 1);
        curveTo(c, side * 7, 9, side * 17, 12, side * 16, 5);
        curveTo(c, side * 13, 1, side * 6, 0, 0, 1);
        c.fillOutlined(lighter(tint, 0.1), 0.7, 0.95);
        c.circle(side * 14, -10, 1.8);
        c.fill(palette::kWhite, 0.9);
    }
}

void drawHose(const Canvas& c, Rgb color) {
    // Loops hanging at the hip, the end with its nozzle.
    for (int i = 0; i < 3; ++i) {
        // Each loop is a little smaller than the last and shifted right and down: the centres are
        // (11, 0), (11.8, 0.6) and (12.6, 1.2). That offset is what makes them read as a coil.
        c.ellipse(11 + i * 0.8, 0 + i * 0.6, 5.5 - i * 0.5, 7 - i * 0.6);
        c.strokeOutlined(color, 2.4, 4.2);
    }
    moveTo(c, 13, 7);
    curveTo(c, 16, 12, 19, 12, 20, 9);
    c.strokeOutlined(color, 2.4, 4.2);
    // Painted last so that the nozzle covers the open end of the hose at (20, 9).
    c.roundedRect(18.5, 5, 4, 5, 1);
    c.fillOutlined(palette::kButter, 0.6);
}

}  // namespace assetgen::characters
