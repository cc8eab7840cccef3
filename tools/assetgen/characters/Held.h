#pragma once

// Things the characters hold, drawn small from the same drawings as the shop's own goods and
// tools so a plant looks the same on the floor and in a hand: cut-flower bunches with their
// basket or wrapper layers, potted plants, wreaths, tools and goods, and the pest or butterfly
// over a plant. Each is drawn with its grip (where the hand holds it) at the canvas origin.
#include "core/Canvas.h"

namespace assetgen::characters {

/// A held picture's extent around its grip, in points.
struct HeldBox {
    double left, top, right, bottom;
};
extern const HeldBox kBunchBox, kPotBox, kWreathBox, kToolBox, kCritterBox;

/// Cut flowers 0..31 as in the catalogue, 32 the wilted bunch.
void drawBunch(const Canvas& c, int flower);
/// The layer of a basket or a paper wrapping (picture number 1..4) behind or in front of a bunch.
void drawWrapping(const Canvas& c, bool wrapper, int pictureNumber, bool front);
/// Frame f of the potted sequence: 2i plant i, 2i + 1 in bloom, 62 + k the withered pot of kind k.
void drawPottedPlant(const Canvas& c, int frame);
/// Wreaths 0..6.
void drawWreath(const Canvas& c, int wreath);

enum class Tool { Seed, Sundries, WateringCan, Tonic, Sprayer, Pesticide };
/// The shop's texture of a tool ("seed", "etc", "watering", ...), also the stem of its held-item names.
const char* toolTexture(Tool tool);
/// A tool or good at picture number 1..3.
void drawTool(const Canvas& c, Tool tool, int pictureNumber);

/// A pest (two wiggle frames) and a butterfly (wings open, closed).
void drawPest(const Canvas& c, int frame);
void drawButterfly(const Canvas& c, int frame);

}  // namespace assetgen::characters
