#include "engine/skeleton/SkeletonData.h"

#include "engine/core/Names.h"

#include <algorithm>

namespace engine::skeleton {

namespace {

template <class Items>
int indexByName(const Items& items, std::string_view name) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return sameName(item.name, name); });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace

int ArmatureData::findBone(std::string_view boneName) const { return indexByName(bones, boneName); }

int ArmatureData::findSlot(std::string_view slotName) const { return indexByName(slots, slotName); }

const AnimationData* ArmatureData::findAnimation(std::string_view animationName) const {
    const int index = indexByName(animations, animationName);
    return index < 0 ? nullptr : &animations[static_cast<std::size_t>(index)];
}

const ArmatureData* SkeletonData::findArmature(std::string_view armatureName) const {
    const int index = indexByName(armatures, armatureName);
    return index < 0 ? nullptr : &armatures[static_cast<std::size_t>(index)];
}

}  // namespace engine::skeleton
