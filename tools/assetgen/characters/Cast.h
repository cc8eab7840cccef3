#pragma once

#include <string>
#include <vector>

#include "characters/Rig.h"

namespace assetgen::characters {

/// The animation names a hand or goods bone plays: plants by animation name, then held items.
std::vector<std::string> plantAnimationNames();
std::vector<std::string> heldItemNames();

/// Draws every body part, face and held item and rigs the shopkeeper, the customer and the four
/// workers with their nested armatures.
/// `resolution` is pixels per point of the pictures (1 for the character atlas).
Skeleton buildSkeleton(double resolution = 1);

/// One skeleton per run for pictures drawn outside the character atlas (portraits, the guide), so
/// the shopkeeper and the workers look the same everywhere.
const Skeleton& sharedSkeleton();

/// Draws a cast member of `sharedSkeleton()` playing `animation` at `frame`, in costume `costume`
/// ("i1".."i4", "i0" for the delivery worker) with face `face`, its feet at (x, y), at `scale`.
void drawCastMember(cairo_t* cr, const std::string& armature, const std::string& animation, double frame,
                    const std::string& costume, const std::string& face, double x, double y, double scale);

}  // namespace assetgen::characters
