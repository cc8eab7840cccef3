#include "atlases/Common.h"

#include <cmath>

#include "atlases/Goods.h"
#include "atlases/Widgets.h"
#include "core/Caption.h"

namespace assetgen::art {

using namespace palette;

void addDigitSets(AtlasBuilder& atlas) {
    const struct {
        const char* prefix;
        int width, height;
        Rgb fill, halo;
    } sets[] = {
        {"numTxt", 14, 20, kText, kWhite},       {"numILv", 14, 18, kWhite, darker(kRose, 0.75)},
        {"numTxtR", 14, 20, kWhite, kWoodDark},  {"numScore", 18, 26, darker(kRose, 0.8), kWhite},
        {"numResult", 24, 32, kGold, kOutline},  {"numRank", 22, 30, kNavy, kWhite},
    };
    for (const auto& s : sets)
        atlas.clip(s.prefix, 10, s.width, s.height, [&](Canvas& c, int d) { digit(c, d, s.fill, s.halo); });
}

void addCommonButtons(AtlasBuilder& atlas, bool withDialogButtons) {
    for (int pressed = 0; pressed < 2; ++pressed) {
        atlas.picture(frameName("backBtn", pressed), 52, 52, [&](Canvas& c) {
            roundButton(c, kSky, pressed, [&](double cx, double cy, double r) {
                cairo_move_to(c.cr(), cx + r * 0.3, cy - r * 0.45);
                cairo_line_to(c.cr(), cx - r * 0.25, cy);
                cairo_line_to(c.cr(), cx + r * 0.3, cy + r * 0.45);
                c.stroke(kWhite, r * 0.28);
            });
        });
    }
    if (!withDialogButtons) return;
    for (int pressed = 0; pressed < 2; ++pressed) {
        atlas.picture(frameName("okBtn", pressed), 120, 48, [&](Canvas& c) { button(c, kLeaf, "OK", pressed); });
        atlas.picture(frameName("cancelBtn", pressed), 120, 48,
                      [&](Canvas& c) { button(c, kGrey, "취소 CANCEL", pressed, 15); });
        atlas.picture(frameName("xBtn", pressed), 44, 44, [&](Canvas& c) {
            roundButton(c, kRose, pressed, [&](double cx, double cy, double r) {
                cairo_move_to(c.cr(), cx - r * 0.35, cy - r * 0.35);
                cairo_line_to(c.cr(), cx + r * 0.35, cy + r * 0.35);
                cairo_move_to(c.cr(), cx + r * 0.35, cy - r * 0.35);
                cairo_line_to(c.cr(), cx - r * 0.35, cy + r * 0.35);
                c.stroke(kWhite, r * 0.25);
            });
        });
    }
}

void addPlantSequences(AtlasBuilder& atlas) {
    const Pivot centre{kPotW / 2.0, kPotPivotY};
    atlas.clip("fpot", 2 * kPottedCount + 7, kPotW, kPotH, [](Canvas& c, int f) { fpotFrame(c, f); }, centre);
    atlas.clip("flower", kCutFlowerCount + 1, kGoodsW, kGoodsH, [](Canvas& c, int f) { flowerFrame(c, f); },
               Pivot{kGoodsW / 2.0, 46});
    atlas.clip("wreath", kWreathCount + 1, kWreathW, kWreathH, [](Canvas& c, int f) { wreathFrame(c, f); },
               Pivot{kWreathW / 2.0, kWreathH});
}

void addBilingualButton(AtlasBuilder& atlas, const std::string& prefix, const Bilingual& text, Rgb fill, int w, int h,
                        double textSize) {
    for (int f = 0; f < 2; ++f)
        atlas.picture(frameName(prefix, f), w, h,
                      [&](Canvas& c) { button(c, fill, f == 0 ? text.korean : text.english, false, textSize); },
                      Pivot{w / 2.0, h / 2.0});
}

void addPlantButton(AtlasBuilder& atlas) {
    const Bilingual label{"식물", "Plant"};
    atlas.clip("plantBtn", 2, kBoardIcon, kBoardIcon, [&](Canvas& c, int f) {
        boardIcon(c, kLeaf, f == 0 ? label.korean : label.english, [&](double cx, double cy, double r) {
            leaf(c, cx - 1, cy + r * 0.35, r * 0.75, -M_PI / 2 - 0.6, kMint);
            leaf(c, cx + 1, cy + r * 0.35, r * 0.75, -M_PI / 2 + 0.6, kMint);
        });
    });
}

}  // namespace assetgen::art
