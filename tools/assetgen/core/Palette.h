#pragma once

// The one palette and line weight of the whole game: soft pastels with a warm brown outline.
namespace assetgen::palette {

struct Rgb {
    double r, g, b;
};

constexpr Rgb hex(unsigned v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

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

}  // namespace assetgen::palette
