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
Skeleton buildSkeleton();

}  // namespace assetgen::characters
