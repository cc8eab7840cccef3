// The background atlas (title picture, the four shop floors, the how-to picture) and the bitmaps
// of the native layer: the start-up logo, the ad mask strip and the exit popup's pictures.
#include <cmath>

#include "atlases/Common.h"
#include "atlases/Furniture.h"
#include "atlases/Goods.h"
#include "atlases/Widgets.h"
#include "characters/Cast.h"
#include "core/Caption.h"

namespace assetgen::art {
namespace {

using namespace palette;

void flowerGarland(const Canvas& c, double y, int count, double width) {
    const Rgb colors[] = {kPink, kButter, kLavender, kPeach, kSky, kRose};
    for (int k = 0; k < count; ++k) {
        const double x = (k + 0.5) * width / count;
        leaf(c, x - 6, y + 6, 14, M_PI * 0.8, kLeaf);
        c.circle(x, y + std::sin(k * 1.3) * 4, 10);
        c.fillOutlined(colors[k % 6]);
        c.circle(x, y + std::sin(k * 1.3) * 4, 3.5);
        c.fill(kButter);
    }
}

void writeBackgrounds(const Run& run) {
    AtlasBuilder atlas("bg", run);
    atlas.picture("intro0000", 800, 480, [](Canvas& c) {
        furnishedShop(c, 3);
        cairo_rectangle(c.cr(), 0, 0, 800, 480);
        c.fill(kCream, 0.45);
        flowerGarland(c, 14, 20, 800);
        flowerGarland(c, 466, 20, 800);
    });
    for (int look = 0; look < 4; ++look)
        atlas.picture(frameName("game" + std::to_string(look + 1), 0), 800, 480, [&](Canvas& c) { room(c, look); });
    // The how-to picture: the furnished shop with workers, customers and their bubbles, and six
    // dark boxes where the guide's captions go, each numbered badge pointing at what its caption names.
    atlas.picture("howto0000", 800, 480, [](Canvas& c) {
        furnishedShop(c, 1);
        cairo_t* cr = c.cr();
        {
            // A withered pot on the sunlight table, for the caption about care.
            SavedState keep(cr);
            cairo_translate(cr, 592 - kPotW / 2.0, 100 - kPotPivotY);
            fpotFrame(c, 2 * kPottedCount + 1);
        }
        characters::drawCastMember(cr, "alba1", "d", 4, "i1", "d", 250, 245, 1);
        characters::drawCastMember(cr, "alba2", "d", 10, "i1", "d", 520, 245, 1);
        characters::drawCastMember(cr, "cus", "d", 4, "i2", "d", 593, 340, 1);
        characters::drawCastMember(cr, "lumi", "df", 0, "i1", "d", 590, 405, 1);
        {
            // The counter again over the shopkeeper, as the floor's depth order draws it.
            SavedState keep(cr);
            const FloorPiece& counter = floorPiece("counter");
            cairo_translate(cr, 550 - counter.pivotX, 440 - counter.pivotY);
            counter.draw(c, 1);
        }
        // The customer's order bubble over her head, a bunch inside.
        c.ellipse(593, 236, 34, 28);
        c.fillOutlined(kWhite);
        c.polygon({{586, 262}, {594, 276}, {601, 262}});
        c.fillOutlined(kWhite);
        c.ellipse(593, 236, 34, 28);
        c.fill(kWhite);
        {
            SavedState keep(cr);
            cairo_translate(cr, 593 - 18, 222 - 28);
            cairo_scale(cr, 0.6, 0.6);
            wrapLayer(c, Wrap::Basket, 1, false);
            flowerFrame(c, 4);
            wrapLayer(c, Wrap::Basket, 1, true);
        }
        cairo_rectangle(cr, 0, 0, 800, 480);
        c.fill(kShadow, 0.3);
        struct Guide {
            double box[4];     // where the caption goes
            Point badge;       // the numbered badge, on the box's edge nearest its object
            Point target;      // what the caption speaks of
        };
        const Guide guides[6] = {
            {{165, 140, 167, 50}, {250, 194}, {250, 204}},   // the workers
            {{465, 117, 160, 60}, {593, 181}, {593, 204}},   // the bubbles
            {{670, 60, 130, 60}, {666, 100}, {622, 100}},    // a withering pot
            {{140, 426, 155, 50}, {173, 422}, {173, 408}},   // the trash can
            {{330, 397, 155, 35}, {489, 414}, {497, 414}},   // the phone
            {{620, 379, 130, 60}, {616, 392}, {600, 392}},   // the counter
        };
        for (int k = 0; k < 6; ++k) {
            const Guide& g = guides[k];
            c.roundedRect(g.box[0] - 6, g.box[1] - 4, g.box[2] + 12, g.box[3] + 8, 10);
            c.fill(kText, 0.75);
            cairo_move_to(cr, g.badge.x, g.badge.y);
            cairo_line_to(cr, g.target.x, g.target.y);
            c.stroke(kRose, 3);
            c.circle(g.target.x, g.target.y, 3.5);
            c.fill(kRose);
            c.circle(g.badge.x, g.badge.y, 11);
            c.fillOutlined(kRose);
            caption(c, std::to_string(k + 1), g.badge.x - 11, g.badge.y - 11, 22, 22, {14, true, kWhite});
        }
    });
    atlas.write();

    writeBitmap(run, "logo.ptex", 480, 320, [](Canvas& c) {
        cairo_rectangle(c.cr(), 0, 0, 480, 320);
        c.fill(kWhite);
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4;
            leaf(c, 240, 120, 60, a, k % 2 ? kPink : kRose);
        }
        c.circle(240, 120, 20);
        c.fillOutlined(kButter);
        caption(c, "Petalia", 40, 200, 400, 70, {52, true, kRose});
        caption(c, "flower shop games", 40, 262, 400, 30, {18, false, kText});
    });
    writeBitmap(run, "Bgmask.ptex", 800, 64, [](Canvas& c) {
        cairo_rectangle(c.cr(), 0, 0, 800, 64);
        c.fill(kWoodDark);
        for (int x = 0; x < 800; x += 40) {
            cairo_move_to(c.cr(), x, 4);
            cairo_line_to(c.cr(), x, 64);
        }
        c.stroke(kWood, 2);
        cairo_rectangle(c.cr(), 0, 0, 800, 4);
        c.fill(kOutline);
    });
    // The exit popup: portrait and landscape boards, and its buttons in Korean then English.
    // The question sits where neither the advertising rectangle nor the icon row covers it: below
    // the rectangle in the middle of the upright board, between the rectangle at the top and the
    // icon row at the bottom of the sideways one. The sideways board is narrow enough for Quit
    // and Cancel to stand either side of it instead of over its edges.
    const auto exitBoard = [](double questionTop) {
        return [questionTop](const Canvas& c) {
            panel(c, 0, 0, c.width(), c.height(), kCream, kWood);
            c.roundedRect(c.width() / 2.0 - 160, questionTop, 320, 44, 22);
            c.fillOutlined(kRose);
            caption(c, "게임을 종료하시겠어요? / Quit the game?", c.width() / 2.0 - 150, questionTop, 300, 44,
                    {18, true, kWhite});
        };
    };
    writeBitmap(run, "exit/exitBg0005.ptex", 470, 720, exitBoard(520));
    writeBitmap(run, "exit/exitBg0006.ptex", 460, 470, exitBoard(292));
    const Bilingual ok{"종료", "Quit"}, cancel{"취소", "Cancel"};
    for (int f = 1; f <= 2; ++f) {
        writeBitmap(run, "exit/" + frameName("exitOk", f) + ".ptex", 200, 64,
                    [&](Canvas& c) { button(c, kRose, f == 1 ? ok.korean : ok.english, false, 26); });
        writeBitmap(run, "exit/" + frameName("exitCancel", f) + ".ptex", 200, 64,
                    [&](Canvas& c) { button(c, kLeaf, f == 1 ? cancel.korean : cancel.english, false, 26); });
    }
}

const FamilyRegistration reg{"bg", &writeBackgrounds};

}  // namespace
}  // namespace assetgen::art
