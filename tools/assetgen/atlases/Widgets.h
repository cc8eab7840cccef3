#pragma once

// Shared drawing pieces of the interface: buttons, panels, title ribbons, digits and small icons.
// Every piece uses the one palette and line weight.
#include <functional>
#include <string>

#include "core/Canvas.h"

namespace assetgen::art {

/// A rounded pill button filling the canvas; `pressed` draws it darker and pushed down.
void button(const Canvas& c, palette::Rgb fill, const std::string& text, bool pressed, double textSize = 0);
/// A round button with a symbol drawn by `symbol` centred on it.
void roundButton(const Canvas& c, palette::Rgb fill, bool pressed, const std::function<void(double cx, double cy, double r)>& symbol);
/// The icon board's icons and its panel (the slim strip over the floor's lower right corner).
inline constexpr int kBoardIcon = 42;
inline constexpr int kIconPanW = 172, kIconPanH = 48;
/// A board icon: a round badge with its symbol (drawn by `symbol` about the badge's middle) over
/// a short label band.
void boardIcon(const Canvas& c, palette::Rgb fill, const std::string& label,
               const std::function<void(double cx, double cy, double r)>& symbol);
/// A cream board with a wooden rim.
void panel(const Canvas& c, double x, double y, double w, double h, palette::Rgb fill = palette::kCream,
           palette::Rgb rim = palette::kWood);
/// A ribbon banner with a caption, filling the canvas.
void ribbon(const Canvas& c, const std::string& text, palette::Rgb fill);
/// One digit, centred in the canvas.
void digit(const Canvas& c, int d, palette::Rgb fill, palette::Rgb halo);

void coin(const Canvas& c, double cx, double cy, double r);
void gem(const Canvas& c, double cx, double cy, double r);
void clockFace(const Canvas& c, double cx, double cy, double r);
void heart(const Canvas& c, double cx, double cy, double r, palette::Rgb fill = palette::kRose);
void drop(const Canvas& c, double cx, double cy, double r, palette::Rgb fill = palette::kWater);
void sun(const Canvas& c, double cx, double cy, double r);
void star(const Canvas& c, double cx, double cy, double r, palette::Rgb fill = palette::kButter, int points = 5);
void sparkle(const Canvas& c, double cx, double cy, double r, palette::Rgb fill = palette::kWhite, double alpha = 1);
void leaf(const Canvas& c, double cx, double cy, double length, double angle, palette::Rgb fill = palette::kLeaf);
void bug(const Canvas& c, double cx, double cy, double s, double legPhase);
void butterfly(const Canvas& c, double cx, double cy, double s, double flap, palette::Rgb wings);
/// A soft, unoutlined puff of mist or spray.
void mist(const Canvas& c, double cx, double cy, double r, double alpha, palette::Rgb fill = palette::kWhite);
void cloudPuff(const Canvas& c, double cx, double cy, double r, double alpha, palette::Rgb fill = palette::kWhite);

}  // namespace assetgen::art
