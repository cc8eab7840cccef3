#include "characters/Held.h"

#include <cmath>

#include "atlases/Furniture.h"
#include "atlases/Goods.h"
#include "atlases/Widgets.h"

namespace assetgen::characters {

namespace {

// How the shop's frames are shrunk for a hand, and the point of each frame the hand holds.
constexpr double kGoodsScale = 0.6;
constexpr double kGoodsGripX = 30, kGoodsGripY = 50;   // cut flowers and pots: low on the stems, the pot's rim
constexpr double kWreathScale = 0.5;
// A pot is held high on its plant, smaller than on the floor, so that even a tall plant stays
// under the carrier's chin.
constexpr double kPotGripY = kGoodsGripY - 26 + art::kPotHeadroom;
constexpr double kPotScale = 0.42;
constexpr double kWreathGripX = 32, kWreathGripY = 72 + art::kWreathHeadroom;  // the foot of the sash
constexpr double kToolScale = 0.55;
constexpr double kToolGripX = 25, kToolGripY = 14;      // the handle

HeldBox boxAround(double width, double height, double gripX, double gripY, double scale) {
    return {std::floor(-gripX * scale) - 1, std::floor(-gripY * scale) - 1, std::ceil((width - gripX) * scale) + 1,
            std::ceil((height - gripY) * scale) + 1};
}

// Runs `draw` in the frame's own pixels, scaled so its grip lands on the origin.
template <class Draw>
void shrunk(const Canvas& c, double gripX, double gripY, double scale, Draw&& draw) {
    SavedState keep(c.cr());
    cairo_scale(c.cr(), scale, scale);
    cairo_translate(c.cr(), -gripX, -gripY);
    draw();
}

}  // namespace

const char* toolTexture(Tool tool) {
    switch (tool) {
        case Tool::Seed: return "seed";
        case Tool::Sundries: return "etc";
        case Tool::WateringCan: return "watering";
        case Tool::Tonic: return "tonic";
        case Tool::Sprayer: return "sprayer";
        case Tool::Pesticide: return "pesticide";
    }
    return "seed";
}

const HeldBox kBunchBox = boxAround(art::kGoodsW, art::kGoodsH, kGoodsGripX, kGoodsGripY, kGoodsScale);
const HeldBox kPotBox = boxAround(art::kPotW, art::kPotH, kGoodsGripX, kPotGripY, kPotScale);
const HeldBox kWreathBox = boxAround(art::kWreathW, art::kWreathH, kWreathGripX, kWreathGripY, kWreathScale);
const HeldBox kToolBox = boxAround(50, 50, kToolGripX, kToolGripY, kToolScale);
const HeldBox kCritterBox{-12, -12, 12, 12};

void drawBunch(const Canvas& c, int flower) {
    shrunk(c, kGoodsGripX, kGoodsGripY, kGoodsScale, [&] { art::flowerFrame(c, flower); });
}

void drawWrapping(const Canvas& c, bool wrapper, int pictureNumber, bool front) {
    shrunk(c, kGoodsGripX, kGoodsGripY, kGoodsScale,
           [&] { art::wrapLayer(c, wrapper ? art::Wrap::Wrapper : art::Wrap::Basket, pictureNumber - 1, front); });
}

void drawPottedPlant(const Canvas& c, int frame) {
    shrunk(c, kGoodsGripX, kPotGripY, kPotScale, [&] { art::fpotFrame(c, frame); });
}

void drawWreath(const Canvas& c, int wreath) {
    shrunk(c, kWreathGripX, kWreathGripY, kWreathScale, [&] { art::wreathFrame(c, wreath, false); });
}

void drawTool(const Canvas& c, Tool tool, int pictureNumber) {
    shrunk(c, kToolGripX, kToolGripY, kToolScale, [&] { art::floorPiece(toolTexture(tool)).draw(c, pictureNumber - 1); });
}

void drawPest(const Canvas& c, int frame) { art::bug(c, 0, 1, 9, frame * M_PI); }

void drawButterfly(const Canvas& c, int frame) { art::butterfly(c, 0, 0, 11, frame ? M_PI / 2 : 0, palette::kButter); }

}  // namespace assetgen::characters
