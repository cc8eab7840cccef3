#include "characters/Held.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "characters/Tints.h"
#include "core/Palette.h"

namespace assetgen::characters {

namespace {

using palette::hex;
using palette::Rgb;

Rgb darker(Rgb c, double f = 0.78) { return {c.r * f, c.g * f, c.b * f}; }
Rgb lighter(Rgb c, double f = 0.35) { return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f}; }

cairo_t* ctx(const Canvas& c) { return c.cr(); }
void moveTo(const Canvas& c, double x, double y) { cairo_move_to(ctx(c), x, y); }
void lineTo(const Canvas& c, double x, double y) { cairo_line_to(ctx(c), x, y); }
void curveTo(const Canvas& c, double x1, double y1, double x2, double y2, double x, double y) {
    cairo_curve_to(ctx(c), x1, y1, x2, y2, x, y);
}

constexpr Rgb kWhitePetal = hex(0xfffaf0);
constexpr Rgb kOrange = hex(0xffa15c);
constexpr Rgb kYellow = hex(0xffe066);
constexpr Rgb kRed = hex(0xe8475f);
constexpr Rgb kBlue = hex(0x86aef2);
constexpr Rgb kPurple = hex(0xb48ae0);
constexpr Rgb kBrown = hex(0x8a5a3c);
constexpr Rgb kWilted = hex(0xa89068);
constexpr Rgb kStem = hex(0x6fae55);

// ---- flower heads -------------------------------------------------------------------------

enum class Head { Rose, Lily, Tulip, SmallMum, BigMum, Gypsophila, Sunflower };

void petalRing(const Canvas& c, double x, double y, int count, double reach, double width, double turn, Rgb color) {
    for (int i = 0; i < count; ++i) {
        const double a = turn + i * 2 * M_PI / count;
        cairo_save(ctx(c));
        cairo_translate(ctx(c), x + std::cos(a) * reach * 0.5, y + std::sin(a) * reach * 0.5);
        cairo_rotate(ctx(c), a);
        c.ellipse(0, 0, reach * 0.55, width);
        cairo_restore(ctx(c));
        c.fillOutlined(color, 0.45);
    }
}

void flowerHead(const Canvas& c, Head head, double x, double y, double r, Rgb color) {
    switch (head) {
        case Head::Rose:
            c.circle(x, y, r);
            c.fillOutlined(color, 0.6);
            for (int i = 0; i < 3; ++i) {
                cairo_new_path(ctx(c));
                cairo_arc(ctx(c), x + (i == 1 ? 0.6 : 0), y, r * (0.75 - i * 0.22), M_PI * (0.2 + i * 0.5),
                          M_PI * (1.5 + i * 0.5));
                c.stroke(darker(color, 0.75), 0.9);
            }
            break;
        case Head::Lily:
            for (int i = 0; i < 6; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 3;
                moveTo(c, x, y);
                curveTo(c, x + std::cos(a - 0.45) * r * 0.8, y + std::sin(a - 0.45) * r * 0.8,
                        x + std::cos(a) * r * 1.3, y + std::sin(a) * r * 1.3, x + std::cos(a) * r * 1.3,
                        y + std::sin(a) * r * 1.3);
                curveTo(c, x + std::cos(a) * r * 1.3, y + std::sin(a) * r * 1.3, x + std::cos(a + 0.45) * r * 0.8,
                        y + std::sin(a + 0.45) * r * 0.8, x, y);
                c.fillOutlined(color, 0.5);
            }
            for (int i = 0; i < 3; ++i) {
                c.circle(x + (i - 1) * r * 0.3, y - r * 0.35, r * 0.13);
                c.fill(kBrown);
            }
            break;
        case Head::Tulip:
            moveTo(c, x - r * 0.85, y - r * 0.6);
            curveTo(c, x - r, y + r * 0.9, x + r, y + r * 0.9, x + r * 0.85, y - r * 0.6);
            lineTo(c, x + r * 0.45, y - r * 0.1);
            lineTo(c, x, y - r * 0.85);
            lineTo(c, x - r * 0.45, y - r * 0.1);
            cairo_close_path(ctx(c));
            c.fillOutlined(color, 0.6);
            moveTo(c, x, y - r * 0.5);
            lineTo(c, x, y + r * 0.5);
            c.stroke(darker(color, 0.8), 0.8);
            break;
        case Head::SmallMum:
            petalRing(c, x, y, 10, r * 1.7, r * 0.3, 0, color);
            c.circle(x, y, r * 0.38);
            c.fillOutlined(color.r > 0.9 && color.g > 0.9 ? kYellow : hex(0xc6d86a), 0.45);
            break;
        case Head::BigMum:
            petalRing(c, x, y, 14, r * 1.9, r * 0.24, 0, darker(color, 0.92));
            petalRing(c, x, y, 10, r * 1.25, r * 0.24, 0.3, color);
            c.circle(x, y, r * 0.4);
            c.fillOutlined(lighter(color, 0.3), 0.45);
            break;
        case Head::Gypsophila:
            for (int i = 0; i < 9; ++i) {
                const double a = i * 2.4;
                const double d = r * 0.25 * std::sqrt(i + 1.0);
                c.circle(x + std::cos(a) * d, y + std::sin(a) * d, r * 0.32);
                c.fillOutlined(color, 0.35);
            }
            break;
        case Head::Sunflower:
            petalRing(c, x, y, 12, r * 2, r * 0.32, 0, kYellow);
            c.circle(x, y, r * 0.6);
            c.fillOutlined(kBrown, 0.5);
            for (int i = 0; i < 5; ++i) {
                c.circle(x + std::cos(i * 1.3) * r * 0.3, y + std::sin(i * 1.3) * r * 0.3, r * 0.09);
                c.fill(darker(kBrown, 0.6));
            }
            break;
    }
}

struct CutFlower {
    Head head;
    std::array<Rgb, 3> colors;  // the heads cycle through these
};

CutFlower cutFlower(int index) {
    const auto one = [](Head h, Rgb c) { return CutFlower{h, {c, c, c}}; };
    switch (index) {
        case 0: return one(Head::Gypsophila, kWhitePetal);
        case 1: return one(Head::Rose, kOrange);
        case 2: return one(Head::Lily, palette::kPink);
        case 3: return one(Head::Rose, kWhitePetal);
        case 4: return one(Head::Rose, kYellow);
        case 5: return one(Head::Rose, palette::kPink);
        case 6: return one(Head::SmallMum, kWhitePetal);
        case 7: return one(Head::SmallMum, kYellow);
        case 8: return one(Head::SmallMum, palette::kPink);
        case 9: return one(Head::SmallMum, kOrange);
        case 10: return one(Head::Lily, kWhitePetal);
        case 11: return one(Head::Lily, kYellow);
        case 12: return one(Head::Lily, kOrange);
        case 13: return one(Head::Tulip, kWhitePetal);
        case 14: return one(Head::Tulip, kYellow);
        case 15: return one(Head::Tulip, palette::kPink);
        case 16: return one(Head::Rose, kRed);
        case 17: return one(Head::Rose, kBlue);
        case 18: return one(Head::SmallMum, kRed);
        case 19: return one(Head::SmallMum, kBlue);
        case 20: return one(Head::SmallMum, kPurple);
        case 21: return one(Head::Lily, kRed);
        case 22: return one(Head::Tulip, kRed);
        case 23: return one(Head::Tulip, kPurple);
        case 24: return one(Head::BigMum, kWhitePetal);
        case 25: return one(Head::BigMum, kYellow);
        case 26: return one(Head::BigMum, palette::kPink);
        case 27: return one(Head::Sunflower, kYellow);
        case 28: return {Head::Rose, {kRed, palette::kPink, kYellow}};
        case 29: return {Head::SmallMum, {kYellow, palette::kPink, kWhitePetal}};
        case 30: return {Head::SmallMum, {kBlue, palette::kSky, kPurple}};
        default: return {Head::Rose, {kRed, kYellow, kBlue}};
    }
}

void leaf(const Canvas& c, double x, double y, double angle, double length, Rgb color) {
    cairo_save(ctx(c));
    cairo_translate(ctx(c), x, y);
    cairo_rotate(ctx(c), angle);
    moveTo(c, 0, 0);
    curveTo(c, length * 0.3, -length * 0.35, length * 0.8, -length * 0.25, length, 0);
    curveTo(c, length * 0.8, length * 0.25, length * 0.3, length * 0.35, 0, 0);
    cairo_restore(ctx(c));
    c.fillOutlined(color, 0.5);
}

void sparkle(const Canvas& c, double x, double y, double r) {
    moveTo(c, x, y - r);
    curveTo(c, x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y);
    curveTo(c, x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r);
    curveTo(c, x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y);
    curveTo(c, x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r);
    c.fill(palette::kWhite, 0.95);
}

// ---- potted plants ------------------------------------------------------------------------

enum class Growth {
    Spikes, Trailing, Needles, RoundLeaves, Bush, Feathery,  // herbs
    Berries, SmallTree, Blades, TrunkTuft, Rosette, Carnation,  // potted plants
    BallCactus, ClusterCactus, PadCactus, FingerCactus, RibCactus, HeartLeaf, SegmentCactus,  // cacti
    Fragrant, Clover,  // the fragrant and the lucky pot
    MoneyTree, Cone, Aloe, Hyacinth, RubberTree, Hibiscus, HappyTree, Anthurium, Marginata, Compacta,  // foliage
};

struct PottedPlant {
    Growth growth;
    Rgb leaves;
    Rgb blossom;
    Rgb pot;
};

PottedPlant pottedPlant(int index) {
    constexpr Rgb kLeaf = palette::kLeaf, kDark = palette::kLeafDark, kCactus = hex(0x7fbf7a);
    constexpr Rgb kTerracotta = palette::kTerracotta, kCream = palette::kCream;
    constexpr Rgb kMintPot = palette::kMint, kSkyPot = palette::kSky, kPinkPot = palette::kPink;
    static const PottedPlant plants[31] = {
        {Growth::Spikes, kLeaf, kPurple, kTerracotta},         {Growth::Trailing, kLeaf, palette::kWhite, kTerracotta},
        {Growth::Needles, kDark, kBlue, kTerracotta},          {Growth::RoundLeaves, hex(0xa6d46a), kWhitePetal, kTerracotta},
        {Growth::Bush, kLeaf, kRed, kTerracotta},              {Growth::Feathery, hex(0x9fd07a), kYellow, kTerracotta},
        {Growth::Berries, kDark, kRed, kCream},                {Growth::SmallTree, kLeaf, palette::kButter, kCream},
        {Growth::Blades, hex(0x6e9e4c), kWhitePetal, kCream},  {Growth::TrunkTuft, kLeaf, kWhitePetal, kCream},
        {Growth::Rosette, hex(0x8cb870), palette::kPink, kCream}, {Growth::Carnation, kLeaf, palette::kRose, kCream},
        {Growth::BallCactus, kCactus, kYellow, kMintPot},      {Growth::ClusterCactus, kCactus, palette::kPink, kMintPot},
        {Growth::PadCactus, kCactus, kYellow, kMintPot},       {Growth::FingerCactus, kCactus, kRed, kMintPot},
        {Growth::RibCactus, kCactus, palette::kPink, kMintPot}, {Growth::HeartLeaf, kLeaf, palette::kPink, kMintPot},
        {Growth::SegmentCactus, kCactus, palette::kRose, kMintPot},
        {Growth::Fragrant, kLeaf, kPurple, kPinkPot},          {Growth::Clover, kLeaf, palette::kWhite, kSkyPot},
        {Growth::MoneyTree, kLeaf, palette::kButter, palette::kWood}, {Growth::Cone, hex(0xb5d96a), palette::kButter, palette::kWood},
        {Growth::Aloe, hex(0x8fc0a0), kOrange, palette::kWood}, {Growth::Hyacinth, kLeaf, kPurple, palette::kWood},
        {Growth::RubberTree, hex(0x4f8a44), kWhitePetal, palette::kWood}, {Growth::Hibiscus, kLeaf, palette::kPink, palette::kWood},
        {Growth::HappyTree, kLeaf, palette::kButter, palette::kWood}, {Growth::Anthurium, kDark, kRed, palette::kWood},
        {Growth::Marginata, hex(0x7fb050), palette::kRose, palette::kWood}, {Growth::Compacta, hex(0x3f7a3c), kWhitePetal, palette::kWood},
    };
    return plants[std::clamp(index, 0, 30)];
}

// The pot hangs from the grip at its rim; the plant grows up from y = 0.
void pot(const Canvas& c, Rgb color, bool large) {
    const double w = large ? 11 : 9, h = large ? 14 : 12;
    moveTo(c, -w, 0);
    lineTo(c, w, 0);
    lineTo(c, w * 0.75, h);
    lineTo(c, -w * 0.75, h);
    cairo_close_path(ctx(c));
    c.fillOutlined(color);
    c.roundedRect(-w - 1.5, -2.5, 2 * w + 3, 4.5, 1.5);
    c.fillOutlined(darker(color, 0.9));
    c.ellipse(0, -1.5, w - 0.5, 1.4);
    c.fill(kEarth);
}

void stem(const Canvas& c, double x0, double y0, double x1, double y1, Rgb color, double width = 1.6) {
    moveTo(c, x0, y0);
    curveTo(c, x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, x1, y1);
    c.stroke(palette::kOutline, width + 1.4);
    moveTo(c, x0, y0);
    curveTo(c, x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, x1, y1);
    c.stroke(color, width);
}

void blossomsAt(const Canvas& c, const std::vector<std::pair<double, double>>& spots, Rgb color, double r) {
    for (const auto& [x, y] : spots) flowerHead(c, Head::SmallMum, x, y, r, color);
}

void cactusBody(const Canvas& c, double x, double y, double rx, double ry, Rgb color) {
    c.ellipse(x, y, rx, ry);
    c.fillOutlined(color);
    for (int i = -1; i <= 1; ++i) {
        moveTo(c, x + i * rx * 0.45, y - ry * 0.85);
        curveTo(c, x + i * rx * 0.6, y - ry * 0.3, x + i * rx * 0.6, y + ry * 0.3, x + i * rx * 0.45, y + ry * 0.85);
        c.stroke(darker(color, 0.8), 0.8);
    }
    for (int i = 0; i < 6; ++i) {
        const double px = x + std::cos(i * 1.9) * rx * 0.7, py = y + std::sin(i * 1.9) * ry * 0.7;
        moveTo(c, px - 0.9, py - 0.9);
        lineTo(c, px + 0.9, py + 0.9);
        moveTo(c, px + 0.9, py - 0.9);
        lineTo(c, px - 0.9, py + 0.9);
        c.stroke(palette::kCream, 0.6);
    }
}

void growPlant(const Canvas& c, const PottedPlant& p, bool bloom) {
    const Rgb leaves = p.leaves, dark = darker(p.leaves, 0.8), flower = p.blossom;
    switch (p.growth) {
        case Growth::Spikes:
            for (int i = -2; i <= 2; ++i) {
                stem(c, i * 1.5, 0, i * 3.5, -20 + std::abs(i) * 2, leaves, 1.2);
                for (int k = 0; k < 4; ++k) {
                    c.ellipse(i * 3.5, -20 + std::abs(i) * 2 + k * 2.5, 1.6, 1.4);
                    c.fillOutlined(bloom ? flower : lighter(flower, 0.55), 0.35);
                }
            }
            break;
        case Growth::Trailing:
            for (int side : {-1, 1}) {
                for (int k = 0; k < 5; ++k) {
                    c.circle(side * (4 + k * 2.2), -3 + k * 3.2, 2.6);
                    c.fillOutlined(k % 2 ? leaves : dark, 0.45);
                }
            }
            c.ellipse(0, -5, 7, 5);
            c.fillOutlined(leaves, 0.6);
            if (bloom) blossomsAt(c, {{-5, -6}, {4, -8}, {9, 4}}, flower, 1.8);
            break;
        case Growth::Needles:
            for (int i = -2; i <= 2; ++i) {
                stem(c, i, 0, i * 3.5, -18 + std::abs(i) * 3, dark, 1.0);
                for (int k = 1; k < 6; ++k) {
                    const double y = -k * (18 - std::abs(i) * 3) / 6.0;
                    const double x = i * 3.5 * k / 6.0;
                    moveTo(c, x - 2, y + 1);
                    lineTo(c, x + 2, y - 1);
                    c.stroke(leaves, 1.1);
                }
            }
            if (bloom) blossomsAt(c, {{-6, -13}, {0, -17}, {6, -12}}, flower, 1.6);
            break;
        case Growth::RoundLeaves:
            for (int k = 0; k < 7; ++k) {
                c.circle(std::cos(k * 0.9) * 6, -7 - std::sin(k * 1.7) * 4 - (k % 3) * 2, 4);
                c.fillOutlined(k % 2 ? leaves : dark, 0.5);
            }
            if (bloom) blossomsAt(c, {{-5, -13}, {5, -12}, {0, -16}}, flower, 1.8);
            break;
        case Growth::Bush:
        case Growth::Fragrant:
            for (int k = 0; k < 6; ++k) leaf(c, 0, -2, -M_PI / 2 + (k - 2.5) * 0.45, 13, k % 2 ? leaves : dark);
            blossomsAt(c, {{-6, -12}, {6, -13}, {0, -17}}, bloom ? flower : lighter(flower, 0.6), bloom ? 2.6 : 1.5);
            if (bloom) blossomsAt(c, {{-9, -6}, {9, -7}}, flower, 2.2);
            break;
        case Growth::Feathery:
            for (int i = -2; i <= 2; ++i) {
                stem(c, 0, 0, i * 4, -20 + std::abs(i) * 2, leaves, 0.9);
                for (int k = 1; k < 5; ++k) {
                    const double y = -k * 4.5, x = i * 4 * k / 5.0;
                    moveTo(c, x - 2.5, y - 1.5);
                    lineTo(c, x, y);
                    lineTo(c, x + 2.5, y - 1.5);
                    c.stroke(leaves, 0.9);
                }
                if (bloom) {
                    for (int d = -1; d <= 1; ++d) {
                        c.circle(i * 4 + d * 1.6, -21 + std::abs(i) * 2, 1.1);
                        c.fill(flower);
                    }
                }
            }
            break;
        case Growth::Berries:
            for (int k = 0; k < 6; ++k) leaf(c, 0, -4, -M_PI / 2 + (k - 2.5) * 0.5, 12, k % 2 ? leaves : dark);
            for (int k = 0; k < (bloom ? 8 : 4); ++k) {
                c.circle(std::cos(k * 2.1) * 5, -8 + std::sin(k * 1.3) * 3, 1.8);
                c.fillOutlined(flower, 0.4);
            }
            break;
        case Growth::SmallTree:
        case Growth::HappyTree:
        case Growth::MoneyTree:
            stem(c, 0, 0, 0, -12, kBrown, 2.2);
            if (p.growth == Growth::MoneyTree) stem(c, 1.5, 0, -1, -12, lighter(kBrown, 0.2), 1.4);
            for (int k = 0; k < 7; ++k) {
                const double a = k * 0.9;
                c.circle(std::cos(a) * 7, -17 + std::sin(a) * 5, p.growth == Growth::MoneyTree ? 4.5 : 5);
                c.fillOutlined(k % 2 ? leaves : dark, 0.5);
            }
            if (bloom) blossomsAt(c, {{-6, -20}, {5, -15}, {1, -23}}, flower, 2);
            break;
        case Growth::Blades:
            for (int i = -2; i <= 2; ++i) {
                const double x = i * 3.2, h = 24 - std::abs(i) * 4;
                moveTo(c, x - 2.5, 0);
                curveTo(c, x - 2.5, -h * 0.6, x - 0.5, -h * 0.9, x + i * 0.8, -h);
                curveTo(c, x + 0.5, -h * 0.9, x + 2.5, -h * 0.6, x + 2.5, 0);
                cairo_close_path(ctx(c));
                c.fillOutlined(i % 2 ? leaves : dark, 0.6);
                for (int k = 1; k < 4; ++k) {
                    moveTo(c, x - 1.5, -h * k / 4.5);
                    lineTo(c, x + 1.5, -h * k / 4.5 - 1);
                    c.stroke(hex(0xd8e8a0), 0.8);
                }
            }
            if (bloom) blossomsAt(c, {{-7, -10}, {7, -12}}, flower, 1.8);
            break;
        case Growth::TrunkTuft:
            c.roundedRect(-3, -14, 6, 14, 1.5);
            c.fillOutlined(kBrown);
            for (int k = 0; k < 6; ++k) leaf(c, 0, -14, -M_PI / 2 + (k - 2.5) * 0.6, 12, k % 2 ? leaves : dark);
            if (bloom) blossomsAt(c, {{-6, -20}, {6, -21}}, flower, 1.8);
            break;
        case Growth::Rosette:
            for (int k = 0; k < 7; ++k) leaf(c, 0, -2, -M_PI / 2 + (k - 3) * 0.42, 14, leaves);
            for (int k = 0; k < 7; ++k) {
                const double a = -M_PI / 2 + (k - 3) * 0.42;
                c.circle(std::cos(a) * 12, -2 + std::sin(a) * 12, 1.3);
                c.fill(flower);
            }
            if (bloom) blossomsAt(c, {{0, -10}}, flower, 3);
            break;
        case Growth::Carnation:
            for (int i = -1; i <= 1; ++i) {
                stem(c, 0, 0, i * 6, -16 + std::abs(i) * 3, leaves, 1.2);
                if (bloom) {
                    flowerHead(c, Head::BigMum, i * 6, -17 + std::abs(i) * 3, 3.4, flower);
                } else {
                    c.ellipse(i * 6, -17 + std::abs(i) * 3, 2, 3);
                    c.fillOutlined(leaves, 0.5);
                    c.ellipse(i * 6, -19 + std::abs(i) * 3, 1.4, 1.2);
                    c.fill(flower);
                }
            }
            leaf(c, 0, -3, -M_PI * 0.85, 9, dark);
            leaf(c, 0, -3, -M_PI * 0.15, 9, dark);
            break;
        case Growth::BallCactus:
            cactusBody(c, 0, -8, 9, 8.5, leaves);
            if (bloom) flowerHead(c, Head::SmallMum, 0, -16, 3, flower);
            break;
        case Growth::ClusterCactus:
            cactusBody(c, -5, -5, 5, 5, leaves);
            cactusBody(c, 5, -5, 5, 5, leaves);
            cactusBody(c, 0, -11, 5.5, 5.5, leaves);
            if (bloom) blossomsAt(c, {{-5, -10}, {0, -16}, {5, -10}}, flower, 1.6);
            break;
        case Growth::PadCactus:
            cactusBody(c, 0, -9, 6, 9, leaves);
            cactusBody(c, -7, -17, 4.5, 6, leaves);
            cactusBody(c, 7, -15, 4, 5.5, leaves);
            if (bloom) blossomsAt(c, {{-7, -23}, {7, -20}}, flower, 2);
            break;
        case Growth::FingerCactus:
            for (int i = -1; i <= 1; ++i) {
                c.roundedRect(i * 5.5 - 2.5, -18 + std::abs(i) * 5, 5, 18 - std::abs(i) * 5, 2.5);
                c.fillOutlined(leaves);
            }
            if (bloom) blossomsAt(c, {{-5.5, -14}, {0, -19}, {5.5, -14}}, flower, 2);
            break;
        case Growth::RibCactus:
            cactusBody(c, 0, -9, 10, 9, leaves);
            for (int i = -2; i <= 2; ++i) {
                moveTo(c, i * 3.5, -17);
                lineTo(c, i * 3.5, -1);
                c.stroke(darker(leaves, 0.75), 0.9);
            }
            if (bloom) flowerHead(c, Head::Lily, 0, -18, 3.2, flower);
            break;
        case Growth::HeartLeaf:
            for (int side : {-1, 1}) {
                moveTo(c, 0, -2);
                curveTo(c, side * 3, -8, side * 14, -14, side * 8, -20);
                curveTo(c, side * 5, -23, side * 1, -20, 0, -16);
                cairo_close_path(ctx(c));
                c.fillOutlined(leaves);
            }
            if (bloom) blossomsAt(c, {{0, -22}, {-8, -8}, {8, -8}}, flower, 2);
            break;
        case Growth::SegmentCactus:
            for (int side : {-1, 1}) {
                for (int k = 0; k < 4; ++k) {
                    c.ellipse(side * (2 + k * 3.2), -6 - k * 2.5 + (k > 2 ? 4 : 0), 2.6, 1.8);
                    c.fillOutlined(leaves, 0.5);
                }
                if (bloom) {
                    c.ellipse(side * 14.5, -6, 2.2, 3);
                    c.fillOutlined(flower, 0.5);
                }
            }
            break;
        case Growth::Clover:
            for (int i = -1; i <= 1; ++i) {
                stem(c, 0, 0, i * 6, -12 - (i == 0 ? 5 : 0), leaves, 1);
                const double x = i * 6, y = -13 - (i == 0 ? 5 : 0);
                for (int k = 0; k < 4; ++k) {
                    const double a = k * M_PI / 2 + M_PI / 4;
                    c.circle(x + std::cos(a) * 2.2, y + std::sin(a) * 2.2, 2.2);
                    c.fillOutlined(i == 0 ? palette::kLeafDark : leaves, 0.4);
                }
            }
            if (bloom) blossomsAt(c, {{-8, -5}, {8, -6}}, flower, 2);
            break;
        case Growth::Cone:
            moveTo(c, -9, -1);
            curveTo(c, -8, -12, -3, -22, 0, -27);
            curveTo(c, 3, -22, 8, -12, 9, -1);
            cairo_close_path(ctx(c));
            c.fillOutlined(leaves);
            for (int k = 1; k < 4; ++k) {
                moveTo(c, -8 + k * 1.8, -k * 6.5);
                lineTo(c, 8 - k * 1.8, -k * 6.5 + 2);
                c.stroke(darker(leaves, 0.85), 0.8);
            }
            if (bloom) {
                for (int k = 0; k < 4; ++k) sparkle(c, std::cos(k * 1.7) * 6, -6 - k * 5.5, 2.2);
                flowerHead(c, Head::SmallMum, 0, -26, 2.5, flower);
            }
            break;
        case Growth::Aloe:
            for (int k = 0; k < 7; ++k) {
                const double a = -M_PI / 2 + (k - 3) * 0.38;
                leaf(c, 0, -1, a, 17 - std::abs(k - 3) * 1.5, k % 2 ? leaves : darker(leaves, 0.88));
            }
            if (bloom) {
                stem(c, 0, -6, 1, -27, palette::kLeafDark, 1);
                for (int k = 0; k < 4; ++k) {
                    c.ellipse(1, -27 + k * 2.2, 1.2, 1.6);
                    c.fillOutlined(flower, 0.35);
                }
            }
            break;
        case Growth::Hyacinth:
            for (int side : {-1, 1}) leaf(c, 0, -1, -M_PI / 2 + side * 0.35, 15, leaves);
            stem(c, 0, 0, 0, -14, palette::kLeafDark, 1.6);
            for (int k = 0; k < (bloom ? 8 : 4); ++k) {
                c.circle((k % 2 ? 2.2 : -2.2), -14 - k * 1.8, bloom ? 2.4 : 1.6);
                c.fillOutlined(bloom ? flower : lighter(flower, 0.55), 0.4);
            }
            break;
        case Growth::RubberTree:
            stem(c, 0, 0, 0, -22, kBrown, 1.6);
            for (int k = 0; k < 5; ++k) {
                const double side = k % 2 ? 1 : -1;
                cairo_save(ctx(c));
                cairo_translate(ctx(c), side * 5, -5 - k * 4);
                cairo_rotate(ctx(c), side * 0.6);
                c.ellipse(0, 0, 4, 6.5);
                cairo_restore(ctx(c));
                c.fillOutlined(leaves, 0.6);
            }
            if (bloom) for (int k = 0; k < 3; ++k) sparkle(c, -7 + k * 7, -24 + (k % 2) * 8, 2.2);
            break;
        case Growth::Hibiscus:
            for (int k = 0; k < 7; ++k) leaf(c, 0, -3, -M_PI / 2 + (k - 3) * 0.42, 15, k % 2 ? leaves : dark);
            flowerHead(c, Head::Lily, 0, -16, bloom ? 5 : 2.5, flower);
            if (bloom) {
                flowerHead(c, Head::Lily, -8, -9, 3.5, flower);
                flowerHead(c, Head::Lily, 8, -10, 3.5, flower);
            }
            break;
        case Growth::Anthurium:
            for (int side : {-1, 1}) {
                stem(c, 0, 0, side * 6, -14, palette::kLeafDark, 1);
                c.ellipse(side * 7, -17, 4.5, 5.5);
                c.fillOutlined(leaves, 0.6);
            }
            stem(c, 0, 0, 0, -18, palette::kLeafDark, 1);
            c.ellipse(0, -19, bloom ? 5.5 : 3, bloom ? 4.5 : 2.5);
            c.fillOutlined(flower, 0.6);
            c.roundedRect(-0.8, -25, 1.6, 6, 0.8);
            c.fillOutlined(palette::kButter, 0.4);
            break;
        case Growth::Marginata:
        case Growth::Compacta:
            for (int i = -1; i <= 1; ++i) {
                const double top = -14 - (i == 0 ? 6 : 0);
                stem(c, i * 1.2, 0, i * 6, top, kBrown, 1.2);
                for (int k = 0; k < 7; ++k) {
                    const double a = -M_PI / 2 + (k - 3) * 0.5;
                    moveTo(c, i * 6, top);
                    lineTo(c, i * 6 + std::cos(a) * 6, top + std::sin(a) * 6);
                }
                c.stroke(palette::kOutline, p.growth == Growth::Compacta ? 3.2 : 2.6);
                for (int k = 0; k < 7; ++k) {
                    const double a = -M_PI / 2 + (k - 3) * 0.5;
                    moveTo(c, i * 6, top);
                    lineTo(c, i * 6 + std::cos(a) * 6, top + std::sin(a) * 6);
                }
                c.stroke(leaves, p.growth == Growth::Compacta ? 1.8 : 1.2);
            }
            if (bloom) blossomsAt(c, {{-6, -20}, {0, -26}, {6, -20}}, flower, 1.8);
            break;
    }
    if (bloom) {
        sparkle(c, -12, -20, 2.6);
        sparkle(c, 12, -14, 2.2);
    }
}

// ---- wreaths ------------------------------------------------------------------------------

struct WreathLook {
    Head head;
    Rgb flowers, accent, ribbon;
    int tiers;
};

WreathLook wreathLook(int index) {
    static const WreathLook looks[7] = {
        {Head::Rose, palette::kPink, kRed, kRed, 1},
        {Head::SmallMum, kYellow, palette::kPink, palette::kRose, 2},
        {Head::Lily, palette::kLavender, kWhitePetal, kPurple, 1},
        {Head::Sunflower, kYellow, kOrange, kOrange, 1},
        {Head::BigMum, kWhitePetal, palette::kCream, palette::kGrey, 1},
        {Head::Rose, palette::kPink, kWhitePetal, palette::kPink, 1},
        {Head::Rose, kRed, palette::kPink, kRed, 1},
    };
    return looks[std::clamp(index, 0, 6)];
}

}  // namespace

void drawBunch(const Canvas& c, int flower) {
    if (flower >= 32) {
        // The wilted bunch: drooping brown heads on bent stems.
        for (int i = -2; i <= 2; ++i) {
            stem(c, i * 0.8, 6, i * 5, -14 + std::abs(i) * 2, hex(0x9a9a5a), 1.2);
            c.ellipse(i * 5 + i * 1.5, -11 + std::abs(i) * 2, 3, 2.4);
            c.fillOutlined(kWilted, 0.5);
        }
        leaf(c, 0, -2, M_PI * 0.8, 8, hex(0xb0a060));
        return;
    }
    const CutFlower f = cutFlower(flower);
    struct Spot {
        double x, y;
    };
    const Spot spots[5] = {{-8, -17}, {8, -17}, {0, -25}, {-3, -14}, {4, -21}};
    for (const Spot& s : spots) stem(c, 0, 8, s.x * 0.9, s.y + 3, kStem, 1.2);
    leaf(c, 0, -4, -M_PI * 0.85, 11, palette::kLeafDark);
    leaf(c, 0, -4, -M_PI * 0.15, 11, palette::kLeafDark);
    leaf(c, 0, -8, -M_PI * 0.6, 9, palette::kLeaf);
    const double r = f.head == Head::Gypsophila ? 5 : f.head == Head::Sunflower ? 4.3 : 5;
    for (int i = 0; i < 5; ++i) flowerHead(c, f.head, spots[i].x, spots[i].y, r, f.colors[static_cast<size_t>(i) % 3]);
    // The stems gathered in the hand.
    c.roundedRect(-2.5, 0, 5, 3, 1);
    c.fillOutlined(palette::kCream, 0.5);
}

void drawPottedPlant(const Canvas& c, int plant, bool inBloom) {
    const PottedPlant p = pottedPlant(plant);
    const bool large = plant >= 21;
    growPlant(c, p, inBloom);
    pot(c, p.pot, large);
}

void drawWitheredPot(const Canvas& c, int kind) {
    const Rgb potColors[6] = {palette::kTerracotta, palette::kCream, palette::kMint, palette::kPink, palette::kSky,
                              palette::kWood};
    for (int i = -1; i <= 1; ++i) {
        stem(c, i * 2, 0, i * 6, -12, kWilted, 1.1);
        c.ellipse(i * 6 + i * 2, -10, 2.6, 1.6);
        c.fillOutlined(darker(kWilted, 0.9), 0.4);
    }
    pot(c, potColors[std::clamp(kind, 0, 5)], kind == 5);
}

void drawWreath(const Canvas& c, int wreath) {
    const WreathLook w = wreathLook(wreath);
    // The easel: two legs and a back leg.
    for (double x : {-11.0, 11.0}) {
        moveTo(c, x * 0.5, -18);
        lineTo(c, x, 14);
        c.stroke(palette::kOutline, 3.4);
        moveTo(c, x * 0.5, -18);
        lineTo(c, x, 14);
        c.stroke(palette::kWood, 1.8);
    }
    const double ringY[2] = {w.tiers == 2 ? -26.0 : -19.0, -8.0};
    for (int t = 0; t < w.tiers; ++t) {
        const double cy = ringY[t], radius = w.tiers == 2 ? 10 : 15;
        c.circle(0, cy, radius);
        c.stroke(palette::kOutline, 8.5);
        c.circle(0, cy, radius);
        c.stroke(palette::kLeafDark, 6.5);
        const int count = w.tiers == 2 ? 8 : 11;
        for (int k = 0; k < count; ++k) {
            const double a = k * 2 * M_PI / count;
            flowerHead(c, w.head, std::cos(a) * radius, cy + std::sin(a) * radius, w.tiers == 2 ? 3.2 : 3.6,
                       k % 3 == 2 ? w.accent : w.flowers);
        }
    }
    // The ribbon band hanging from the wreath.
    const double bandTop = w.tiers == 2 ? -2 : -10;
    for (int side : {-1, 1}) {
        moveTo(c, side * 2.5, bandTop);
        lineTo(c, side * 5.5, 12);
        lineTo(c, side * 3, 10);
        lineTo(c, side * 1, 12);
        lineTo(c, side * 0.5, bandTop);
        cairo_close_path(ctx(c));
        c.fillOutlined(w.ribbon, 0.6);
    }
}

void drawTool(const Canvas& c, Tool tool, int pictureNumber) {
    const Rgb tiers[3] = {palette::kMint, palette::kSky, palette::kButter};
    const Rgb main = tiers[std::clamp(pictureNumber, 1, 3) - 1];
    const bool fancy = pictureNumber >= 3;
    switch (tool) {
        case Tool::Seed:
            c.roundedRect(-6, 0, 12, 15, 1.5);
            c.fillOutlined(lighter(main, 0.3));
            moveTo(c, -6, 3);
            lineTo(c, 6, 3);
            c.stroke(palette::kOutline, 1);
            flowerHead(c, Head::SmallMum, 0, 9, 2.4, palette::kPink);
            break;
        case Tool::Sundries:
            c.roundedRect(-7, 2, 14, 12, 2);
            c.fillOutlined(main);
            c.roundedRect(-1.5, 2, 3, 12, 0.5);
            c.fill(palette::kRose);
            moveTo(c, -7, 7);
            lineTo(c, 7, 7);
            c.stroke(palette::kRose, 2.4);
            moveTo(c, 0, 2);
            curveTo(c, -5, -4, -7, 2, 0, 2);
            curveTo(c, 5, -4, 7, 2, 0, 2);
            c.fillOutlined(palette::kRose, 0.6);
            break;
        case Tool::WateringCan:
            // The handle in the hand, the can below it, the spout to the side.
            moveTo(c, -4, 4);
            lineTo(c, -12, -2);
            lineTo(c, -12.5, 0.5);
            lineTo(c, -5, 8);
            cairo_close_path(ctx(c));
            c.fillOutlined(darker(main, 0.9), 0.7);
            c.roundedRect(-6, 3, 13, 13, 3);
            c.fillOutlined(main);
            cairo_new_path(ctx(c));
            cairo_arc(ctx(c), 0, 3, 5, M_PI, 2 * M_PI);
            c.stroke(palette::kOutline, 3);
            cairo_new_path(ctx(c));
            cairo_arc(ctx(c), 0, 3, 5, M_PI, 2 * M_PI);
            c.stroke(main, 1.5);
            if (fancy) flowerHead(c, Head::SmallMum, 0.5, 9.5, 2.2, palette::kPink);
            break;
        case Tool::Tonic:
            c.roundedRect(-2, 0, 4, 3, 0.8);
            c.fillOutlined(palette::kRose, 0.6);
            moveTo(c, -2, 3);
            lineTo(c, 2, 3);
            lineTo(c, 6, 10);
            curveTo(c, 7, 15, 4, 16, 0, 16);
            curveTo(c, -4, 16, -7, 15, -6, 10);
            cairo_close_path(ctx(c));
            c.fillOutlined(lighter(main, 0.5));
            c.ellipse(0, 12.5, 4.5, 2.6);
            c.fill(fancy ? palette::kRose : palette::kLeaf, 0.85);
            sparkle(c, -2, 9, 1.6);
            break;
        case Tool::Sprayer:
            c.roundedRect(-4, 6, 8, 11, 2.5);
            c.fillOutlined(lighter(main, 0.2));
            c.roundedRect(-2.5, 1.5, 5, 4.5, 1);
            c.fillOutlined(palette::kWhite, 0.7);
            moveTo(c, -2.5, 2);
            lineTo(c, -8, 1);
            lineTo(c, -8, 3.5);
            lineTo(c, -2.5, 4.5);
            cairo_close_path(ctx(c));
            c.fillOutlined(palette::kWhite, 0.6);
            moveTo(c, 1, 6);
            lineTo(c, 3.5, 10);
            c.stroke(palette::kOutline, 1.2);
            c.ellipse(0, 13, 2.8, 2);
            c.fill(kSea, 0.8);
            break;
        case Tool::Pesticide:
            c.roundedRect(-4.5, 3, 9, 13, 2);
            c.fillOutlined(fancy ? palette::kLavender : hex(0xf3a37b));
            c.roundedRect(-2, 0, 4, 3.5, 1);
            c.fillOutlined(palette::kGrey, 0.6);
            // A crossed-out bug on the label.
            c.circle(0, 9.5, 2.6);
            c.fillOutlined(palette::kWhite, 0.5);
            moveTo(c, -2.6, 7);
            lineTo(c, 2.6, 12);
            c.stroke(palette::kRose, 1.2);
            break;
    }
}

void drawWrapping(const Canvas& c, bool wrapper, int pictureNumber, bool front) {
    const int n = std::clamp(pictureNumber, 1, 4);
    const Rgb basketColors[4] = {hex(0xd9a066), hex(0xb98755), hex(0xf4f1ea), hex(0xf9c6d6)};
    const Rgb ribbonColors[4] = {palette::kLeaf, palette::kRose, palette::kMint, palette::kButter};
    const Rgb paperColors[4] = {hex(0xd8b98a), palette::kPink, palette::kLavender, palette::kButter};
    if (wrapper) {
        const Rgb paper = paperColors[n - 1];
        if (!front) {
            // The back flap fans out behind the flowers.
            moveTo(c, 0, 10);
            lineTo(c, -15, -24);
            curveTo(c, -7, -29, 7, -29, 15, -24);
            cairo_close_path(ctx(c));
            c.fillOutlined(darker(paper, 0.9));
            return;
        }
        moveTo(c, 0, 11);
        lineTo(c, -11, -10);
        curveTo(c, -4, -6, 4, -6, 11, -10);
        cairo_close_path(ctx(c));
        c.fillOutlined(paper);
        if (n >= 3) {
            for (int k = 0; k < 5; ++k) {
                c.circle(-4 + (k % 3) * 4, -5 + (k / 3) * 5 + (k % 2), 0.9);
                c.fill(palette::kWhite, 0.9);
            }
        }
        c.roundedRect(-4, 1, 8, 2.5, 1);
        c.fillOutlined(ribbonColors[n - 1], 0.5);
        if (n >= 2) {
            moveTo(c, 0, 2);
            curveTo(c, -6, -3, -7, 5, 0, 2);
            curveTo(c, 6, -3, 7, 5, 0, 2);
            c.fillOutlined(ribbonColors[n - 1], 0.5);
        }
        return;
    }
    const Rgb wicker = basketColors[n - 1];
    if (!front) {
        // The handle arching behind the flowers, and the far rim.
        cairo_new_path(ctx(c));
        cairo_arc(ctx(c), 0, -4, 12, M_PI, 2 * M_PI);
        c.stroke(palette::kOutline, 4.4);
        cairo_new_path(ctx(c));
        cairo_arc(ctx(c), 0, -4, 12, M_PI, 2 * M_PI);
        c.stroke(wicker, 2.4);
        c.ellipse(0, -4, 12, 3);
        c.fillOutlined(darker(wicker, 0.7), 0.7);
        return;
    }
    moveTo(c, -12.5, -4);
    lineTo(c, 12.5, -4);
    lineTo(c, 9, 9);
    lineTo(c, -9, 9);
    cairo_close_path(ctx(c));
    c.fillOutlined(wicker);
    for (int k = 0; k < 3; ++k) {
        moveTo(c, -11.5 + k * 0.9, -0.5 + k * 3.2);
        lineTo(c, 11.5 - k * 0.9, -0.5 + k * 3.2);
        c.stroke(darker(wicker, 0.8), 0.8);
    }
    c.roundedRect(-13, -5.5, 26, 3, 1.5);
    c.fillOutlined(lighter(wicker, 0.2), 0.6);
    if (n >= 2) {
        const Rgb ribbon = ribbonColors[n - 1];
        moveTo(c, 8, -2);
        curveTo(c, 2, -7, 2, 3, 8, -2);
        curveTo(c, 14, -7, 14, 3, 8, -2);
        c.fillOutlined(ribbon, 0.5);
    }
}

void drawPest(const Canvas& c, int frame) {
    const double wiggle = frame ? 1 : -1;
    for (int k = -1; k <= 1; ++k) {
        moveTo(c, -1, k * 2.2);
        lineTo(c, -5.5, k * 2.2 + wiggle * 1.2);
        moveTo(c, 1, k * 2.2);
        lineTo(c, 5.5, k * 2.2 - wiggle * 1.2);
    }
    c.stroke(palette::kOutline, 1);
    c.ellipse(0, 1, 3.6, 4.6);
    c.fillOutlined(hex(0x6a4f8a), 0.6);
    c.circle(0, -4, 2.4);
    c.fillOutlined(hex(0x4a3560), 0.5);
    c.circle(-1, -4.5, 0.7);
    c.circle(1, -4.5, 0.7);
    c.fill(palette::kWhite);
}

void drawButterfly(const Canvas& c, int frame) {
    const double open = frame ? 0.35 : 1.0;
    for (int side : {-1, 1}) {
        c.ellipse(side * 3.6 * open, -2, 3.6 * open + 0.4, 3.6);
        c.fillOutlined(palette::kButter, 0.5);
        c.ellipse(side * 2.6 * open, 2.6, 2.6 * open + 0.3, 2.6);
        c.fillOutlined(palette::kPink, 0.5);
    }
    c.ellipse(0, 0, 0.9, 4);
    c.fill(palette::kOutline);
}

}  // namespace assetgen::characters
