// The game atlas: title screen, shop floor objects and goods, markers, effects and the heads-up bar.
#include <cmath>

#include "atlases/Common.h"
#include "atlases/Furniture.h"
#include "atlases/Goods.h"
#include "atlases/HudLayout.h"
#include "atlases/Widgets.h"
#include "core/Caption.h"

namespace assetgen::art {
namespace {

using namespace palette;

// Progress of frame f in a clip of n frames, 0 at the first and 1 at the last.
double progress(int f, int n) { return n > 1 ? static_cast<double>(f) / (n - 1) : 0; }

// Draws the pictures shown around the start of play. The callbacks capture locals such as title by
// reference, here and in the functions below, so the builder has to run them before the function
// returns. Putting the drawing off until write() would leave those references dangling.
void addTitle(AtlasBuilder& atlas) {
    const Bilingual title{"페탈리아\n꽃집 이야기", "Petalia\nFlower Shop"};
    atlas.clip("title", 2, 460, 170, [&](Canvas& c, int f) {
        c.roundedRect(20, 18, 420, 136, 40);
        c.fill(kShadow, 0.2);
        c.roundedRect(14, 10, 420, 136, 40);
        c.fillOutlined(kCream, 1.5);
        // The seven flowers sit on the upper half of an ellipse, since y grows downwards and a
        // runs from -π to 0. k = 0 lands at (24, 80) on the left, k = 3 at (224, 16) on top and k
        // = 6 at (424, 80) on the right. The colour table needs one entry per flower.
        for (int k = 0; k < 7; ++k) {
            const double a = -M_PI + k * M_PI / 6;
            const Rgb colors[] = {kPink, kButter, kLavender, kPeach, kSky, kRose, kMint};
            c.circle(224 + std::cos(a) * 200, 80 + std::sin(a) * 64, 13);
            c.fillOutlined(colors[k]);
            c.circle(224 + std::cos(a) * 200, 80 + std::sin(a) * 64, 5);
            c.fill(kButter);
        }
        caption(c, f == 0 ? title.korean : title.english, 40, 20, 370, 118, {46, true, kRose, 4, kWhite});
        leaf(c, 60, 140, 28, -0.3, kLeaf);
        leaf(c, 400, 140, 28, M_PI + 0.3, kLeaf);
    });
    atlas.picture("moreGamesM0000", 130, 52, [](Canvas& c) { button(c, kLavender, "더 많은 게임\nMORE GAMES", false, 14); });
    // One picture for both players: the Korean line over the English one, dark on a cream pill.
    atlas.picture("touchStart0000", 320, 60, [](Canvas& c) {
        c.roundedRect(4, 4, 312, 52, 26);
        c.fillOutlined(kCream, 1.2);
        caption(c, "터치하여 시작", 20, 6, 280, 26, {22, true, darker(kRose, 0.7)});
        caption(c, "TOUCH TO START", 20, 30, 280, 22, {17, true, kText});
    }, Pivot{160, 30});
    atlas.picture("loading0000", 64, 64, [](Canvas& c) {
        // Eight dots, 45 degrees apart, swell from radius 3 to 7.2 and shift from pink to rose,
        // which gives the still ring a direction of turning.
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4;
            c.circle(32 + std::cos(a) * 22, 32 + std::sin(a) * 22, 3 + k * 0.6);
            c.fillOutlined(mix(kPink, kRose, k / 7.0), 0.6);
        }
    }, Pivot{32, 32});
    atlas.picture("ready0000", 320, 130, [](Canvas& c) {
        star(c, 40, 40, 22, kButter);
        star(c, 282, 36, 18, kPink);
        caption(c, "준비!", 10, 8, 300, 70, {58, true, kRose, 5, kWhite});
        caption(c, "READY?", 10, 74, 300, 48, {38, true, kRose, 4, kWhite});
    }, Pivot{160, 91});
}

void addFloorObjects(AtlasBuilder& atlas) {
    // A faint footprint: way points take no space on screen.
    atlas.picture("tPoint0000", 12, 12, [](Canvas& c) {
        c.circle(6, 6, 4);
        c.fill(kShadow, 0.05);
    }, Pivot{6, 6});
    // floorPieces() reports the length of its table through count, so it has to be called before
    // the loop reads count.
    size_t count = 0;
    const FloorPiece* pieces = floorPieces(count);
    for (size_t i = 0; i < count; ++i) {
        const FloorPiece& p = pieces[i];
        // The pivot stays empty for pieces that are not centred, which keeps them standing at
        // their top-left corner. Only centred pieces pass on pivotX and pivotY.
        std::optional<Pivot> pivot;
        if (p.centred) pivot = Pivot{p.pivotX, p.pivotY};
        atlas.clip(p.texture, p.looks, p.width, p.height, [&](Canvas& c, int look) { p.draw(c, look); }, pivot);
    }
    // Wrappings and buckets: the whole thing, and the front layer that goes over the flowers.
    const struct {
        const char* texture;
        const char* cover;
        Wrap wrap;
    } wraps[] = {{"basket", "basket_cover", Wrap::Basket},
                 {"wrapper", "wrapper_cover", Wrap::Wrapper},
                 {"bouquet", "bouquet_cover", Wrap::Bucket}};
    // The whole wrapping and its cover share one frame size and one pivot, so a cover placed at
    // the same point as its wrapping falls exactly on the front layer. Changing either for only
    // one of them would shift the cover against the picture below it.
    const Pivot goodsPivot{kGoodsW / 2.0, 46};
    for (const auto& w : wraps) {
        // The full picture is the back layer with the front layer painted over it. The cover clip
        // below repeats just the front layer, so flowers can go between the two.
        atlas.clip(w.texture, 4, kGoodsW, kGoodsH, [&](Canvas& c, int look) {
            wrapLayer(c, w.wrap, look, false);
            wrapLayer(c, w.wrap, look, true);
        }, goodsPivot);
        atlas.clip(w.cover, 4, kGoodsW, kGoodsH, [&](Canvas& c, int look) { wrapLayer(c, w.wrap, look, true); },
                   goodsPivot);
    }
    addPlantSequences(atlas);
}

// A speech bubble with a tail, its rim a patience band that empties stage by stage.
// A speech bubble whose tail ends at (tipX, h - 2): under its middle, or leaning out to one side.
void bubble(const Canvas& c, double w, double h, int stage, int stages, double tipX) {
    const double cx = w / 2, cy = (h - 12) / 2, rx = w / 2 - 3, ry = (h - 12) / 2 - 3;
    const double t = progress(stage, stages);
    const Rgb mood = t < 0.5 ? mix(kLeaf, kButter, t * 2) : mix(kButter, kRose, (t - 0.5) * 2);
    // The tail's root sits on the rim above its tip, pulled towards the middle.
    const double rootX = cx + (tipX - cx) * 0.55;
    const double rootY = cy + ry * std::sqrt(std::max(0.0, 1 - std::pow((rootX - cx) / rx, 2))) - 3;
    cairo_move_to(c.cr(), rootX - 8, rootY);
    cairo_line_to(c.cr(), tipX, h - 2);
    cairo_line_to(c.cr(), rootX + 8, rootY);
    c.fillOutlined(kWhite);
    c.ellipse(cx, cy, rx, ry);
    c.fillOutlined(kWhite);
    // The remaining patience as an arc around the inside of the rim; the path is built in the
    // ellipse's scaled frame but stroked unscaled, so the band keeps one width all round.
    {
        SavedState scaled(c.cr());
        cairo_translate(c.cr(), cx, cy);
        cairo_scale(c.cr(), rx - 4, ry - 4);
        cairo_new_path(c.cr());
        cairo_arc(c.cr(), 0, 0, 1, -M_PI / 2, -M_PI / 2 + 2 * M_PI * (1 - t * 0.95));
    }
    c.stroke(mood, 4);
}

// Draws the icon of a request centred on (cx, cy) at scale s. Requests 0..3 pick a tool at its
// first look, and anything from 4 up draws the sun. A negative request would read before the
// table, so callers must pass 0 or more.
void toolIcon(const Canvas& c, int request, double cx, double cy, double s) {
    SavedState keep(c.cr());
    // Moves the point (25, 28) of the tool's own frame onto (cx, cy). The sun below is drawn at
    // that same point, so it ends up centred too.
    cairo_translate(c.cr(), cx - 25 * s, cy - 28 * s);
    cairo_scale(c.cr(), s, s);
    const char* textures[] = {"watering", "tonic", "sprayer", "pesticide"};
    if (request < 4)
        floorPiece(textures[request]).draw(c, 0);
    else
        sun(c, 25, 28, 11);
}

void addMarkersAndBubbles(AtlasBuilder& atlas) {
    atlas.clip("chk_mc", 2, 30, 30, [](Canvas& c, int f) {
        c.circle(15, 15, 12);
        c.fillOutlined(f == 1 ? kLeaf : kGrey);
        if (f == 1) {
            cairo_move_to(c.cr(), 9, 15);
            cairo_line_to(c.cr(), 13.5, 20);
            cairo_line_to(c.cr(), 21, 10);
            c.stroke(kWhite, 3.5);
        } else {
            for (int k = -1; k <= 1; ++k) c.circle(15 + k * 6, 15, 2);
            c.fill(kWhite);
        }
    }, Pivot{15, 15});
    atlas.clip("buy_mc", 2, 44, 44, [](Canvas& c, int f) {
        c.circle(22, 22, 19);
        c.fillOutlined(f == 0 ? kGold : kMint, 1.2);
        if (f == 0) {
            coin(c, 22, 22, 10);
            c.circle(33, 11, 7);
            c.fillOutlined(kRose);
            caption(c, "+", 26, 4, 14, 14, {14, true, kWhite});
        } else {
            c.polygon({{22, 9}, {33, 22}, {26, 22}, {26, 34}, {18, 34}, {18, 22}, {11, 22}});
            c.fillOutlined(kWhite);
        }
    }, Pivot{22, 22});
    atlas.clip("arrow", 12, 40, 56, [](Canvas& c, int f) {
        const double bob = std::sin(progress(f, 12) * 2 * M_PI) * 5;
        c.polygon({{20, 52 + bob - 6},
                   {36, 30 + bob - 6},
                   {26, 30 + bob - 6},
                   {26, 10 + bob - 2},
                   {14, 10 + bob - 2},
                   {14, 30 + bob - 6},
                   {4, 30 + bob - 6}});
        c.fillOutlined(kRose, 1.2);
    }, Pivot{20, 28});
    atlas.picture("particle0000", 20, 20, [](Canvas& c) {
        star(c, 10, 10, 8, kButter);
        sparkle(c, 10, 10, 4, kWhite);
    }, Pivot{10, 10});
    // The order bubble stands beside the customer's head (the line behind stays in view), so its
    // tail leans to the lower left.
    atlas.clip("cusPop", 9, 90, 86, [](Canvas& c, int f) { bubble(c, 90, 86, f, 9, 10); }, Pivot{10, 86});
    atlas.clip("plantPop", 9, 50, 54, [](Canvas& c, int f) { bubble(c, 50, 54, f, 9, 25); }, Pivot{25, 54});
    atlas.clip("cusPopIn", 5, 34, 34, [](Canvas& c, int f) { toolIcon(c, f, 17, 17, 0.62); }, Pivot{17, 17});
}

// What happens to the goods: a served customer's heart, fog, pests, butterflies, blooming, tonic.
void addPlantEffects(AtlasBuilder& atlas) {
    atlas.clip("goodAni", 15, 50, 60, [](Canvas& c, int f) {
        const double t = progress(f, 15);
        // The heart climbs from y = 44 to 20 and grows from 6 to 14. The growth is three times as
        // fast as the climb, so it has its full size from frame 5 on. The sparkles join at frames
        // 5 and 7 and fade to half strength.
        heart(c, 25, 44 - t * 24, 6 + 8 * std::min(1.0, t * 3), mix(kRose, kPink, t));
        if (f > 4) sparkle(c, 10, 40 - t * 20, 4, kButter, 1 - t * 0.5);
        if (f > 6) sparkle(c, 40, 34 - t * 16, 3.5, kButter, 1 - t * 0.5);
    }, Pivot{25, 60});
    // The packing cloud: soft white vapour swirling round the work, a few sparkles in it.
    atlas.clip("fog", 10, 120, 120, [](Canvas& c, int f) {
        const double t = progress(f, 10);
        mist(c, 60, 64, 44, 0.55);
        // Seven puffs circle a still cloud on a flattened ellipse, turning 2.2 radians over the
        // clip. The sparkles below turn 4 radians in the same time, so they overtake the puffs.
        for (int k = 0; k < 7; ++k) {
            const double a = k * 2 * M_PI / 7 + t * 2.2;
            mist(c, 60 + std::cos(a) * 28, 64 + std::sin(a) * 20, 20 + (k % 3) * 4, 0.8, k % 2 ? kWhite : kCream);
        }
        for (int k = 0; k < 4; ++k)
            sparkle(c, 60 + std::cos(t * 4 + k * 1.6) * 36, 60 + std::sin(t * 4 + k * 1.6) * 26, 6 - (k % 2) * 2, kButter);
    });
    // Pests and butterflies big enough to read at a glance over a plant.
    atlas.clip("bug", 6, 48, 40, [](Canvas& c, int f) {
        // Six steps of 60 degrees make one full turn, so a seventh frame would equal frame 0 and
        // the clip can loop without repeating a pose. One bug sways sideways and the other up and
        // down, with its phase 1.5 ahead.
        const double phase = f * M_PI / 3;
        bug(c, 15 + std::sin(phase) * 2, 24, 10, phase);
        bug(c, 34, 15 + std::cos(phase) * 2, 8.5, phase + 1.5);
    }, Pivot{24, 20});
    atlas.clip("fly", 4, 60, 52, [](Canvas& c, int f) {
        // The two bob against each other: while one drops from y = 20 to 22, the other rises from
        // 32 to 30.
        butterfly(c, 18, 20 + (f % 2) * 2, 13, f * M_PI / 4, kPink);
        butterfly(c, 42, 32 - (f % 2) * 2, 10, f * M_PI / 4 + 1, kButter);
    }, Pivot{30, 26});
    atlas.clip("bloom", 12, 80, 80, [](Canvas& c, int f) {
        const double t = progress(f, 12);
        // Ten dots spread from radius 8 to 36 while shrinking from 5 to 2, so the outermost reach
        // is 38 points from the centre and stays within the 80-point frame. The five colours go
        // round twice.
        for (int k = 0; k < 10; ++k) {
            const double a = k * M_PI / 5 + t;
            const Rgb colors[] = {kPink, kButter, kLavender, kPeach, kSky};
            c.circle(40 + std::cos(a) * (8 + t * 28), 40 + std::sin(a) * (8 + t * 28), 5 * (1 - t * 0.6));
            c.fillOutlined(colors[k % 5], 0.5);
        }
        // The star shows on frames 0..7 only: t is 0.64 at frame 7 and 0.73 at frame 8.
        if (t < 0.7) star(c, 40, 40, 10 + t * 12, kButter);
    }, Pivot{40, 40});
    // Tonic: the bottle tips over the plant, green drops fall and a ring of sparkles rises.
    atlas.clip("tAni", 12, 60, 70, [](Canvas& c, int f) {
        const double t = progress(f, 12);
        {
            SavedState keep(c.cr());
            // Read from the last call to the first: the bottle's point (25, 30) moves to the
            // origin, the bottle is scaled and tilted about it, then that point is put at (40,
            // 14). Another order would swing the bottle around a different spot.
            cairo_translate(c.cr(), 40, 14);
            // The tilt eases to 0.9 radians, anticlockwise on screen, and is held from frame 7,
            // where t * 1.6 passes 1.
            cairo_rotate(c.cr(), -0.9 * std::sin(std::min(1.0, t * 1.6) * M_PI / 2));
            cairo_scale(c.cr(), 0.6, 0.6);
            cairo_translate(c.cr(), -25, -30);
            floorPiece("tonic").draw(c, 0);
        }
        for (int k = 0; k < 4; ++k) {
            // fmod turns the steady t into a repeating fall from 0 to 1, run through twice in the
            // clip. The quarter offsets keep the four drops apart. Nothing falls before frame 2,
            // when t first exceeds 0.15.
            const double d = std::fmod(t * 2 + k * 0.25, 1.0);
            if (t > 0.15) drop(c, 30 + (k % 2) * 4 - d * 4, 22 + d * 34, 2.6, kLeaf);
        }
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * M_PI / 5 + t * 2;
            sparkle(c, 30 + std::cos(a) * 18, 56 - t * 26 + std::sin(a) * 6, 4.5 * (1 - t * 0.4), k % 2 ? kButter : kMint);
        }
    }, Pivot{30, 60});
}

void addToolEffects(AtlasBuilder& atlas) {
    // Watering, spraying and pest spraying: one clip per tool look, the tool tipping and its stream.
    const struct {
        const char* prefix;
        const char* tool;
        Rgb stream;
        bool drops;  // water falls in drops, sprays drift as puffs
    } tools[] = {{"wAni", "watering", kWater, true}, {"pAni", "pesticide", kBerry, false}, {"sAni", "sprayer", kSky, false}};
    // Makes nine clips, from wAni0 to sAni2, by adding the look number to each prefix. The tool
    // itself comes from floorPiece(), so a change to its floor drawing shows up here as well.
    for (const auto& tool : tools) {
        for (int look = 0; look < 3; ++look) {
            // 12 points of headroom, so the tipped tool is never cut at the top of its frame.
            atlas.clip(tool.prefix + std::to_string(look), 8,
                       80, 92, [&](Canvas& c, int f) {
                const double t = progress(f, 8);
                SavedState below(c.cr());
                // Everything below works in an 80-point-high frame pushed down by 12. The frame
                // height (92) and the pivot (60 + 12 = 72) include the same 12, so all three must
                // change together or the effect moves against its plant.
                cairo_translate(c.cr(), 0, 12);
                {
                    SavedState keep(c.cr());
                    cairo_translate(c.cr(), 44, 18);
                    // The half sine wave starts upright, tips to 0.5 radians mid-clip and comes
                    // back upright on the last frame.
                    cairo_rotate(c.cr(), 0.5 * std::sin(t * M_PI));
                    cairo_translate(c.cr(), -25, -25);
                    floorPiece(tool.tool).draw(c, look);
                }
                for (int k = 0; k < 7; ++k) {
                    // Each particle repeats its path three times per clip, and the 0.37 step
                    // scatters their starting points. A drop falls from y = 26 to 74. A puff
                    // drifts left and down while its radius grows from 5 to 12 and its opacity
                    // sinks from 0.85 to 0.34.
                    const double d = std::fmod(t * 3 + k * 0.37, 1.0);
                    if (tool.drops)
                        drop(c, 52 + k * 3 - d * 8, 26 + d * 48, 2.8, tool.stream);
                    else
                        mist(c, 56 + k * 2 - d * 14, 24 + d * 40, 5 + d * 7, 0.85 * (1 - d * 0.6), mix(tool.stream, kWhite, 0.3));
                }
            }, Pivot{40, 72});
        }
    }
    // The worker's watering: her own can tipped over the pot, the water falling from its spout.
    atlas.clip("wAni_alba", 12, 80, 92, [](Canvas& c, int f) {
        const double t = progress(f, 12);
        SavedState below(c.cr());
        cairo_translate(c.cr(), 0, 12);
        {
            SavedState keep(c.cr());
            cairo_translate(c.cr(), 46, 16);
            // This can stays tipped and only rocks between 0.35 and 0.55 radians, unlike the tool
            // clips above, which return upright. It uses look 1 of the can.
            cairo_rotate(c.cr(), 0.45 + 0.1 * std::sin(t * 2 * M_PI));
            cairo_translate(c.cr(), -25, -28);
            floorPiece("watering").draw(c, 1);
        }
        // The drops keep 7 points apart and wrap after 36, so they stay between y = 36 and 72. At
        // t = 0, drop 5 is at 71 and drop 6 has already wrapped to 42.
        for (int k = 0; k < 8; ++k) drop(c, 62 - k * 1.5, 36 + std::fmod(t * 40 + k * 7, 36), 2.4);
    }, Pivot{40, 72});
    // Only the mist is drawn here, with no tool in the frame. Without a tool there is no headroom
    // either, so the pivot is at 60 where the clips above have 72.
    atlas.clip("sAni_alba", 12, 80, 80, [](Canvas& c, int f) {
        const double t = progress(f, 12);
        for (int k = 0; k < 8; ++k) {
            const double d = std::fmod(t * 2 + k * 0.13, 1.0);
            mist(c, 70 - d * 50, 24 + d * 30 + (k % 3) * 4, 6 + d * 8, 0.85 * (1 - d * 0.6), mix(kSky, kWhite, 0.3));
        }
    }, Pivot{40, 60});
}

// The shop's events: the sun table's light, a ringing phone and the pest alarm.
void addShopEvents(AtlasBuilder& atlas) {
    atlas.clip("sunshine", 16, 110, 130, [](Canvas& c, int f) {
        // First half: the light rises and brightens; second half: it fades away.
        const double strength = f < 8 ? (f + 1) / 8.0 : (15 - f) / 8.0;
        for (int k = 0; k < 5; ++k) {
            c.polygon({{20.0 + k * 8, 0}, {40.0 + k * 8, 0}, {30.0 + k * 14, 130}, {10.0 + k * 14, 130}});
            c.fill(kButter, 0.25 * strength);
        }
        sun(c, 80, 22 - strength * 6, 8 + strength * 6);
        for (int k = 0; k < 4; ++k) sparkle(c, 20 + k * 22, 60 + (k % 2) * 30, 5 * strength, kWhite, strength);
    }, Pivot{55, 130});
    atlas.clip("phoneAni", 8, 70, 60, [](Canvas& c, int f) {
        const double shake = (f % 2 ? 1 : -1) * 0.15;
        {
            SavedState keep(c.cr());
            cairo_translate(c.cr(), 35, 40);
            cairo_rotate(c.cr(), shake);
            cairo_translate(c.cr(), -24, -30);
            floorPiece("phone").draw(c, 0);
        }
        for (int k = 0; k < 2; ++k) {
            const double r = 8 + k * 7 + (f % 4) * 2;
            cairo_arc(c.cr(), 35, 26, r, -M_PI * 0.85, -M_PI * 0.6);
            cairo_new_sub_path(c.cr());
            cairo_arc(c.cr(), 35, 26, r, -M_PI * 0.4, -M_PI * 0.15);
            c.stroke(kRose, 2.5);
        }
    }, Pivot{35, 56});
    atlas.clip("warning", 24, 320, 170, [](Canvas& c, int f) {
        // Frames 0..15 the sign pops in; 16..23 it flashes.
        const double grow = f < 16 ? std::min(1.0, 0.4 + f / 10.0) : 1.0;
        const bool flash = f >= 16 && f % 2 == 0;
        SavedState keep(c.cr());
        cairo_translate(c.cr(), 160, 85);
        cairo_scale(c.cr(), grow, grow);
        cairo_translate(c.cr(), -160, -85);
        c.roundedRect(10, 20, 300, 130, 30);
        c.fillOutlined(flash ? kButter : kRose, 1.5);
        c.roundedRect(20, 30, 280, 110, 22);
        c.stroke(kWhite, 3, 0.7);
        bug(c, 62, 85, 18, f * 0.7);
        bug(c, 258, 85, 18, f * 0.7 + 2);
        caption(c, "!", 110, 25, 100, 120, {110, true, kWhite, 5, kOutline});
    }, Pivot{160, 85});
    // The alert stands at y -5 and hangs from its top edge: the band sits low in the picture so
    // that it shows whole.
    atlas.picture("alertPop0000", 360, 40, [](Canvas& c) {
        c.roundedRect(2, 10, 356, 28, 14);
        c.fillOutlined(kCream);
        heart(c, 18, 24, 6, kPink);
        heart(c, 342, 24, 6, kPink);
    }, Pivot{180, 0});
}

// The heads-up bar along the top, its two bars and counters, pause and settings.
void addStatusBar(AtlasBuilder& atlas) {
    // The bar: windows at (54..176, 6..20) and (54..176, 22..36) are left open for the two bars under it.
    atlas.picture("interLow0000", 800, 40, [](Canvas& c) {
        using namespace hud;
        cairo_t* cr = c.cr();
        cairo_rectangle(cr, 0, 0, 800, 40);
        c.fill(kWood);
        cairo_rectangle(cr, 0, 0, 800, 4);
        c.fill(kWoodDark);
        // Only the gold box is part of the bar: the ruby and clock boxes come and go with their
        // numbers (the rubies in the shop and on visits, the clock during a day).
        c.roundedRect(kGoldBox[0], 6, kGoldBox[1], 28, 14);
        c.fillOutlined(kCream);
        c.circle(24, 20, 18);
        c.fillOutlined(kButter);
        caption(c, "Lv", 12, 3, 24, 13, {11, true, kWoodDark});
        c.roundedRect(52, 4, 126, 34, 8);
        c.fillOutlined(kWoodDark);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        c.roundedRect(55, 7, 120, 12, 5);
        cairo_fill(cr);
        c.roundedRect(55, 23, 120, 12, 5);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        c.roundedRect(55, 7, 120, 12, 5);
        c.stroke(kOutline, 1.5);
        c.roundedRect(55, 23, 120, 12, 5);
        c.stroke(kOutline, 1.5);
    });
    atlas.picture("rubyBox0000", static_cast<int>(hud::kRubyBox[1]) + 4, 32, [](Canvas& c) {
        c.roundedRect(2, 2, hud::kRubyBox[1], 28, 14);
        c.fillOutlined(kCream);
    });
    atlas.picture("clockBox0000", static_cast<int>(hud::kClockBox[1]) + 4, 32, [](Canvas& c) {
        using namespace hud;
        c.roundedRect(2, 2, kClockBox[1], 28, 14);
        c.fillOutlined(kCream);
        // The clock's colon between the minutes and the seconds.
        for (double dy : {-4.5, 4.5}) {
            c.circle(kColon.x - kClockBox[0] + 2, kColon.y - 4 + dy, 2.2);
            c.fill(kText);
        }
    });
    const struct {
        const char* background;
        const char* bar;
        Rgb fill;
    } bars[] = {{"bigBarBg10000", "bigBar10000", kLeaf}, {"bigBarBg20000", "bigBar20000", kPink}};
    for (const auto& b : bars) {
        atlas.picture(b.background, 124, 16, [](Canvas& c) {
            c.roundedRect(1, 1, 122, 14, 6);
            c.fillOutlined(mix(kCream, kGrey, 0.4), 0.7);
        }, Pivot{0, 8});
        atlas.picture(b.bar, 120, 12, [&](Canvas& c) {
            c.roundedRect(0, 0, 120, 12, 5);
            c.fill(b.fill);
            c.roundedRect(3, 2, 114, 4, 2);
            c.fill(kWhite, 0.45);
        }, Pivot{0, 6});
    }
    const auto plusBadge = [](const Canvas& c, double x, double y) {
        c.circle(x, y, 6);
        c.fillOutlined(kLeaf, 0.7);
        caption(c, "+", x - 6, y - 7, 12, 13, {12, true, kWhite});
    };
    // Frame 0 carries the badge that opens the charge popup.
    const struct {
        const char* prefix;
        void (*symbol)(const Canvas&, double cx, double cy, double r);
    } currencies[] = {{"iconRuby", &gem}, {"iconGold", &coin}};
    for (const auto& currency : currencies)
        atlas.clip(currency.prefix, 2, 32, 32, [&](Canvas& c, int f) {
            currency.symbol(c, 15, 16, 11);
            if (f == 0) plusBadge(c, 25, 24);
        }, Pivot{16, 16});
    atlas.clip("iconClock", 1, 32, 32, [](Canvas& c, int) { clockFace(c, 16, 16, 12); }, Pivot{16, 16});
    for (int pressed = 0; pressed < 2; ++pressed) {
        atlas.picture(frameName("pauseBtn", pressed), 52, 52, [&](Canvas& c) {
            roundButton(c, kPeach, pressed, [&](double cx, double cy, double r) {
                c.roundedRect(cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.8, 2);
                c.roundedRect(cx + r * 0.1, cy - r * 0.4, r * 0.25, r * 0.8, 2);
                c.fill(kWhite);
            });
        });
        atlas.picture(frameName("setupBtn", pressed), 52, 52, [&](Canvas& c) {
            roundButton(c, kLavender, pressed, [&](double cx, double cy, double r) {
                for (int k = 0; k < 8; ++k) {
                    const double a = k * M_PI / 4;
                    c.roundedRect(cx + std::cos(a) * r * 0.5 - 3, cy + std::sin(a) * r * 0.5 - 3, 6, 6, 1.5);
                }
                c.fill(kWhite);
                c.circle(cx, cy, r * 0.42);
                c.fill(kWhite);
                c.circle(cx, cy, r * 0.18);
                c.fill(kLavender);
            });
        });
    }
}

// The shop menu: information, opening the day, and the icon panel's buttons.
void addMenuButtons(AtlasBuilder& atlas) {
    const Bilingual info{"정보", "Info"};
    for (int f = 0; f < 2; ++f) {
        atlas.picture(frameName("infoBtn", f), 60, 60, [&](Canvas& c) {
            roundButton(c, kSky, false, [&](double cx, double cy, double r) {
                caption(c, "i", cx - r, cy - r * 0.95, 2 * r, r * 1.2, {r, true, kWhite, 2, kNavy});
            });
            caption(c, f == 0 ? info.korean : info.english, 2, 40, 56, 18, {13, true, kWhite, 2, kNavy});
        }, Pivot{30, 30});
    }
    addBilingualButton(atlas, "playBtn", {"영업 시작", "Open"}, kRose, 130, 52, 22);
    // The icon board is a slim strip along the floor's lower right corner, clear of the counter,
    // the phone and the mat: 42-point icons, each with a short label under its symbol.
    atlas.picture("iconPan0000", kIconPanW, kIconPanH, [](Canvas& c) { panel(c, 0, 0, kIconPanW, kIconPanH, kCream, kWood); });
    const struct {
        const char* prefix;
        Bilingual label;
        Rgb fill;
        bool event;
        int symbol;
    } icons[] = {{"rankIcon", {"랭킹", "Rank"}, kButter, false, 0},
                 {"inviteIcon", {"초대", "Invite"}, kPeach, true, 1},
                 {"freeIcon", {"충전", "Free"}, kMint, false, 2},
                 {"bbsIcon", {"게시판", "Board"}, kSky, true, 3}};
    for (const auto& icon : icons) {
        atlas.clip(icon.prefix, icon.event ? 4 : 2, kBoardIcon, kBoardIcon, [&](Canvas& c, int f) {
            const bool english = icon.event ? f >= 2 : f == 1;
            const bool withEvent = icon.event && f % 2 == 0;
            boardIcon(c, icon.fill, english ? icon.label.english : icon.label.korean, [&](double cx, double cy, double r) {
                switch (icon.symbol) {
                    case 0: star(c, cx, cy, r * 0.6, kGold); break;
                    case 1: heart(c, cx, cy + 1, r * 0.5, kRose); break;
                    case 2: gem(c, cx, cy, r * 0.5); break;
                    default:
                        c.roundedRect(cx - r * 0.5, cy - r * 0.4, r, r * 0.8, 2);
                        c.fillOutlined(kWhite, 0.7);
                }
            });
            if (withEvent) {
                c.roundedRect(18, 0, 24, 10, 5);
                c.fillOutlined(kRose, 0.5);
                caption(c, "NEW", 19, 0, 22, 10, {8, true, kWhite});
            }
        });
    }
}

// The placement panel: the plant button, its board, the view picker and its labels.
void addPlacementPanel(AtlasBuilder& atlas) {
    addPlantButton(atlas);
    atlas.picture("pBoard0000", 130, 210, [](Canvas& c) { panel(c, 0, 0, 130, 210, kCream, kWoodDark); });
    const Bilingual views[3] = {{"캐릭터", "Staff"}, {"인테리어", "Deco"}, {"식물", "Plant"}};
    atlas.clip("pArrow", 6, 110, 44, [&](Canvas& c, int f) {
        // Frames 0..2 are the three views in Korean and 3..5 the same views in English. Frame 4,
        // for instance, gives view 1 in English, "Deco".
        const Bilingual& v = views[f % 3];
        button(c, kRose, std::string(f < 3 ? v.korean : v.english) + " ▼", false, 16);
    });
    // The names are matched to views by index, so both lists must keep the same order.
    const char* labels[3] = {"cText", "dText", "pText"};
    for (int v = 0; v < 3; ++v)
        atlas.clip(labels[v], 2, 110, 28, [&](Canvas& c, int f) {
            c.roundedRect(1, 1, 108, 26, 13);
            c.fillOutlined(kCream);
            caption(c, f == 0 ? views[v].korean : views[v].english, 4, 2, 102, 24, {15, true, kText});
        });
}

// Builds the whole atlas in one go. Each helper adds its pictures to the same builder, and write()
// comes last because it has to find all of them there.
void writeGameAtlas(const Run& run) {
    AtlasBuilder atlas("atlas", run);
    addTitle(atlas);
    addFloorObjects(atlas);
    addMarkersAndBubbles(atlas);
    addPlantEffects(atlas);
    addToolEffects(atlas);
    addShopEvents(atlas);
    addStatusBar(atlas);
    addMenuButtons(atlas);
    addPlacementPanel(atlas);
    addCommonButtons(atlas, false);
    addDigitSets(atlas);
    atlas.write();
}

// Constructed during static initialisation, this ties the name "atlas" to the function above. The
// function sits in an unnamed namespace, so other files can reach it only through this pointer. In
// a static library, a linker might drop the object file if nothing else refers to it.
const FamilyRegistration reg{"atlas", &writeGameAtlas};

}  // namespace
}  // namespace assetgen::art
