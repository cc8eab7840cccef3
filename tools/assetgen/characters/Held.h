#pragma once

// Things the characters hold: cut-flower bunches, potted plants, wreaths, tools and goods, the
// basket and wrapper around a bunch, and the pest or butterfly over a plant. Each is drawn with
// its grip (where the hand holds it) at the canvas origin.
#include <string>

#include "core/Canvas.h"

namespace assetgen::characters {

struct HeldBox {
    double left, top, right, bottom;
};
inline constexpr HeldBox kBunchBox{-17, -34, 17, 12};
inline constexpr HeldBox kPotBox{-17, -30, 17, 15};
inline constexpr HeldBox kWreathBox{-20, -38, 20, 16};
inline constexpr HeldBox kToolBox{-14, -6, 14, 20};
inline constexpr HeldBox kWrapBox{-16, -30, 16, 12};
inline constexpr HeldBox kCritterBox{-8, -8, 8, 8};

/// Cut flowers: kind index 0..31 as in the catalogue, 32 the wilted bunch.
void drawBunch(const Canvas& c, int flower);
/// Potted plants: index 0..30 along the potted catalogue, in bloom or not; withered pots by kind 0..5 (B..G).
void drawPottedPlant(const Canvas& c, int plant, bool inBloom);
void drawWitheredPot(const Canvas& c, int kind);
/// Wreaths 0..6.
void drawWreath(const Canvas& c, int wreath);

enum class Tool { Seed, Sundries, WateringCan, Tonic, Sprayer, Pesticide };
/// A tool or good at picture number 1..3.
void drawTool(const Canvas& c, Tool tool, int pictureNumber);
/// The part of a basket ("b") or wrapper ("w") behind the flowers, or in front of them; picture number 1..4.
void drawWrapping(const Canvas& c, bool wrapper, int pictureNumber, bool front);

/// A pest (two wiggle frames) and a butterfly (wings open, closed).
void drawPest(const Canvas& c, int frame);
void drawButterfly(const Canvas& c, int frame);

}  // namespace assetgen::characters
