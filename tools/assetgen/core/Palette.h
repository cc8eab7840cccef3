#pragma once

// The one palette and line weight of the whole game: soft pastels with a warm brown outline.
namespace assetgen::palette {

struct Rgb {
    double r, g, b;
};

constexpr Rgb hex(unsigned v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

/// `a` moved a share `t` (0..1) of the way towards `b`.
constexpr Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
/// Every channel scaled by `k` (below 1 for a shade).
constexpr Rgb darker(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }
/// A share `k` of the way towards white.
constexpr Rgb lighter(Rgb c, double k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k}; }

constexpr double kLineWidth = 2.0;        // outline of every object, in atlas pixels
constexpr Rgb kOutline = hex(0x6b4a3a);   // warm cocoa brown
constexpr Rgb kShadow = hex(0x3d2a22);    // used at low alpha under objects

constexpr Rgb kCream = hex(0xfff6e5);
constexpr Rgb kWood = hex(0xd9a066);
constexpr Rgb kWoodDark = hex(0xa8703f);
constexpr Rgb kLeaf = hex(0x8cc269);
constexpr Rgb kLeafDark = hex(0x5e9a48);
constexpr Rgb kPink = hex(0xf7a8c4);
constexpr Rgb kRose = hex(0xe8627f);
constexpr Rgb kPeach = hex(0xffc9a3);
constexpr Rgb kButter = hex(0xffe48a);
constexpr Rgb kSky = hex(0xa8d8f0);
constexpr Rgb kLavender = hex(0xc6b3e6);
constexpr Rgb kMint = hex(0xb8e6cf);
constexpr Rgb kTerracotta = hex(0xd98059);
constexpr Rgb kSkin = hex(0xffdcc2);
constexpr Rgb kHair = hex(0x8a5a44);
constexpr Rgb kWhite = hex(0xffffff);
constexpr Rgb kGrey = hex(0xb9b2ad);
constexpr Rgb kText = hex(0x4a3328);
constexpr Rgb kGold = hex(0xffc93c);
constexpr Rgb kGoldDark = hex(0xd99a1e);
constexpr Rgb kRuby = hex(0xe83f6f);
constexpr Rgb kWater = hex(0x6cc3ec);
constexpr Rgb kSoil = hex(0x7a5038);
constexpr Rgb kWither = hex(0xa89068);
constexpr Rgb kBerry = hex(0x9b6bc9);
constexpr Rgb kCoral = hex(0xff8a65);
constexpr Rgb kNavy = hex(0x5b6fb5);

/// The four looks that upgrades step through (picture numbers 1 to 4): plain pine, honey oak,
/// white-and-mint, then pink with gold trim. Main surface, trim, accent.
struct Look {
    Rgb main, trim, accent;
};
constexpr Look kLooks[4] = {
    {hex(0xe8c497), hex(0xb98755), hex(0x8cc269)},
    {hex(0xd9a066), hex(0x9c6536), hex(0xe8627f)},
    {hex(0xf4f1ea), hex(0x9fd8c0), hex(0x6cc3ec)},
    {hex(0xf9c6d6), hex(0xe0a030), hex(0xffc93c)},
};

}  // namespace assetgen::palette
