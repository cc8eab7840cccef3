#pragma once

// The body parts of the characters, each drawn around its joint (the point its bone turns about).
#include "core/Canvas.h"
#include "core/Palette.h"

namespace assetgen::characters {

enum class HairStyle { LongTails, Short, Long, Pigtails, Bun, Bob, Spiky };
enum class Headwear { None, FlowerClip, Ribbon, FlowerCrown, Cap, StrawHat, StarClip, Bandana };
enum class Outfit { Dress, ShirtAndTrousers, Overalls, Jacket };

/// How one character looks at one picture number.
struct Look {
    palette::Rgb skin = palette::kSkin;
    palette::Rgb hair = palette::kHair;
    palette::Rgb eyes = palette::hex(0x4a3328);
    HairStyle hairStyle = HairStyle::Short;
    Headwear headwear = Headwear::None;
    palette::Rgb headwearColor = palette::kRose;
    Outfit outfit = Outfit::ShirtAndTrousers;
    palette::Rgb top = palette::kSky;
    palette::Rgb trim = palette::kWhite;
    palette::Rgb bottom = palette::kNavy;
    palette::Rgb shoes = palette::kWoodDark;
    bool apron = false;
    palette::Rgb apronColor = palette::kMint;
    bool lashes = false;
};

enum class Expression { Plain, Blink, Working, Happy, Pleased, Annoyed, Angry, Upset };

// Bounds of each part around its joint, in points; the pictures are this size.
struct PartBox {
    double left, top, right, bottom;
    int width() const { return static_cast<int>(right - left); }
    int height() const { return static_cast<int>(bottom - top); }
};
inline constexpr PartBox kHeadBox{-27, -46, 27, 20};   // joint: the neck
inline constexpr PartBox kTorsoBox{-18, -19, 18, 16};  // joint: the waist
inline constexpr PartBox kArmBox{-6, -6, 6, 19};       // joint: the shoulder
inline constexpr PartBox kLegBox{-6, -3, 8, 21};       // joint: the hip

// Each draws on a canvas whose origin has been moved to the part's joint.
void drawHairBack(const Canvas& c, const Look& look);
/// The face's skin, ears, bangs and headwear (no eyes or mouth).
void drawHeadFront(const Canvas& c, const Look& look);
/// The back of the head: the hair seen from behind, with the headwear's back.
void drawHeadFromBehind(const Canvas& c, const Look& look);
void drawFace(const Canvas& c, const Look& look, Expression expression);
void drawTorso(const Canvas& c, const Look& look);
/// The back seen from behind, laid over the torso: long hair down to the waist and the apron's bow.
void drawBackView(const Canvas& c, const Look& look);
void drawArm(const Canvas& c, const Look& look);
void drawLeg(const Canvas& c, const Look& look);
/// Small fairy wings, joint at the middle of the back.
void drawWings(const Canvas& c, palette::Rgb tint);
/// A garden hose coiled over the shoulder, joint at the waist.
void drawHose(const Canvas& c, palette::Rgb color);

}  // namespace assetgen::characters
