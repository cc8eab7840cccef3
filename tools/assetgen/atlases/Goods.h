#pragma once

// The goods of the shop: potted plants, cut-flower bunches, wreaths and their wrappings.
#include "core/Canvas.h"

namespace assetgen::art {

/// Frame sizes shared by every use of a sequence (floor, bubbles, cards).
/// Pots and wreaths keep room above the tallest plant and the two-tier wreath, so nothing is cut at the top.
inline constexpr int kPotHeadroom = 16, kWreathHeadroom = 10;
inline constexpr int kPotW = 60, kPotH = 76 + kPotHeadroom;
/// The plant's middle in a pot frame; the pot's foot is 27 px below it.
inline constexpr double kPotPivotY = 46 + kPotHeadroom;
inline constexpr int kGoodsW = 60, kGoodsH = 72;
inline constexpr int kWreathW = 64, kWreathH = 96 + kWreathHeadroom;

/// Number of potted catalogue entries (kinds B to G) and of cut flowers and wreaths.
inline constexpr int kPottedCount = 31, kCutFlowerCount = 32, kWreathCount = 7;

/// Frame f of the "fpot" sequence: 2i the potted plant i, 2i+1 the same in bloom,
/// 62 + k the withered pot of kind k (B..G), 68 the empty pot.
void fpotFrame(const Canvas& c, int frame);
/// Frame f of the "flower" sequence: the cut flower f, 32 the wilted bunch.
void flowerFrame(const Canvas& c, int frame);
/// Frame f of the "wreath" sequence: the wreath f, 7 the empty stand; a carried wreath has no stand.
void wreathFrame(const Canvas& c, int frame, bool onStand = true);

enum class Wrap { Bucket, Basket, Wrapper };
/// The back (front = false) or front layer of a bucket, basket or paper wrapping at a look (0..3),
/// in a kGoodsW × kGoodsH frame, sharing its bottom with the "flower" frames.
void wrapLayer(const Canvas& c, Wrap wrap, int look, bool front);

}  // namespace assetgen::art
