/*
 * Paints the flower shop's goods with cairo, one picture per call: potted plants, cut flowers, the
 * vessels around them, and wreaths. A frame number picks a row from a constant table of looks, and
 * small helpers turn that row's shape and colours into paths. Nothing is remembered between calls;
 * the shared state is the canvas's cairo context, where shape calls gather a path that the next
 * fill or stroke paints. Later shapes cover earlier ones, so the order of statements is the depth
 * order. Cut flowers are meant to go between the back and front passes of their vessel, which are
 * separate calls.
 */
#include "atlases/Goods.h"

#include <cmath>
#include <functional>

#include "atlases/Widgets.h"

namespace assetgen::art {

using namespace palette;

namespace {

// How a potted plant grows: its form, foliage and flower colours.
enum class Form { Herb, Spikes, Trailing, Needles, Umbel, Berries, Bonsai, Straps, Cane, Stars, Carnation,
                  Ball, Cluster, Paddle, Fingers, Ribbed, HeartLeaf, Segments, Fragrant, Clover, Palm, Conifer,
                  Aloe, Hyacinth, Rubber, Hibiscus, Bushy, Anthurium, Spiky, Tufts };

// The colours of one table row. The shape itself lives in the switch in foliage, so a new form
// needs a case there as well as a row here.
struct PlantLook {
    Form form;
    Rgb foliage;
    // Not the petal colour for every form. Bonsai, Cane and Palm paint their root or trunk with it
    // and Straps its blade stripe, so changing it there recolours the plant even out of bloom.
    Rgb flower;
    Rgb pot;
};

// One entry per potted catalogue entry, B1..G10 in catalogue order.
const PlantLook kPlants[kPottedCount] = {
    {Form::Spikes, hex(0x8fb07a), hex(0xa68ad9), kTerracotta},   // lavender
    {Form::Trailing, hex(0x7fc06a), hex(0xfff1a8), kTerracotta}, // treean
    {Form::Needles, hex(0x6f9a6a), hex(0x9ec4ef), kTerracotta},  // rosemary
    {Form::Herb, hex(0xa6d65e), hex(0xfff6c2), kTerracotta},     // lemon balm
    {Form::Herb, hex(0x78ae58), hex(0xe84a5f), kTerracotta},     // cherry sage
    {Form::Umbel, hex(0x9ccf6a), hex(0xf5d94a), kTerracotta},    // dill
    {Form::Berries, hex(0x4f8f4a), hex(0xe23b3b), hex(0xf2efe6)},   // marberry
    {Form::Bonsai, hex(0x5e9a48), hex(0xc99a6b), hex(0xf2efe6)},    // ginseng ficus
    {Form::Straps, hex(0x5f8f4e), hex(0xd8e36a), hex(0xf2efe6)},    // sansevieria
    {Form::Cane, hex(0x6caf4e), hex(0xc99a6b), hex(0xf2efe6)},      // dracaena
    {Form::Stars, hex(0x7aa860), hex(0xf28cb5), hex(0xf2efe6)},     // pinkstar
    {Form::Carnation, hex(0x6f9f6a), hex(0xe8456a), hex(0xf2efe6)}, // carnation
    {Form::Ball, hex(0x7fb36a), hex(0xfff6a0), hex(0x9ccbe8)},      // brasilicactus
    {Form::Cluster, hex(0x88c070), hex(0xf07aa8), hex(0x9ccbe8)},   // mammillaria
    {Form::Paddle, hex(0x9cc97a), hex(0xfff6a0), hex(0x9ccbe8)},    // opuntia
    {Form::Fingers, hex(0x7fb86a), hex(0xff6f4f), hex(0x9ccbe8)},   // chamaecereus
    {Form::Ribbed, hex(0x6aa36a), hex(0xf59ac0), hex(0x9ccbe8)},    // thelocactus
    {Form::HeartLeaf, hex(0x6cb04e), hex(0xf7a8c4), hex(0x9ccbe8)}, // hoya kerrii
    {Form::Segments, hex(0x6fae58), hex(0xf0609a), hex(0x9ccbe8)},  // christmas cactus
    {Form::Fragrant, hex(0x78b85e), hex(0xc6b3e6), hex(0xffe48a)},  // fragrant pot
    {Form::Clover, hex(0x5fb24e), hex(0xffffff), hex(0xffc93c)},    // lucky pot
    {Form::Palm, hex(0x5fa748), hex(0xb98755), hex(0xd98059)},      // money tree
    {Form::Conifer, hex(0xb5d94a), hex(0xe9f58a), hex(0xd98059)},   // goldcrest
    {Form::Aloe, hex(0x8cc0a0), hex(0xff9a4a), hex(0xd98059)},      // aloe
    {Form::Hyacinth, hex(0x6fb45a), hex(0x8a7ae6), hex(0xd98059)},  // hyacinth
    {Form::Rubber, hex(0x3f7a45), hex(0xb0584a), hex(0xd98059)},    // rubber tree
    {Form::Hibiscus, hex(0x5e9a48), hex(0xe889c4), hex(0xd98059)},  // rose of sharon
    {Form::Bushy, hex(0x66b04a), hex(0xfff6c2), hex(0xd98059)},     // happy tree
    {Form::Anthurium, hex(0x3f8a4a), hex(0xe83040), hex(0xd98059)}, // anthurium
    {Form::Spiky, hex(0x6a9a3e), hex(0xd8505a), hex(0xd98059)},     // marginata
    {Form::Tufts, hex(0x4f9a3e), hex(0xfff6c2), hex(0xd98059)},     // compacta
};

// Tied to the order of kPlants: index 21 is the money tree, and from there to the end the rows use
// the bigger pot. Inserting a row before it moves the boundary, and fpotFrame's withered pots also
// pick rows by index.
bool isLarge(int plant) { return plant >= 21; }

// Pot body, rim, soil and highlight, painted in that order so the rim hides the top edge of the
// body and the soil sits in the rim. The soil ellipse is centred at top - 2, which gives 52 for a
// small pot and 48 for a large one. Callers pass those same numbers to foliage and witheredPlant
// as `base`, so moving `top` means moving them too.
void pot(const Canvas& c, Rgb color, bool large) {
    const double cx = kPotW / 2.0, top = large ? 50 : 54, bottom = 73;
    const double half = large ? 19 : 15;
    c.groundShadow(cx, bottom, half + 3, 3);
    // The foot is three quarters as wide as the mouth: a small pot narrows from 30 to 22.5 units,
    // a large one from 38 to 28.5.
    c.polygon({{cx - half, top}, {cx + half, top}, {cx + half * 0.75, bottom}, {cx - half * 0.75, bottom}});
    c.fillOutlined(color);
    c.roundedRect(cx - half - 2, top - 5, 2 * half + 4, 8, 3);
    c.fillOutlined(mix(color, kWhite, 0.25));
    c.ellipse(cx, top - 2, half - 1, 2);
    c.fill(kSoil);
    c.roundedRect(cx - half * 0.5, top + 5, half * 0.3, bottom - top - 10, 2);
    c.fill(kWhite, 0.25);
}

// Petals are circles of 0.55 r centred 0.6 r out, so the flower reaches 1.15 r from its centre, a
// little beyond the radius asked for. With r = 6 that is 6.9 units.
void blossom(const Canvas& c, double x, double y, double r, Rgb color, int petals = 5) {
    for (int i = 0; i < petals; ++i) {
        const double a = i * 2 * M_PI / petals;
        c.circle(x + std::cos(a) * r * 0.6, y + std::sin(a) * r * 0.6, r * 0.55);
    }
    // Filled once after the loop, so the petals are painted as one path and no later petal covers
    // the outline of an earlier one.
    c.fillOutlined(color, 0.5);
    c.circle(x, y, r * 0.35);
    c.fill(kButter);
}

// Both control points sit at half height, one above each end, so the curve leaves the soil
// vertically and arrives at the tip vertically however far it leans. A stem with x0 equal to x1
// comes out straight.
void stem(const Canvas& c, double x0, double y0, double x1, double y1, Rgb color, double width = 2.5) {
    cairo_move_to(c.cr(), x0, y0);
    cairo_curve_to(c.cr(), x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, x1, y1);
    c.strokeOutlined(color, width, width + 1.6);
}

// Five upright blades fanned out of the soil, the middle one `tallest` and each further out `step`
// shorter; `extra` then draws on each blade in its own turned frame (origin at its foot).
void bladeFan(const Canvas& c, double base, double spread, int tallest, int step, Rgb color,
              const std::function<void(int blade, double height)>& extra) {
    for (int i = 0; i < 5; ++i) {
        // Restores the transform at the end of each pass. Without it the translations and
        // rotations would pile up from blade to blade, and the last one would leak into whatever
        // is drawn next.
        SavedState keep(c.cr());
        cairo_translate(c.cr(), kPotW / 2.0 - 10 + i * 5, base);
        cairo_rotate(c.cr(), (i - 2) * spread);
        // With tallest 36 and step 5 the five heights are 26, 31, 36, 31, 26. The outermost blade
        // loses two steps, so tallest must stay above 2 * step.
        const double height = tallest - std::abs(i - 2) * step;
        c.roundedRect(-3.5, -height, 7, height, 3.5);
        c.fillOutlined(color, 0.7);
        // Called while the blade's own frame is still active, so the callback draws upwards with
        // negative y and its marks lean with the blade.
        extra(i, height);
    }
}

// The plant above its pot. `base` is the soil line; the drawing stays inside the frame.
void foliage(const Canvas& c, const PlantLook& p, bool bloom, double base) {
    const double cx = kPotW / 2.0;
    // The second tone that alternates with the plain foliage colour, so overlapping leaves stay
    // distinguishable.
    const Rgb dark = mix(p.foliage, kOutline, 0.25);
    switch (p.form) {
        case Form::Herb:
        case Form::Bushy:
            // Nine leaves sweep from left over the top to right. The angle starts 0.25 above the
            // horizontal and ends at -M_PI + 0.25 + 8 * 0.33, about -0.25, so both sides match.
            // The other leaf fans here use the same scheme, so changing a leaf count means
            // changing the step too.
            for (int i = 0; i < 9; ++i) leaf(c, cx, base - 4, 14 + (i % 3) * 3, -M_PI + 0.25 + i * 0.33, i % 2 ? p.foliage : dark);
            c.circle(cx, base - 16, 11);
            c.fillOutlined(p.foliage);
            if (bloom)
                for (int i = 0; i < 5; ++i) blossom(c, cx - 14 + i * 7, base - 24 + (i % 2) * 8, 4.5, p.flower);
            break;
        case Form::Spikes:
            for (int i = 0; i < 5; ++i) {
                const double x = cx - 12 + i * 6;
                stem(c, cx, base, x, base - 30 - (i % 2) * 6, dark, 2);
                // The spike shows in both states: three beads tinted towards the foliage while in
                // bud, six in full flower colour when in bloom. Beads are counted downwards from
                // the stem's tip, so the spike grows down the stem and its top stays put.
                for (int k = 0; k < (bloom ? 6 : 3); ++k) {
                    c.ellipse(x, base - 30 - (i % 2) * 6 + k * 3.5, 2.6, 2.2);
                    c.fillOutlined(bloom ? p.flower : mix(p.flower, p.foliage, 0.6), 0.4);
                }
            }
            for (int i = 0; i < 6; ++i) leaf(c, cx, base - 2, 12, -M_PI + 0.4 + i * 0.45, p.foliage);
            break;
        case Form::Trailing:
            for (int i = 0; i < 7; ++i) {
                const double a = -M_PI + 0.2 + i * 0.45;
                for (int k = 1; k <= 3; ++k) {
                    // Each strand is three beads going outwards, and the third is dropped by 8 so
                    // that it hangs over the rim. Without the drop the strands would be straight
                    // spokes.
                    c.circle(cx + std::cos(a) * k * 7, base - 6 + std::sin(a) * k * 6 + (k == 3 ? 8 : 0), 4.2);
                    c.fillOutlined(k % 2 ? p.foliage : dark, 0.6);
                }
            }
            if (bloom)
                for (int i = 0; i < 6; ++i) star(c, cx - 15 + i * 6, base - 18 + (i % 2) * 9, 3.5, p.flower);
            break;
        case Form::Needles:
            for (int i = 0; i < 6; ++i) {
                const double x = cx - 14 + i * 5.6;
                stem(c, cx, base, x, base - 34 + (i % 2) * 6, dark, 1.8);
                for (int k = 0; k < 5; ++k) {
                    // The two angles mirror each other about the vertical: -0.5 points up to the
                    // right and M_PI + 0.5 up to the left, giving a needle pair at each of five
                    // heights.
                    leaf(c, x, base - 30 + (i % 2) * 6 + k * 5, 6, -0.5, p.foliage);
                    leaf(c, x, base - 30 + (i % 2) * 6 + k * 5, 6, M_PI + 0.5, p.foliage);
                }
            }
            // Repeats the x and height expressions of the stems above so each blossom lands
            // exactly on a tip; change both together.
            if (bloom)
                for (int i = 0; i < 6; ++i) blossom(c, cx - 14 + i * 5.6, base - 34 + (i % 2) * 6, 3, p.flower);
            break;
        case Form::Umbel:
            for (int i = 0; i < 4; ++i) {
                const double x = cx - 12 + i * 8;
                stem(c, cx, base, x, base - 32 - (i % 2) * 4, dark, 1.6);
                for (int k = 0; k < 4; ++k) leaf(c, x, base - 16 + k * 3, 8, -M_PI / 2 + (k - 1.5) * 0.6, p.foliage);
                if (bloom)
                    for (int k = -2; k <= 2; ++k) {
                        // Subtracting a negative product adds 1.2 per step away from the middle,
                        // and larger y is lower. The middle floret is at base - 34 and the outer
                        // ones at base - 31.6, which makes the head a shallow dome.
                        c.circle(x + k * 2.6, base - 34 - (i % 2) * 4 - std::fabs(k) * -1.2, 2.2);
                        c.fillOutlined(p.flower, 0.4);
                    }
            }
            break;
        case Form::Berries:
            for (int i = 0; i < 8; ++i) leaf(c, cx, base - 14, 16, -M_PI + 0.1 + i * 0.42, i % 2 ? p.foliage : dark);
            stem(c, cx, base, cx, base - 14, kWoodDark, 3);
            // Berries fill rows of three from the bottom up. Out of bloom four are drawn, a full
            // row and one berry at the left of the next; in bloom nine make three full rows. They
            // come after leaves and trunk so they stay visible.
            for (int i = 0; i < (bloom ? 9 : 4); ++i) {
                c.circle(cx - 10 + (i % 3) * 10, base - 4 - (i / 3) * 6, 3.5);
                c.fillOutlined(p.flower, 0.5);
            }
            break;
        case Form::Bonsai:
            // The swollen root, in the row's flower colour. The trunk starts inside it at base -
            // 10 and the three crowns are painted afterwards, hiding the trunk's upper end.
            c.ellipse(cx, base - 5, 9, 8);
            c.fillOutlined(p.flower);
            stem(c, cx, base - 10, cx + 3, base - 24, mix(p.flower, kOutline, 0.2), 4);
            for (int i = 0; i < 3; ++i) {
                c.ellipse(cx - 10 + i * 10, base - 30 - (i % 2) * 6, 11, 8);
                c.fillOutlined(i % 2 ? p.foliage : dark);
            }
            if (bloom)
                for (int i = 0; i < 5; ++i) sparkle(c, cx - 14 + i * 7, base - 32 - (i % 2) * 6, 4, kWhite);
            break;
        case Form::Straps:
            // The callback adds a narrow stripe along the left edge of each blade, using the
            // height it is given so the stripe matches blades of different length.
            bladeFan(c, base, 0.12, 36, 5, p.foliage, [&](int, double height) {
                c.roundedRect(-3.5, -height, 1.8, height, 1);
                c.fill(p.flower);
            });
            if (bloom) blossom(c, cx, base - 40, 5, kCream, 6);
            break;
        case Form::Cane:
            c.roundedRect(cx - 4, base - 26, 8, 26, 3);
            c.fillOutlined(p.flower);
            for (int i = 0; i < 8; ++i) leaf(c, cx, base - 26, 14, -M_PI + 0.2 + i * 0.38, i % 2 ? p.foliage : dark);
            if (bloom)
                for (int i = 0; i < 4; ++i) sparkle(c, cx - 10 + i * 7, base - 38 + (i % 2) * 5, 3.5, kButter);
            break;
        case Form::Stars:
        case Form::Carnation:
            for (int i = 0; i < 6; ++i) leaf(c, cx, base - 2, 13, -M_PI + 0.4 + i * 0.46, p.foliage);
            for (int i = 0; i < 3; ++i) {
                const double x = cx - 10 + i * 10, y = base - 22 - (i % 2) * 6;
                stem(c, cx, base, x, y, dark, 1.8);
                if (p.form == Form::Stars)
                    star(c, x, y, bloom ? 7 : 5, bloom ? p.flower : mix(p.flower, p.foliage, 0.5), 5);
                else
                    blossom(c, x, y, bloom ? 6.5 : 4, bloom ? p.flower : mix(p.flower, p.foliage, 0.55), 8);
            }
            break;
        case Form::Ball:
        case Form::Ribbed:
            c.ellipse(cx, base - 13, 14, 15);
            c.fillOutlined(p.foliage);
            // Ribs start lower the further they are from the middle, at base - 27, - 25 and - 23,
            // to follow the round top. Their control points lie further out than their ends, so
            // the outer ribs bulge with the body.
            for (int i = -2; i <= 2; ++i) {
                cairo_move_to(c.cr(), cx + i * 5, base - 27 + std::abs(i) * 2);
                cairo_curve_to(c.cr(), cx + i * 6.5, base - 16, cx + i * 6.5, base - 8, cx + i * 5, base);
                c.stroke(mix(p.foliage, kOutline, 0.3), 1);
            }
            for (int i = 0; i < 10; ++i) sparkle(c, cx - 11 + (i % 5) * 5.5, base - 22 + (i / 5) * 10, 2.2, kWhite);
            if (bloom) blossom(c, cx, base - 28, 6, p.flower, 7);
            break;
        case Form::Cluster:
            for (int i = 0; i < 5; ++i) {
                const double x = cx - 11 + (i % 3) * 11, y = base - 8 - (i / 3) * 12;
                c.circle(x, y, 8);
                c.fillOutlined(p.foliage);
                sparkle(c, x, y, 2.5, kWhite);
                if (bloom) {
                    c.circle(x, y - 7, 2.5);
                    c.fillOutlined(p.flower, 0.4);
                }
            }
            break;
        case Form::Paddle:
            c.ellipse(cx, base - 14, 10, 14);
            c.fillOutlined(p.foliage);
            c.ellipse(cx - 11, base - 30, 7, 10);
            c.fillOutlined(p.foliage);
            c.ellipse(cx + 10, base - 28, 7, 9);
            c.fillOutlined(p.foliage);
            for (int i = 0; i < 8; ++i) sparkle(c, cx - 12 + (i % 4) * 8, base - 30 + (i / 4) * 14, 1.8, kWhite);
            if (bloom) {
                // Each flower sits one unit above the top of its pad: the left pad is centred at
                // base - 30 with a half height of 10, so its top is base - 40 and the blossom goes
                // at base - 41.
                blossom(c, cx - 11, base - 41, 4.5, p.flower);
                blossom(c, cx + 10, base - 38, 4.5, p.flower);
            }
            break;
        case Form::Fingers:
            bladeFan(c, base, 0.3, 26, 4, p.foliage, [&](int i, double) {
                if (!bloom) return;
                // Matches the fan's 26 and 4: the tips are at heights 18, 22, 26, 22, 18 and the
                // buds at 19, 23, 27, 23, 19, always one unit beyond. Change the numbers passed to
                // bladeFan and these must follow.
                c.circle(0, -27 + std::abs(i - 2) * 4, 3.5);
                c.fillOutlined(p.flower, 0.4);
            });
            break;
        case Form::HeartLeaf:
            heart(c, cx - 6, base - 14, 9, p.foliage);
            heart(c, cx + 7, base - 22, 8, mix(p.foliage, kWhite, 0.15));
            if (bloom) {
                for (int i = 0; i < 7; ++i) star(c, cx + 4 + std::cos(i * 0.9) * 6, base - 36 + std::sin(i * 0.9) * 5, 2.8, p.flower);
            }
            break;
        case Form::Segments:
            for (int arm = 0; arm < 3; ++arm) {
                // Start of a chain: x and y carry over from segment to segment, and after the loop
                // they hold the arm's end, where the flower goes.
                double x = cx, y = base - 2;
                for (int k = 0; k < 3; ++k) {
                    // The bend grows with k, so the outer arms curl over: 0.5, then 0.75, then 1.0
                    // radians from vertical. For the middle arm the factor is zero and it goes
                    // straight up.
                    const double a = -M_PI / 2 + (arm - 1) * (0.5 + k * 0.25);
                    x += std::cos(a) * 8;
                    y += std::sin(a) * 8;
                    c.ellipse(x, y, 5, 4);
                    c.fillOutlined(p.foliage, 0.6);
                }
                if (bloom) blossom(c, x + (arm - 1) * 4, y - 4, 4.5, p.flower, 6);
            }
            break;
        case Form::Fragrant:
            for (int i = 0; i < 8; ++i) leaf(c, cx, base - 6, 14, -M_PI + 0.2 + i * 0.39, p.foliage);
            for (int i = 0; i < 3; ++i) blossom(c, cx - 10 + i * 10, base - 20 - (i % 2) * 6, bloom ? 6 : 4, p.flower, 6);
            if (bloom)
                for (int i = 0; i < 3; ++i) {
                    cairo_move_to(c.cr(), cx - 10 + i * 10, base - 30);
                    cairo_curve_to(c.cr(), cx - 14 + i * 10, base - 36, cx - 6 + i * 10, base - 40, cx - 10 + i * 10, base - 46);
                    c.stroke(p.flower, 2, 0.8);
                }
            break;
        case Form::Clover:
            for (int i = 0; i < 3; ++i) {
                const double x = cx - 10 + i * 10, y = base - 16 - (i % 2) * 8;
                stem(c, cx, base, x, y, mix(p.foliage, kOutline, 0.2), 1.6);
                // Four leaflets stand a quarter turn apart around the stem's tip, right, below,
                // left and above.
                for (int k = 0; k < 4; ++k) heart(c, x + std::cos(k * M_PI / 2) * 4, y + std::sin(k * M_PI / 2) * 4, 3.6, p.foliage);
            }
            if (bloom) {
                star(c, cx, base - 40, 6, kGold);
                sparkle(c, cx + 14, base - 34, 4, kButter);
            }
            break;
        case Form::Palm:
        case Form::Rubber:
        case Form::Anthurium:
        case Form::Hibiscus:
        case Form::Tufts:
        // These share one trunk with a crown of leaves, and the differences are picked by form
        // inside. The braces are required because the case declares initialised variables, and C++
        // does not let a later case label jump past them.
        case Form::Spiky: {
            const Rgb trunk = p.form == Form::Palm ? p.flower : kWoodDark;
            stem(c, cx, base, cx + 2, base - 30, trunk, p.form == Form::Palm ? 5 : 3.5);
            const int leaves = p.form == Form::Rubber || p.form == Form::Anthurium ? 7 : 11;
            const double len = p.form == Form::Rubber || p.form == Form::Anthurium ? 15 : 20;
            for (int i = 0; i < leaves; ++i)
                leaf(c, cx + 2, base - 32 + (p.form == Form::Rubber ? (i % 3) * 6 : 0), len,
                     -M_PI + 0.15 + i * (M_PI - 0.3) / (leaves - 1), i % 2 ? p.foliage : dark);
            if (p.form == Form::Tufts) {
                // A second, shorter trunk with its own crown, ending at the same point the leaves
                // below grow from.
                stem(c, cx, base, cx - 12, base - 20, kWoodDark, 3);
                for (int i = 0; i < 7; ++i) leaf(c, cx - 12, base - 20, 12, -M_PI + 0.3 + i * 0.42, p.foliage);
            }
            if (bloom) {
                // Offsets from the middle of the soil line, negative y being up. With a large
                // pot's base of 48 the highest is at y = -2, which fits only because fpotFrame
                // shifts the drawing down first.
                const double spots[4][2] = {{-14, -38}, {14, -40}, {-4, -50}, {6, -28}};
                for (const auto& s : spots) {
                    if (p.form == Form::Anthurium)
                        heart(c, cx + s[0], base + s[1], 5, p.flower);
                    else if (p.form == Form::Hibiscus)
                        blossom(c, cx + s[0], base + s[1], 6, p.flower, 5);
                    else
                        sparkle(c, cx + s[0], base + s[1], 4.5, p.form == Form::Spiky ? p.flower : kButter);
                }
            }
            break;
        }
        case Form::Conifer:
            // Tiers run from the top down, each starting 9 units lower and 4 wider on each side.
            // Every apex lies above the foot of the previous tier, so later tiers overlap earlier
            // ones and no gap shows between them.
            for (int k = 0; k < 4; ++k) {
                c.polygon({{cx, base - 52 + k * 9},
                           {cx + 8 + k * 4, base - 34 + k * 9},
                           {cx - 8 - k * 4, base - 34 + k * 9}});
                c.fillOutlined(k % 2 ? p.foliage : mix(p.foliage, kLeafDark, 0.3), 0.7);
            }
            if (bloom)
                for (int i = 0; i < 5; ++i) sparkle(c, cx - 10 + i * 5, base - 44 + (i % 2) * 12, 3.5, p.flower);
            break;
        case Form::Aloe:
            for (int i = 0; i < 7; ++i) {
                SavedState keep(c.cr());
                cairo_translate(c.cr(), cx, base - 2);
                // The blade polygon lies along the x axis, so a quarter turn anticlockwise points
                // it upwards before the fan angle is added.
                cairo_rotate(c.cr(), -M_PI / 2 + (i - 3) * 0.32);
                // Lengths are 18, 22, 26, 30, 26, 22, 18. The 30.0 keeps the expression a double;
                // an int computed at run time would be a narrowing conversion inside the braces.
                c.polygon({{0, -4}, {30.0 - std::abs(i - 3) * 4, 0}, {0, 4}});
                c.fillOutlined(i % 2 ? p.foliage : mix(p.foliage, kLeafDark, 0.3), 0.7);
            }
            if (bloom) {
                stem(c, cx, base - 10, cx + 4, base - 50, kLeafDark, 2);
                for (int k = 0; k < 5; ++k) {
                    c.ellipse(cx + 4, base - 50 + k * 4, 2.5, 2);
                    c.fillOutlined(p.flower, 0.4);
                }
            }
            break;
        case Form::Hyacinth:
            for (int i = 0; i < 6; ++i) leaf(c, cx, base - 2, 22, -M_PI / 2 + (i - 2.5) * 0.3, p.foliage);
            stem(c, cx, base, cx, base - 30, kLeafDark, 3);
            // Florets go three to a row from the top of the head down. In bloom twelve make four
            // rows, from base - 50 to base - 35; in bud only the upper two rows are drawn, in a
            // greener tone.
            for (int k = 0; k < (bloom ? 12 : 6); ++k) {
                c.circle(cx - 5 + (k % 3) * 5, base - 50 + (k / 3) * 5, 3.2);
                c.fillOutlined(bloom ? p.flower : mix(p.flower, p.foliage, 0.6), 0.4);
            }
            break;
    }
}

// Kind 2 is a slumped cactus. Every other kind gets the same five drooping stems, and kind 5, the
// large pot, an extra fallen leaf.
void witheredPlant(const Canvas& c, int kind, double base) {
    const double cx = kPotW / 2.0;
    if (kind == 2) {  // a cactus sags and browns
        c.ellipse(cx + 3, base - 10, 13, 11);
        c.fillOutlined(kWither);
        return;
    }
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(c.cr(), cx, base);
        // The stem climbs out of the middle, arches over and comes down again to base - 6, where
        // its leaf hangs. The outer two reach 22 units to each side.
        cairo_curve_to(c.cr(), cx + (i - 2) * 4, base - 18, cx + (i - 2) * 9, base - 20, cx + (i - 2) * 11, base - 6);
        c.strokeOutlined(kWither, 1.8, 3.2);
        leaf(c, cx + (i - 2) * 11, base - 6, 7, M_PI / 2 + (i - 2) * 0.3, mix(kWither, kSoil, 0.2));
    }
    if (kind == 5) leaf(c, cx - 4, base - 2, 16, 0.4, kWither);
}

}  // namespace

// Frames come in pairs per plant, even plain and odd in bloom, followed by six withered kinds;
// whatever lies beyond is an empty pot. Frame 15, for example, is plant 7 in bloom.
void fpotFrame(const Canvas& c, int frame) {
    SavedState keep(c.cr());
    // Moves the origin down so tall plants have room. The conifer's tip is 52 above a base of 48,
    // at y = -4, and would otherwise fall above the frame.
    cairo_translate(c.cr(), 0, kPotHeadroom);
    if (frame < 2 * kPottedCount) {
        const int plant = frame / 2;
        const PlantLook& look = kPlants[plant];
        const bool large = isLarge(plant);
        pot(c, look.pot, large);
        foliage(c, look, frame % 2 == 1, large ? 48 : 52);
        if (frame % 2 == 1) {
            // Full bloom, worth double: a ribbon bow with a gold star on the pot and bright sparkles,
            // readable on leafy plants that have no flowers of their own.
            // The bow's place and colour and the sparkles' side change from plant to plant, so a
            // shelf in bloom does not repeat one stamp.
            const double rim = large ? 50 : 54;
            // The remainder gives -1, 0 or 1, so the bow sits 9 left, in the middle or 9 right.
            // Plant 7 gives 7 % 3 - 1 = 0, a centred bow, in colour 7 % 4 = 3, peach. Place and
            // colour together repeat after twelve plants.
            const double bowX = kPotW / 2.0 + (plant % 3 - 1) * 9.0;
            const Rgb bows[] = {kRose, kLavender, kSky, kPeach};
            c.ellipse(bowX - 6, rim + 6, 6, 4);
            c.ellipse(bowX + 6, rim + 6, 6, 4);
            c.fillOutlined(bows[plant % 4], 0.6);
            star(c, bowX, rim + 6, 5, kGold);
            const bool mirrored = plant % 2 == 1;
            // Reflects an x position about the middle of the pot for odd plants, so the three
            // sparkles below need only one set of coordinates.
            const auto side = [&](double x) { return mirrored ? kPotW - x : x; };
            sparkle(c, side(9), 14 + (plant % 3) * 3, 6.5, kGold);
            sparkle(c, side(kPotW - 9), 26 - (plant % 2) * 6, 5.5, kButter);
            sparkle(c, side(14), 40, 4, kGold);
        }
        return;
    }
    const int witheredKind = frame - 2 * kPottedCount;
    if (witheredKind < 6) {
        const bool large = witheredKind == 5;
        // Borrows a pot colour from the plant table. Kinds 0 to 3 take rows 0, 6, 12 and 18; kind
        // 4 would reach row 24, a large plant, so it falls back to row 19; kind 5 takes row 21,
        // the first large one. Row 12 is a cactus, in line with the cactus drawn for kind 2.
        pot(c, kPlants[witheredKind == 5 ? 21 : witheredKind * 6 < 21 ? witheredKind * 6 : 19].pot, large);
        witheredPlant(c, witheredKind, large ? 48 : 52);
        return;
    }
    pot(c, kTerracotta, false);
}

namespace {

enum class Bloom { Gypsophila, Rose, Lily, SmallMum, Tulip, BigMum, Sunflower, Mixed, Rainbow };

// How `second` is used depends on the bloom: the centre of a sunflower, or the colour of every
// other head in a mixed bunch. The remaining blooms ignore it, and their rows simply repeat the
// main colour.
struct CutLook {
    Bloom bloom;
    Rgb color;
    Rgb second;
};

const Rgb kWhiteFlower = hex(0xfbf8f0), kYellow = hex(0xffd84a), kOrange = hex(0xffa040), kPinkF = hex(0xf59ac0),
          kRed = hex(0xe0324a), kBlue = hex(0x6c8fe8), kPurple = hex(0xa070d8);

// Indexed directly by the frame number in flowerFrame, so the order of rows is the order of
// frames.
const CutLook kCuts[kCutFlowerCount] = {
    {Bloom::Gypsophila, kWhiteFlower, kWhiteFlower}, {Bloom::Rose, kOrange, kOrange},
    {Bloom::Lily, kPinkF, kPinkF},                   {Bloom::Rose, kWhiteFlower, kWhiteFlower},
    {Bloom::Rose, kYellow, kYellow},                 {Bloom::Rose, kPinkF, kPinkF},
    {Bloom::SmallMum, kWhiteFlower, kWhiteFlower},   {Bloom::SmallMum, kYellow, kYellow},
    {Bloom::SmallMum, kPinkF, kPinkF},               {Bloom::SmallMum, kOrange, kOrange},
    {Bloom::Lily, kWhiteFlower, kWhiteFlower},       {Bloom::Lily, kYellow, kYellow},
    {Bloom::Lily, kOrange, kOrange},                 {Bloom::Tulip, kWhiteFlower, kWhiteFlower},
    {Bloom::Tulip, kYellow, kYellow},                {Bloom::Tulip, kPinkF, kPinkF},
    {Bloom::Rose, kRed, kRed},                       {Bloom::Rose, kBlue, kBlue},
    {Bloom::SmallMum, kRed, kRed},                   {Bloom::SmallMum, kBlue, kBlue},
    {Bloom::SmallMum, kPurple, kPurple},             {Bloom::Lily, kRed, kRed},
    {Bloom::Tulip, kRed, kRed},                      {Bloom::Tulip, kPurple, kPurple},
    {Bloom::BigMum, kWhiteFlower, kWhiteFlower},     {Bloom::BigMum, kYellow, kYellow},
    {Bloom::BigMum, kPinkF, kPinkF},                 {Bloom::Sunflower, kYellow, kSoil},
    {Bloom::Mixed, kRed, kPinkF},                    {Bloom::Mixed, kYellow, kPurple},
    {Bloom::Mixed, kBlue, kWhiteFlower},             {Bloom::Rainbow, kRed, kBlue},
};

// One colour per head of the five-stem bunch. Four values equal kRed, kOrange, kYellow and kBlue
// but are written out, so editing those constants does not change the rainbow.
const Rgb kRainbow[5] = {hex(0xe0324a), hex(0xffa040), hex(0xffd84a), hex(0x6cc36a), hex(0x6c8fe8)};

// `index` is the head's place in the bunch and matters only for Mixed and Rainbow. Even heads
// become roses and odd ones small mums; in a rainbow bunch head 1 is an orange mum and head 2 a
// yellow rose.
void flowerHead(const Canvas& c, const CutLook& look, double x, double y, int index) {
    const Rgb color = look.bloom == Bloom::Rainbow ? kRainbow[index % 5]
                      : (look.bloom == Bloom::Mixed && index % 2) ? look.second
                                                                   : look.color;
    Bloom kind = look.bloom;
    if (kind == Bloom::Mixed || kind == Bloom::Rainbow) kind = index % 2 ? Bloom::SmallMum : Bloom::Rose;
    switch (kind) {
        case Bloom::Gypsophila:
            for (int k = 0; k < 6; ++k) {
                // Feeding whole radians with different factors to cos and sin scatters the dots
                // irregularly, yet gives the same picture on every run.
                c.circle(x + std::cos(k) * 5, y + std::sin(k * 1.7) * 4, 2.6);
                c.fillOutlined(color, 0.4);
            }
            break;
        case Bloom::Rose:
            c.circle(x, y, 6.5);
            c.fillOutlined(color, 0.8);
            cairo_arc(c.cr(), x, y, 3.8, 0.5, 5.5);
            c.stroke(mix(color, kOutline, 0.35), 1.2);
            // Stroked apart from the first arc because cairo_arc draws a joining line from the
            // current point. The two arcs open on different sides, which gives the petals their
            // swirl.
            cairo_arc(c.cr(), x + 0.6, y - 0.4, 1.7, 2, 7.5);
            c.stroke(mix(color, kOutline, 0.35), 1.1);
            break;
        case Bloom::Lily:
            for (int k = 0; k < 6; ++k) leaf(c, x, y, 9, k * M_PI / 3 + 0.3, color);
            c.circle(x, y, 1.8);
            c.fill(kCoral);
            break;
        case Bloom::SmallMum:
            blossom(c, x, y, 5.5, color, 9);
            break;
        case Bloom::BigMum:
            for (int ring = 0; ring < 2; ++ring)
                for (int k = 0; k < 12; ++k) leaf(c, x, y, 9 - ring * 3.5, k * M_PI / 6 + ring * 0.25, mix(color, kWhite, ring * 0.2));
            break;
        case Bloom::Tulip:
            cairo_move_to(c.cr(), x - 5.5, y - 5);
            cairo_line_to(c.cr(), x - 2.5, y - 1.5);
            cairo_line_to(c.cr(), x, y - 6);
            cairo_line_to(c.cr(), x + 2.5, y - 1.5);
            cairo_line_to(c.cr(), x + 5.5, y - 5);
            cairo_curve_to(c.cr(), x + 6, y + 4, x + 3, y + 6, x, y + 6);
            cairo_curve_to(c.cr(), x - 3, y + 6, x - 6, y + 4, x - 5.5, y - 5);
            cairo_close_path(c.cr());
            c.fillOutlined(color, 0.8);
            break;
        case Bloom::Sunflower:
            for (int k = 0; k < 12; ++k) leaf(c, x, y, 9, k * M_PI / 6, color);
            c.circle(x, y, 4);
            c.fillOutlined(look.second, 0.6);
            break;
        // Mixed and Rainbow were replaced by a concrete kind above, so they never arrive here.
        default:
            break;
    }
}

}  // namespace

// Draws only stems, leaves and heads, with no vessel. A frame at or past kCutFlowerCount gives the
// withered bunch; a lower one must be a valid row of kCuts.
void flowerFrame(const Canvas& c, int frame) {
    // Stems end 14 units above the foot of the frame. The front layers of wrapLayer reach down to
    // kGoodsH - 2, so they hide the cut ends when painted on top.
    const double cx = kGoodsW / 2.0, bottom = kGoodsH - 14.0;
    // Five stems fanning out of the vessel; heads on top.
    const double heads[5][2] = {{-14, 26}, {-5, 16}, {6, 14}, {15, 24}, {0, 30}};
    if (frame >= kCutFlowerCount) {
        for (int i = 0; i < 5; ++i) {
            cairo_move_to(c.cr(), cx + (i - 2) * 2, bottom);
            cairo_curve_to(c.cr(), cx + (i - 2) * 3, 32, cx + (i - 2) * 10, 26, cx + (i - 2) * 13, 36);
            c.strokeOutlined(kWither, 2, 3.4);
            c.ellipse(cx + (i - 2) * 13, 38, 4, 3);
            c.fillOutlined(mix(kWither, kSoil, 0.3), 0.6);
        }
        return;
    }
    const CutLook& look = kCuts[frame];
    // All stems come before any head, so no stem crosses a flower. The fifth head is the lowest,
    // in the middle, and being painted last it ends up in front.
    for (int i = 0; i < 5; ++i) stem(c, cx + (i - 2) * 1.5, bottom, cx + heads[i][0], heads[i][1], kLeafDark, 1.8);
    leaf(c, cx - 2, 40, 14, -M_PI + 0.5, kLeaf);
    leaf(c, cx + 2, 42, 14, -0.5, kLeaf);
    if (look.bloom == Bloom::Gypsophila) {
        for (int i = 0; i < 5; ++i) flowerHead(c, look, cx + heads[i][0], heads[i][1], i);
        // Four more clusters above the usual five fill out the bunch, because these heads are only
        // small dots.
        for (int i = 0; i < 4; ++i) flowerHead(c, look, cx - 9 + i * 6, 9 + (i % 2) * 5, i);
        return;
    }
    for (int i = 0; i < 5; ++i) flowerHead(c, look, cx + heads[i][0], heads[i][1], i);
}

// Call once with `front` false before the flowers and once with it true after them, so the bunch
// appears to stand inside. `look` indexes kLooks and the four-colour arrays here, so it must be
// from 0 to 3.
void wrapLayer(const Canvas& c, Wrap wrap, int look, bool front) {
    const Look& l = kLooks[look];
    const double cx = kGoodsW / 2.0, bottom = kGoodsH - 2.0;
    cairo_t* cr = c.cr();
    switch (wrap) {
        case Wrap::Bucket: {
            const Rgb tin[4] = {hex(0xb9c4cc), hex(0x9fd8c0), hex(0xf7a8c4), hex(0xffd76a)};
            if (!front) {
                c.groundShadow(cx, bottom, 22, 3);
                // The dark mouth of the bucket, at the same height as the top edge of the front
                // panel. Flowers painted afterwards seem to come out of it.
                c.ellipse(cx, bottom - 32, 20, 5);
                c.fillOutlined(mix(tin[look], kOutline, 0.35));
                return;
            }
            c.polygon({{cx - 20, bottom - 32}, {cx + 20, bottom - 32}, {cx + 15, bottom}, {cx - 15, bottom}});
            c.fillOutlined(tin[look]);
            c.roundedRect(cx - 21, bottom - 34, 42, 6, 3);
            c.fillOutlined(mix(tin[look], kWhite, 0.3));
            c.roundedRect(cx - 17, bottom - 16, 34, 5, 2);
            c.fill(mix(tin[look], kOutline, 0.2));
            // Decoration adds up with the look: 2 has the heart, and 3 has both the heart and the
            // star.
            if (look >= 2) heart(c, cx, bottom - 22, 4, kWhite);
            if (look == 3) star(c, cx, bottom - 8, 3.5, kWhite);
            return;
        }
        case Wrap::Basket: {
            const Rgb wicker = look == 2 ? hex(0xf4ecd8) : look == 3 ? hex(0xf9c6d6) : mix(l.main, kWoodDark, 0.2);
            if (!front) {
                // From M_PI to 2 * M_PI is the upper half of the circle, since y grows downwards.
                // The handle belongs to the back pass, so it passes behind the flowers.
                cairo_arc(cr, cx, bottom - 24, 20, M_PI, 2 * M_PI);
                c.strokeOutlined(wicker, 3.5, 6);
                c.groundShadow(cx, bottom, 22, 3);
                return;
            }
            c.roundedRect(cx - 21, bottom - 26, 42, 26, 8);
            c.fillOutlined(wicker);
            for (int k = 0; k < 3; ++k) {
                cairo_move_to(cr, cx - 18, bottom - 20 + k * 7);
                cairo_line_to(cr, cx + 18, bottom - 20 + k * 7);
            }
            for (int k = -2; k <= 2; ++k) {
                cairo_move_to(cr, cx + k * 7, bottom - 24);
                cairo_line_to(cr, cx + k * 7, bottom - 2);
            }
            // One stroke for the whole weave: both loops only add lines to the path, so the
            // crossings get an even tone.
            c.stroke(mix(wicker, kOutline, 0.35), 1.2);
            c.roundedRect(cx - 23, bottom - 29, 46, 6, 3);
            c.fillOutlined(mix(wicker, kWhite, 0.25));
            if (look >= 1) {
                c.ellipse(cx - 6, bottom - 26, 6, 3.5);
                c.ellipse(cx + 6, bottom - 26, 6, 3.5);
                c.fillOutlined(l.accent, 0.6);
            }
            return;
        }
        case Wrap::Wrapper: {
            const Rgb paper[4] = {hex(0xf3e6cf), hex(0xffd3e0), hex(0xcfe9f7), hex(0xe6d4f5)};
            if (!front) {
                // The back sheet starts at y = 12 and the front one only at y = 34, dipping to 40
                // in the middle. The main heads in flowerFrame are centred between y 14 and 30, so
                // they show against the back sheet above the front fold.
                c.polygon({{cx - 26, 12}, {cx + 26, 12}, {cx + 3, bottom}, {cx - 3, bottom}});
                c.fillOutlined(mix(paper[look], kOutline, 0.12));
                return;
            }
            cairo_move_to(cr, cx - 22, 34);
            cairo_curve_to(cr, cx - 8, 42, cx + 8, 42, cx + 22, 34);
            cairo_line_to(cr, cx + 3, bottom);
            cairo_line_to(cr, cx - 3, bottom);
            cairo_close_path(cr);
            c.fillOutlined(paper[look]);
            for (int k = 0; k < 3; ++k) {
                c.circle(cx - 8 + k * 8, 44 + (k % 2) * 5, 1.8);
                c.fill(l.accent, 0.8);
            }
            // A ribbon bow where the paper gathers.
            c.ellipse(cx - 6, bottom - 14, 6, 3.5);
            c.ellipse(cx + 6, bottom - 14, 6, 3.5);
            c.fillOutlined(look == 0 ? kRose : l.accent, 0.6);
            return;
        }
    }
}

// The stand is drawn only on request, but a frame at or past kWreathCount shows the waiting card
// either way. The wreath comes after the easel and so covers it.
void wreathFrame(const Canvas& c, int frame, bool onStand) {
    const double cx = kWreathW / 2.0;
    cairo_t* cr = c.cr();
    SavedState keep(cr);
    cairo_translate(cr, 0, kWreathHeadroom);
    // The floor line in shifted coordinates: after the translation above, kFeet lands on kWreathH,
    // the bottom of the frame. Leg ends and shadow are measured from it, so a change of headroom
    // leaves them on the floor.
    constexpr double kFeet = kWreathH - kWreathHeadroom;
    if (onStand) {
        // The easel: three legs down to the floor line, a cross bar and a ledge the wreath rests on.
        c.groundShadow(cx, kFeet - 2, 22, 3);
        cairo_move_to(cr, cx - 12, 22);
        cairo_line_to(cr, cx - 22, kFeet - 3);
        cairo_move_to(cr, cx + 12, 22);
        cairo_line_to(cr, cx + 22, kFeet - 3);
        cairo_move_to(cr, cx, 30);
        cairo_line_to(cr, cx, kFeet - 6);
        c.strokeOutlined(kWood, 3, 5);
        c.roundedRect(cx - 20, 62, 40, 6, 2);
        c.fillOutlined(kWoodDark, 0.7);
        c.roundedRect(cx - 14, 16, 28, 10, 4);
        c.fillOutlined(kWood, 0.7);
    }
    if (frame >= kWreathCount) {
        // The empty stand: a little card on the ledge says it waits for a wreath.
        c.roundedRect(cx - 17, 34, 34, 26, 5);
        c.fillOutlined(kCream, 0.8);
        c.circle(cx, 47, 8);
        c.stroke(kLeaf, 3);
        for (int k = 0; k < 4; ++k) {
            c.circle(cx + std::cos(k * M_PI / 2 + 0.6) * 8, 47 + std::sin(k * M_PI / 2 + 0.6) * 8, 2.4);
            c.fill(k % 2 ? kPink : kButter);
        }
        return;
    }

    struct WreathLook {
        Rgb ring, flower, ribbon;
        // One or two. Any value other than 2 uses the radius and positions of a single wreath, so
        // further tiers would land on top of each other.
        int tiers;
        bool sunflowers;
    };
    const WreathLook looks[kWreathCount] = {
        {hex(0xf59ac0), hex(0xfbf8f0), kRose, 1, false},        // celebration
        {hex(0xf59ac0), hex(0xffd84a), kRose, 2, false},        // two tiers
        {hex(0xc6b3e6), hex(0xfbf8f0), kLavender, 1, false},    // objet
        {hex(0xffd84a), hex(0xffd84a), kLeafDark, 1, true},     // sunflower
        {hex(0xfbf8f0), hex(0xfbf8f0), hex(0x6b6b7a), 1, false},// condolence
        {hex(0xf7a8c4), hex(0xf59ac0), hex(0xf27aa6), 1, false},// pink ribbon
        {hex(0xe0324a), hex(0xe0324a), hex(0xffc93c), 1, false},// rose ribbon
    };
    const WreathLook& w = looks[frame];
    // Two tiers use a radius of 15 with centres at 18 and 48, so they just touch at y = 33. A
    // single wreath has a radius of 21 around y = 30.
    const double r = w.tiers == 2 ? 15 : 21;
    for (int tier = 0; tier < w.tiers; ++tier) {
        const double cy = w.tiers == 2 ? 18 + tier * 30 : 30;
        c.circle(cx, cy, r);
        c.fillOutlined(kLeaf);
        // The opening is a cream disc painted over the green one, not a real hole, so the easel
        // does not show through it.
        c.circle(cx, cy, r * 0.45);
        c.fillOutlined(kCream);
        for (int k = 0; k < 10; ++k) {
            const double a = k * M_PI / 5;
            // A throwaway look lets flowerHead draw the wreath's flowers. Ring and flower colours
            // alternate, and kSoil is the sunflower's centre, which a rose ignores.
            const CutLook head{w.sunflowers ? Bloom::Sunflower : Bloom::Rose, k % 2 ? w.flower : w.ring, kSoil};
            flowerHead(c, head, cx + std::cos(a) * r * 0.75, cy + std::sin(a) * r * 0.75, k);
        }
    }
    // A sash across the lower part, as on congratulation wreaths.
    c.roundedRect(cx - 5, w.tiers == 2 ? 62 : 46, 10, 24, 3);
    c.fillOutlined(w.ribbon);
    c.ellipse(cx - 7, w.tiers == 2 ? 62 : 46, 7, 4);
    c.ellipse(cx + 7, w.tiers == 2 ? 62 : 46, 7, 4);
    c.fillOutlined(w.ribbon, 0.7);
}

}  // namespace assetgen::art
