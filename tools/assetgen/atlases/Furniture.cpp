/*
 * Draws the shop's rooms and furniture with cairo, and composes them into a fully furnished shop.
 * Small functions draw one piece each in its own coordinates, and a table ties them to a texture
 * name, a size, a number of looks and a pivot. Other code reaches the pieces through that table,
 * by name or as a list. The room is painted first, and furniture, plants and tools follow from
 * back to front, since later drawing covers earlier. The look number selects colours and extras;
 * room and the tables use it as an array index unchecked, so it must stay within 0 to 3.
 */
#include "atlases/Furniture.h"

#include <cmath>
#include <stdexcept>

#include "atlases/Goods.h"
#include "atlases/Widgets.h"
#include "core/Caption.h"

namespace assetgen::art {

using namespace palette;

namespace {

// A table seen from the front-top: a top surface and a front apron, with legs.
void table(const Canvas& c, double x, double y, double w, double h, int look, double topDepth) {
    const Look& l = kLooks[look];
    c.groundShadow(x + w / 2, y + h - 2, w / 2, 4);
    // The legs come first, so that the top and the apron cover their upper ends.
    for (double lx : {x + 6, x + w - 14}) {
        c.roundedRect(lx, y + topDepth, 8, h - topDepth - 1, 2);
        c.fillOutlined(mix(l.main, kOutline, 0.25));
    }
    c.roundedRect(x + 1, y + 1, w - 2, topDepth, 6);
    c.fillOutlined(l.main);
    // The apron starts 4 above the lower edge of the top and overlaps it, which leaves no gap
    // between the two rounded shapes.
    c.roundedRect(x + 1, y + topDepth - 4, w - 2, 14, 4);
    c.fillOutlined(l.trim);
    if (look == 3) {
        for (double dx = x + 14; dx < x + w - 10; dx += 18) {
            c.circle(dx, y + topDepth + 3, 2.2);
            c.fill(kWhite, 0.8);
        }
    }
    // Grain lines on wood looks, a gloss on painted ones.
    for (double gy = y + 8; gy < y + topDepth - 6; gy += 9) {
        cairo_move_to(c.cr(), x + 10, gy);
        cairo_line_to(c.cr(), x + w - 10, gy);
    }
    c.stroke(mix(l.main, kOutline, look >= 2 ? 0.06 : 0.18), 1);
}

// The sizes here must fit the pictures listed in kPieces: this one ends at x 168 and y 104 in a
// picture of 170 by 106.
void plantTable(const Canvas& c, int look) { table(c, 2, 12, 166, 92, look, 62); }
void sideTable(const Canvas& c, int look) { table(c, 1, 1, 174, 64, look, 40); }
void smallSideTable(const Canvas& c, int look) { table(c, 1, 1, 94, 64, look, 40); }

struct Box {
    double x, y, w, h, radius;
};

// A cabinet seen from the front: its body in the trim colour standing on the floor, a top slab in
// the main colour and lighter front panels with a finer outline.
void cabinet(const Canvas& c, const Look& l, const Box& body, const Box& top, std::initializer_list<Box> panels,
             double panelLine) {
    // The shadow is centred on the bottom edge of the body, so the body painted next hides its
    // upper half.
    c.groundShadow(body.x + body.w / 2, body.y + body.h, body.w / 2, 4);
    c.roundedRect(body.x, body.y, body.w, body.h, body.radius);
    c.fillOutlined(l.trim);
    c.roundedRect(top.x, top.y, top.w, top.h, top.radius);
    c.fillOutlined(l.main);
    for (const Box& p : panels) {
        c.roundedRect(p.x, p.y, p.w, p.h, p.radius);
        c.fillOutlined(mix(l.trim, kWhite, 0.25), panelLine);
    }
}

void flowerStand(const Canvas& c, int look) {
    // Three panels 40 wide at steps of 50 leave gaps of 10 between them and 10 at either end of
    // the body.
    cabinet(c, kLooks[look], {2, 22, 160, 38, 6}, {2, 14, 160, 14, 5},
            {{12, 32, 40, 20, 4}, {62, 32, 40, 20, 4}, {112, 32, 40, 20, 4}}, 0.6);
}

void windowPiece(const Canvas& c, int look) {
    const Look& l = kLooks[look];
    c.roundedRect(4, 2, 232, 66, 8);
    c.fillOutlined(l.trim);
    c.roundedRect(12, 8, 216, 52, 4);
    c.fillGradient(hex(0xcdeefc), hex(0xeaf8ff), 8, 60);
    cloudPuff(c, 60, 26, 9, 0.9);
    cloudPuff(c, 170, 32, 7, 0.9);
    if (look >= 1) sun(c, 205, 20, 7);
    cairo_move_to(c.cr(), 120, 8);
    cairo_line_to(c.cr(), 120, 60);
    cairo_move_to(c.cr(), 12, 34);
    cairo_line_to(c.cr(), 228, 34);
    c.stroke(l.trim, 4);
    // Curtains grow fancier with the looks.
    const Rgb curtain = look == 0 ? kCream : look == 1 ? kPeach : look == 2 ? kMint : kPink;
    // The second curtain mirrors the first: x0 moves from 12 to 228, and dir turns the offsets
    // around, so both open towards the middle.
    for (int side = 0; side < 2; ++side) {
        const double x0 = side ? 228 : 12, dir = side ? -1 : 1;
        cairo_move_to(c.cr(), x0, 6);
        // The upper edge widens with the look, from 22 at look 0 to 34 at look 3.
        cairo_line_to(c.cr(), x0 + dir * (22 + look * 4), 6);
        cairo_curve_to(c.cr(), x0 + dir * 10, 30, x0 + dir * 20, 50, x0, 62);
        cairo_close_path(c.cr());
        c.fillOutlined(curtain);
    }
    // The sill goes on last and covers the lower ends of the curtains and the frame.
    c.roundedRect(2, 62, 236, 8, 3);
    c.fillOutlined(l.main);
}

void sunTable(const Canvas& c, int look) {
    const Look& l = kLooks[look];
    // The table starts at y 30 to leave room above it for the tray and the little sun.
    table(c, 4, 30, 92, 58, look, 32);
    c.roundedRect(14, 22, 72, 14, 5);
    c.fillOutlined(mix(l.accent, kWhite, 0.4));
    sun(c, 50, 14, 6);
}

void mat(const Canvas& c, int look) {
    const Look& l = kLooks[look];
    c.roundedRect(3, 3, 112, 32, 12);
    c.fillOutlined(l.trim);
    c.roundedRect(10, 8, 98, 22, 8);
    c.fillOutlined(mix(l.main, kWhite, 0.2));
    caption(c, "WELCOME", 10, 8, 98, 22, {14, true, darker(l.trim, 0.8)});
}

void candle(const Canvas& c, int look) {
    c.groundShadow(20, 76, 16, 3);
    c.roundedRect(6, 62, 28, 14, 4);
    c.fillOutlined(look == 0 ? kGrey : kGold);
    // One candle more with each look. They spread around x 20 at steps of 9: two stand at 15.5 and
    // 24.5, three at 11, 20 and 29.
    const int count = look + 1;
    for (int k = 0; k < count; ++k) {
        const double x = 20 + (k - (count - 1) / 2.0) * 9;
        // The distance from the middle also lowers a candle, by 6 for each step. Of three, the
        // middle one starts at y 30 and the outer ones at 36; the flames use the same offset.
        c.roundedRect(x - 4, 30 + std::abs(k - (count - 1) / 2.0) * 6, 8, 34, 3);
        c.fillOutlined(k % 2 ? kPink : kCream);
        c.ellipse(x, 22 + std::abs(k - (count - 1) / 2.0) * 6, 3.5, 6);
        c.fillOutlined(kButter, 0.6);
        c.ellipse(x, 24 + std::abs(k - (count - 1) / 2.0) * 6, 1.5, 3);
        c.fill(kCoral);
    }
}

void trash(const Canvas& c, int look) {
    const Look& l = kLooks[look];
    const Rgb bin = look == 0 ? hex(0xb9c4cc) : look == 1 ? kMint : look == 2 ? kSky : kPink;
    c.groundShadow(24, 62, 20, 3);
    c.polygon({{8, 20}, {40, 20}, {36, 62}, {12, 62}});
    c.fillOutlined(bin);
    for (int k = 0; k < 3; ++k) {
        // The ribs start 7 apart and end 6.5 apart, following the bin as it narrows towards the
        // floor.
        cairo_move_to(c.cr(), 17 + k * 7, 27);
        cairo_line_to(c.cr(), 17 + k * 6.5, 56);
    }
    c.stroke(mix(bin, kOutline, 0.3), 1.5);
    c.roundedRect(4, 13, 40, 9, 4);
    c.fillOutlined(mix(bin, kOutline, 0.15));
    c.roundedRect(18, 8, 12, 6, 3);
    c.fillOutlined(l.trim);
}

void phone(const Canvas& c, int look) {
    const Rgb body = look == 0 ? kCream : look == 1 ? kRose : kLavender;
    c.groundShadow(24, 42, 20, 3);
    c.roundedRect(6, 18, 36, 24, 7);
    c.fillOutlined(body);
    c.roundedRect(15, 23, 18, 12, 3);
    c.fillOutlined(kWhite);
    for (int k = 0; k < 6; ++k) {
        // Remainder and integer division turn k into column and row: k = 4 is column 1 in row 1,
        // at 24, 31.
        c.circle(19 + (k % 3) * 5, 26 + (k / 3) * 5, 1.4);
        c.fill(kOutline);
    }
    cairo_move_to(c.cr(), 6, 14);
    cairo_curve_to(c.cr(), 12, 6, 36, 6, 42, 14);
    c.strokeOutlined(body, 6, 9);
    if (look == 2) star(c, 38, 36, 4, kGold);
}

void counter(const Canvas& c, int look) {
    // A low counter, so the shopkeeper behind it shows down to her waist.
    cabinet(c, kLooks[look], {4, 26, 112, 32, 6}, {2, 16, 116, 14, 6}, {{12, 34, 96, 18, 5}}, 0.7);
    // The till on top.
    c.roundedRect(76, 2, 32, 17, 4);
    // The till turns gold at look 3 only, while the heart on the front already changes at look 2.
    c.fillOutlined(look == 3 ? kGold : kGrey);
    c.roundedRect(81, 6, 22, 6, 2);
    c.fill(kMint);
    heart(c, 44, 43, 6, look >= 2 ? kRose : kPink);
}

// The tools and sundries on the side tables, 50 × 50, drawn by item and look.
void wateringCan(const Canvas& c, int look) {
    const Rgb body = look == 0 ? kSky : look == 1 ? kMint : kPink;
    c.groundShadow(25, 44, 16, 3);
    // The spout begins inside the body, which is painted over it afterwards and hides the joint.
    cairo_move_to(c.cr(), 32, 28);
    cairo_line_to(c.cr(), 46, 14);
    c.strokeOutlined(body, 3.5, 6);
    c.roundedRect(10, 20, 26, 24, 6);
    c.fillOutlined(body);
    // From pi to 2 pi cairo draws the upper half of the circle, because y grows downwards. That
    // makes the handle.
    cairo_arc(c.cr(), 20, 20, 9, M_PI, 2 * M_PI);
    c.stroke(kOutline, 3);
    if (look == 2) star(c, 23, 32, 4, kGold);
    else heart(c, 23, 32, 4, kWhite);
}

// One shape serves both tonic and pesticide. The colours tell them apart, and skull chooses a
// round white label instead of a leaf.
void bottle(const Canvas& c, Rgb liquid, Rgb cap, int look, bool skull) {
    c.groundShadow(25, 45, 12, 3);
    c.roundedRect(14, 18, 22, 27, 7);
    c.fillOutlined(kWhite);
    c.roundedRect(16, 26, 18, 17, 5);
    c.fill(liquid, 0.9);
    c.roundedRect(19, 10, 12, 9, 2);
    c.fillOutlined(cap);
    if (skull) {
        c.circle(25, 32, 4.5);
        c.fillOutlined(kWhite, 0.5);
    } else {
        leaf(c, 21, 34, 9, -0.6, kLeaf);
    }
    // As many stars as the look number: none at look 0, one at x 19 for look 1, a second at x 25
    // for look 2.
    for (int k = 0; k < look; ++k) star(c, 19 + k * 6, 22, 2.2, kGold);
}

void tonic(const Canvas& c, int look) { bottle(c, kLeaf, kRose, look, false); }
void pesticide(const Canvas& c, int look) { bottle(c, kBerry, kNavy, look, true); }

void sprayer(const Canvas& c, int look) {
    const Rgb body = look == 0 ? kMint : look == 1 ? kSky : kLavender;
    c.groundShadow(25, 45, 12, 3);
    c.roundedRect(15, 22, 20, 23, 6);
    c.fillOutlined(body);
    c.roundedRect(19, 12, 12, 11, 2);
    c.fillOutlined(kWhite);
    c.roundedRect(26, 10, 14, 5, 2);
    c.fillOutlined(kWhite);
    cairo_move_to(c.cr(), 19, 16);
    cairo_line_to(c.cr(), 12, 24);
    c.stroke(kOutline, 3);
    drop(c, 25, 34, 3.5, kWhite);
    if (look == 2) star(c, 44, 10, 3, kGold);
}

void seedPacket(const Canvas& c, int look) {
    const Rgb paper = look == 0 ? kButter : look == 1 ? kPeach : kLavender;
    c.groundShadow(25, 45, 14, 3);
    c.roundedRect(12, 8, 26, 36, 3);
    c.fillOutlined(paper);
    c.roundedRect(12, 8, 26, 6, 2);
    c.fill(mix(paper, kOutline, 0.2));
    c.circle(25, 27, 7);
    c.fillOutlined(kWhite, 0.6);
    leaf(c, 25, 30, 7, -M_PI / 2 - 0.5, kLeaf);
    leaf(c, 25, 30, 7, -M_PI / 2 + 0.5, kLeaf);
    // The stars sit in the lower corners, at x 17 and, from look 2, also at x 33.
    for (int k = 0; k < look; ++k) star(c, 17 + k * 16, 40, 2.4, kGold);
}

void sundries(const Canvas& c, int look) {
    // A gift box, then a ribboned jar, then a teddy-topped box.
    const Rgb box = look == 0 ? kSky : look == 1 ? kPink : kMint;
    c.groundShadow(25, 45, 15, 3);
    c.roundedRect(12, 22, 26, 22, 3);
    c.fillOutlined(box);
    c.roundedRect(10, 17, 30, 8, 3);
    c.fillOutlined(mix(box, kWhite, 0.3));
    c.roundedRect(23, 17, 4, 27, 1);
    c.fill(kRose);
    // Both halves of the bow are put in one path, so a single call fills and outlines them.
    c.ellipse(20, 15, 5, 3);
    c.ellipse(30, 15, 5, 3);
    c.fillOutlined(kRose, 0.6);
    if (look == 2) {
        c.circle(25, 8, 5);
        c.fillOutlined(kWood, 0.6);
    }
}

void toolWrap(const Canvas& c, Wrap wrap, int look) {
    // The wrapping on the table: back layer and front together, scaled into 50 × 50.
    SavedState keep(c.cr());
    // The goods picture is scaled to a height of 48, which leaves a margin of 1 above and below in
    // the 50 high tool picture. The shift to 25 centres it across.
    const double s = 48.0 / kGoodsH;
    cairo_translate(c.cr(), 25 - kGoodsW * s / 2, 1);
    cairo_scale(c.cr(), s, s);
    wrapLayer(c, wrap, look, false);
    wrapLayer(c, wrap, look, true);
}


// Each row gives texture name, width, height, number of looks, whether the piece hangs from a
// pivot, the pivot, and the drawing function. Rows without a pivot are placed by their upper left
// corner. The number of looks bounds what furnishedShop passes to the drawing function. Names must
// stay unique, since the search takes the first match.
const FloorPiece kPieces[] = {
    {"pTable", 170, 106, 4, false, 0, 0, &plantTable},
    {"window", 240, 72, 4, false, 0, 0, &windowPiece},
    {"sTable", 100, 90, 4, false, 0, 0, &sunTable},
    {"mat", 118, 40, 4, false, 0, 0, &mat},
    {"oTable", 176, 66, 4, false, 0, 0, &sideTable},
    {"oTableS", 96, 66, 4, false, 0, 0, &smallSideTable},
    {"fTable", 164, 62, 4, false, 0, 0, &flowerStand},
    {"candle", 40, 79, 3, true, 20, 77, &candle},
    {"trash", 48, 66, 4, true, 24, 64, &trash},
    {"phone", 48, 46, 3, true, 24, 44, &phone},
    {"counter", 120, 62, 4, true, 40, 60, &counter},
    {"watering", 50, 50, 3, true, 25, 30, &wateringCan},
    {"tonic", 50, 50, 3, true, 25, 30, &tonic},
    {"sprayer", 50, 50, 3, true, 25, 30, &sprayer},
    {"pesticide", 50, 50, 3, true, 25, 30, &pesticide},
    {"seed", 50, 50, 3, true, 25, 30, &seedPacket},
    {"etc", 50, 50, 3, true, 25, 30, &sundries},
};

}  // namespace

// The result points into a static array, so it stays valid while the program runs and is not to be
// freed. count is overwritten with the number of rows.
const FloorPiece* floorPieces(size_t& count) {
    count = std::size(kPieces);
    return kPieces;
}

const FloorPiece& floorPiece(const std::string& texture) {
    for (const auto& p : kPieces)
        if (texture == p.texture) return p;
    // An unknown name throws instead of returning a default, so a mistyped texture stops the run
    // rather than leaving a hole in a picture.
    throw std::runtime_error("no floor piece " + texture);
}

namespace {

// A rug lying on the floor: a rounded mat with a border, a pattern and a fringe.
void rug(const Canvas& c, double x, double y, double w, double h, palette::Rgb body, palette::Rgb border, int pattern) {
    // The same shape shifted by 2 and 4 serves as a faint shadow. A radius of half the height
    // makes the ends fully round.
    c.roundedRect(x + 2, y + 4, w, h, h / 2);
    c.fill(kShadow, 0.08);
    c.roundedRect(x, y, w, h, h / 2);
    c.fillOutlined(border, 0.8);
    c.roundedRect(x + 8, y + 7, w - 16, h - 14, (h - 14) / 2);
    c.fillOutlined(body, 0.5);
    // Motifs sit 30 apart and keep clear of the ends. The rug at x 196 with width 118 gets three,
    // at 224, 254 and 284.
    for (double px = x + 28; px < x + w - 20; px += 30) {
        const double py = y + h / 2;
        if (pattern == 0) heart(c, px, py, 5, lighter(border, 0.3));
        else if (pattern == 1) star(c, px, py, 5, lighter(border, 0.35));
        else {
            c.circle(px, py, 4);
            c.fill(lighter(border, 0.3));
        }
    }
}

// Light from the window falling on the floor in a slanted patch.
void lightPatch(const Canvas& c) {
    c.polygon({{560, 150}, {770, 150}, {700, 330}, {470, 330}});
    // The white is thin enough for the boards to show through, so the patch reads as light and not
    // as paint.
    c.fill(kWhite, 0.16);
    cairo_move_to(c.cr(), 615, 150);
    cairo_line_to(c.cr(), 540, 330);
    cairo_move_to(c.cr(), 715, 150);
    cairo_line_to(c.cr(), 640, 330);
    c.stroke(kWhite, 5, 0.14);
}

// The front doorway where customers come in: the daylight from the street fanning over the floor,
// a stone threshold and the two door posts, at the bottom of the stage between the candle and the phone.
void doorway(const Canvas& c, palette::Rgb floorColor) {
    cairo_t* cr = c.cr();
    // The gradient runs upwards from y 440, where the light is strongest, to y 330, where it fades
    // out entirely.
    cairo_pattern_t* light = cairo_pattern_create_linear(0, 440, 0, 330);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.98, 0.9, 0.55);
    cairo_pattern_add_color_stop_rgba(light, 1, 1, 0.98, 0.9, 0);
    c.polygon({{338, 440}, {482, 440}, {500, 330}, {320, 330}});
    cairo_set_source(cr, light);
    cairo_fill(cr);
    // cairo_set_source holds its own reference to the pattern, so giving up this one after the
    // fill is enough to free it in time.
    cairo_pattern_destroy(light);
    c.roundedRect(334, 428, 152, 16, 4);
    c.fillOutlined(mix(floorColor, kGrey, 0.6), 0.8);
    // The posts are 12 wide and stand directly beside the foot of the light, which reaches from
    // 338 to 482.
    for (double x : {326.0, 482.0}) {
        c.roundedRect(x, 372, 12, 72, 4);
        c.fillOutlined(mix(kWood, kOutline, 0.15));
        c.roundedRect(x + 3, 376, 3, 62, 1.5);
        c.fill(kWhite, 0.3);
    }
}

// Pennants strung along the top of the wall, above the plants, so the wall keeps its colour even
// behind a full shop.
void bunting(const Canvas& c, palette::Rgb a, palette::Rgb b) {
    cairo_move_to(c.cr(), 0, 3);
    // Each curve starts where the last one ended. The last step runs from 800 to 840, past the
    // edge of the stage, so the string does not stop short.
    for (int x = 0; x <= 800; x += 40) cairo_curve_to(c.cr(), x + 10, 8, x + 30, 8, x + 40, 3);
    c.stroke(kOutline, 1.2, 0.8);
    for (int x = 6; x < 800; x += 20) {
        // Adding 0.0 makes the value a double. Inside braces an int variable would be a narrowing
        // conversion, which does not compile.
        c.polygon({{x - 7.0, 5.5}, {x + 7.0, 5.5}, {x + 0.0, 17}});
        // Integer division numbers the pennants: x 6 gives 0 and takes b, x 26 gives 1 and takes
        // a, and so on in turn.
        c.fillOutlined((x / 20) % 2 ? a : b, 0.5);
    }
}

}  // namespace

// Layers go on from the floor up: boards, light, rugs and doorway, then the wall with its bunting
// and rail across the top. Later parts rely on covering the edges of earlier ones, so the order
// matters.
void room(const Canvas& c, int look) {
    const Look& l = kLooks[look];
    const Rgb wall[4] = {hex(0xfdf0dc), hex(0xfde3e6), hex(0xe4f4ee), hex(0xf3e6fa)};
    const Rgb boards[4] = {hex(0xe9c89b), hex(0xdcae7c), hex(0xf1e7d6), hex(0xf6d7df)};
    cairo_t* cr = c.cr();
    // Floor boards fill the stage; the back wall runs along the top.
    cairo_rectangle(cr, 0, 0, 800, 480);
    c.fill(boards[look]);
    if (look == 2) {  // checker tiles with a border of darker tiles
        // The rows start at 52, just below the rail. The start column alternates between 40 and 0,
        // as 52 / 40 is odd and 92 / 40 even, and steps of 80 leave every other tile in the floor
        // colour.
        for (int y = 52; y < 480; y += 40)
            for (int x = (y / 40) % 2 * 40; x < 800; x += 80) {
                cairo_rectangle(cr, x, y, 40, 40);
                c.fill(hex(0xcfe7d8), 0.9);
            }
        for (int y = 52; y < 480; y += 40) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, 800, y);
        }
        for (int x = 0; x < 800; x += 40) {
            cairo_move_to(cr, x, 52);
            cairo_line_to(cr, x, 480);
        }
        c.stroke(mix(boards[look], kOutline, 0.12), 1);
    } else {
        // Planks of slightly differing shades, their seams and a few knots.
        for (int row = 0, y = 52; y < 480; y += 26, ++row) {
            // Rows start at a negative x so that their joints are staggered and the left edge is
            // still covered: row 1 starts at -53, row 2 at -106, row 3 at -39.
            for (int x = -((row * 53) % 120), k = 0; x < 800; x += 120, ++k) {
                // Five shades from 0 to 0.1 follow from row and plank number rather than from
                // chance, so the picture comes out the same on each run.
                const double shade = ((row * 7 + k * 3) % 5) * 0.025;
                cairo_rectangle(cr, x, y, 120, 26);
                c.fill(mix(boards[look], look == 3 ? kWhite : kWoodDark, shade), 1);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x, y + 26);
                if ((row + k) % 4 == 0) {
                    c.ellipse(x + 70, y + 13, 4, 2);
                }
            }
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, 800, y);
        }
        c.stroke(mix(boards[look], kOutline, 0.2), 1.2);
    }
    // Drawn before the rugs, so that the second rug covers the light where the two meet instead of
    // being tinted by it.
    lightPatch(c);
    // A rug in the open middle of the floor, where the shopkeeper crosses between tables and counter.
    const Rgb rugBody[4] = {hex(0xf8e3c4), hex(0xfbd3da), hex(0xfdf6e8), hex(0xfff2f6)};
    const Rgb rugBorder[4] = {kTerracotta, kRose, kLeaf, kLavender};
    rug(c, 196, 352, 118, 70, rugBody[look], rugBorder[look], look % 3);
    // The pattern is one step further than that of the first rug, so the two differ: look 1 has
    // stars on the first and dots on the second.
    if (look >= 1) rug(c, 504, 320, 110, 40, rugBody[look], rugBorder[look], (look + 1) % 3);
    doorway(c, boards[look]);

    // The wall: paper with stripes or dots, a wainscot rail and bunting along the top.
    cairo_rectangle(cr, 0, 0, 800, 48);
    c.fill(wall[look]);
    for (int x = 0; x < 800; x += 24) {
        // Looks 0 and 2 have striped paper, 1 and 3 have dots, whose height alternates between 24
        // and 34.
        if (look == 0 || look == 2) {
            cairo_rectangle(cr, x, 0, 10, 44);
            c.fill(mix(wall[look], l.accent, 0.14));
        } else {
            c.circle(x + 12, 24 + (x / 24 % 2) * 10, 3);
            c.fill(mix(wall[look], l.accent, 0.35));
        }
    }
    bunting(c, mix(l.accent, kWhite, 0.3), kButter);
    // The rail spans y 40 to 52 and so hides the lower ends of the stripes at 44 and the edge of
    // the wall at 48.
    cairo_rectangle(cr, 0, 40, 800, 12);
    c.fill(l.trim);
    cairo_rectangle(cr, 0, 40, 800, 3);
    c.fill(kWhite, 0.35);
    cairo_move_to(cr, 0, 52);
    cairo_line_to(cr, 800, 52);
    c.stroke(kOutline, 2);
    // The floor's edge under the wall: a soft shadow, so the floor reads as lying flat.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 52, 0, 70);
    // Both stops keep the shadow colour and just the opacity falls to 0, which avoids a tint of
    // another colour on the way.
    cairo_pattern_add_color_stop_rgba(shade, 0, kShadow.r, kShadow.g, kShadow.b, 0.18);
    cairo_pattern_add_color_stop_rgba(shade, 1, kShadow.r, kShadow.g, kShadow.b, 0);
    cairo_rectangle(cr, 0, 52, 800, 18);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // A small hanging sign between the plant tables and the window, where nothing covers it.
    c.roundedRect(519, 14, 12, 30, 4);
    c.fillOutlined(l.main, 0.6);
    c.circle(525, 22, 3);
    c.fill(kRose);
}

// Paints a full shop from back to front. Positions are stage coordinates, and goods are shifted by
// their pivots by hand because they are drawn directly and not through the table of pieces.
void furnishedShop(const Canvas& c, int look) {
    room(c, look);
    const auto put = [&](const char* texture, double x, double y) {
        const FloorPiece& p = floorPiece(texture);
        SavedState keep(c.cr());
        // A piece with a pivot is placed by that point: the candle at 302, 440 with pivot 20, 77
        // has its corner at 282, 363. The others take x and y as their corner.
        cairo_translate(c.cr(), x - (p.centred ? p.pivotX : 0), y - (p.centred ? p.pivotY : 0));
        // Pieces with fewer looks stay at their last one: the candle has three, so look 3 draws
        // its look 2.
        p.draw(c, std::min(look, p.looks - 1));
    };
    for (double x : {2.0, 174.0, 346.0}) put("pTable", x, 50);
    put("window", 533, 0);
    put("sTable", 542, 69);
    put("mat", 349, 396);
    put("oTable", 315, 171);
    put("oTable", 315, 267);
    put("oTableS", 685, 171);
    put("oTableS", 685, 267);
    for (double y : {168.0, 249.0, 329.0}) put("fTable", 11, y);
    // The row at y 51 comes before the row at 103, so the front pots overlap the back ones.
    const double pots[][2] = {{29, 51}, {88, 51}, {147, 51}, {201, 51}, {260, 51}, {319, 51}, {372, 51},
                              {431, 51}, {490, 51}, {29, 103}, {88, 103}, {147, 103}, {201, 103}, {260, 103},
                              {319, 103}, {372, 103}, {431, 103}, {490, 103}};
    int plant = 0;
    for (const auto& p : pots) {
        SavedState keep(c.cr());
        cairo_translate(c.cr(), p[0] - kPotW / 2.0, p[1] - kPotPivotY);
        // A step of 5 through 21 kinds does not repeat within these 18 pots. The remainder by 2
        // alternates between the two frames of a kind: pot 1 shows frame 11, pot 5 frame 9.
        fpotFrame(c, (plant * 5 % 21) * 2 + plant % 2);
        ++plant;
    }
    for (int k = 0; k < 3; ++k) {
        SavedState keep(c.cr());
        cairo_translate(c.cr(), 678 + k * 47 - kPotW / 2.0, 91 - kPotPivotY);
        // These are frames 42, 48 and 54, from kinds 21, 24 and 27, which the 18 pots on the plant
        // tables do not use.
        fpotFrame(c, (21 + k * 3) * 2);
    }
    const double buckets[][2] = {{40, 170}, {90, 171}, {140, 172}, {40, 250}, {90, 251},
                                 {140, 252}, {40, 330}, {90, 331}, {140, 332}};
    int bunch = 0;
    for (const auto& b : buckets) {
        SavedState keep(c.cr());
        // 46 is the height of the pivot that addPlantSequences gives the flower frames, so a bunch
        // lands here as its sprite would.
        cairo_translate(c.cr(), b[0] - kGoodsW / 2.0, b[1] - 46);
        const int lookIndex = std::min(look, 3);
        // The flowers go between the back and front layers of the bucket, so that the stems appear
        // to stand inside it.
        wrapLayer(c, Wrap::Bucket, lookIndex, false);
        // A step of 7 modulo 32 gives the nine buckets different bunches: 0, 7, 14, 21, 28, 3, 10,
        // 17, 24.
        flowerFrame(c, bunch * 7 % 32);
        wrapLayer(c, Wrap::Bucket, lookIndex, true);
        ++bunch;
    }
    const char* tools[] = {"watering", "tonic", "sprayer", "pesticide", "seed", "etc"};
    const double toolAt[][2] = {{345, 175}, {405, 175}, {455, 175}, {345, 270}, {405, 270}, {455, 270}};
    // Names and positions are matched by index, so both arrays must keep six entries in the same
    // order.
    for (int k = 0; k < 6; ++k) put(tools[k], toolAt[k][0], toolAt[k][1]);
    for (int k = 0; k < 2; ++k) {
        SavedState keep(c.cr());
        // 25 and 30 are the pivot of the other tools in kPieces. The wrappings are not in that
        // table, so the shift is written out here.
        cairo_translate(c.cr(), 730 - 25, (k ? 275 : 180) - 30);
        toolWrap(c, k ? Wrap::Wrapper : Wrap::Basket, std::min(look, 3));
    }
    for (int k = 0; k < 2; ++k) {
        SavedState keep(c.cr());
        // Subtracting the full height stands the wreaths on y 440, the line that also carries the
        // pieces placed below.
        cairo_translate(c.cr(), (k ? 128 : 53) - kWreathW / 2.0, 440 - kWreathH);
        wreathFrame(c, k * 3);
    }
    // The pieces at the front edge come last, so they cover whatever reaches down to them.
    put("candle", 302, 440);
    put("trash", 173, 440);
    put("phone", 497, 440);
    put("counter", 550, 440);
}

}  // namespace assetgen::art
