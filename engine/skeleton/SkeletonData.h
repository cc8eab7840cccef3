#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::skeleton {

/// A local transform as the skeleton data writes it: position in points, skew angles in
/// degrees (skY is the rotation; skX differs from it only when the axes are sheared), scale factors.
struct TransformData {
    double x = 0.0;
    double y = 0.0;
    double skX = 0.0;
    double skY = 0.0;
    double scX = 1.0;
    double scY = 1.0;

    friend bool operator==(const TransformData&, const TransformData&) = default;
};

struct BoneData {
    std::string name;
    /// Index into ArmatureData::bones, or -1 for a root bone. Parents always come before children.
    int parent = -1;
    TransformData transform;
    bool inheritRotation = true;
    bool inheritScale = true;
};

struct SlotData {
    std::string name;
    /// Index into ArmatureData::bones.
    int bone = 0;
    /// Which of the slot's displays shows at rest; negative shows nothing.
    int displayIndex = 0;
};

/// `Empty` stands for a display kind this runtime does not draw; it keeps the display indices in place.
enum class DisplayType { Image, Armature, Empty };

struct DisplayData {
    DisplayType type = DisplayType::Image;
    std::string name;
    /// The texture name (images) or the armature name (nested armatures).
    std::string path;
    TransformData transform;
    /// The image's pivot as fractions of its frame size.
    double pivotX = 0.5;
    double pivotY = 0.5;
};

/// One keyframe of a bone timeline. `start` and `duration` are in frames of the armature's rate.
/// Without `tweenEasing` the value holds until the next keyframe.
struct TweenKeyframe {
    double start = 0.0;
    double duration = 0.0;
    std::optional<double> tweenEasing;
    double a = 0.0;  ///< x offset, rotation in degrees, or x scale
    double b = 0.0;  ///< y offset or y scale (unused for rotation)
};

struct BoneTimelineData {
    int bone = 0;
    std::vector<TweenKeyframe> translate;
    std::vector<TweenKeyframe> rotate;  ///< unwrapped so each step turns the short way round
    std::vector<TweenKeyframe> scale;
};

struct DisplayKeyframe {
    double start = 0.0;
    double duration = 0.0;
    int displayIndex = 0;
    /// An animation the slot's nested armature starts when this keyframe is reached; empty for none.
    std::string childAnimation;
};

struct SlotTimelineData {
    int slot = 0;
    std::vector<DisplayKeyframe> display;
};

struct EventKeyframe {
    double start = 0.0;
    std::vector<std::string> names;
};

/// An armature's pose at one clock step of an animation, kept once worked out: a step played
/// again copies it in place of working out the bones' matrices and the slots' placements.
struct BakedPose {
    /// A slot's node values for one of its displays, as `Slot` writes them.
    struct Placement {
        float x = 0.0f;
        float y = 0.0f;
        float rotation = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float innerRotation = 0.0f;
        bool known = false;
    };

    bool known = false;                ///< bones and display indices are filled in
    std::vector<TransformData> locals; ///< the bones' local poses it was worked out from, parallel to ArmatureData::bones
    std::vector<Matrix> globals;       ///< the bones' global transforms, parallel to ArmatureData::bones
    std::vector<int> displayIndices;   ///< parallel to AnimationData::slots; kNoKey where a timeline has none
    std::vector<Placement> placements; ///< per slot and display, slot by slot; filled in as displays show
    static constexpr int kNoKey = -2;
};

/// The poses kept for one clock step. Clock steps that add up differently land a hair apart,
/// so a step has several playheads; those whose bones come out alike share a pose.
struct BakedStep {
    struct Playhead {
        double frame = 0.0;     ///< exactly
        std::size_t pose = 0;   ///< into `poses`
    };
    std::vector<Playhead> playheads;
    std::vector<BakedPose> poses;
};

struct AnimationData {
    std::string name;
    /// Length in frames.
    double duration = 0.0;
    /// Passes to play; 0 loops forever.
    int playTimes = 1;
    std::vector<BoneTimelineData> bones;
    std::vector<SlotTimelineData> slots;
    std::vector<EventKeyframe> events;
    /// Set by the parser: whether a display key starts a nested armature's animation, and
    /// whether the animation moves nothing (no bone timeline, at most one display key per
    /// slot, no events, no nested starts).
    bool startsChildAnimations = false;
    bool movesNothing = false;
    /// Poses by clock step, worked out as the animation first reaches each (see `Armature`):
    /// a copy is always the pose that working it out would give. The data owns them so that
    /// they go with it; single-threaded like the rest of the runtime.
    mutable std::vector<BakedStep> bakedSteps;
};

struct ArmatureData {
    std::string name;
    double frameRate = 24.0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  ///< in drawing order
    /// The displays of each slot of the skin in use, parallel to `slots`.
    std::vector<std::vector<DisplayData>> slotDisplays;
    std::vector<AnimationData> animations;
    /// Started when the armature is built; empty when the data names none.
    std::string defaultAnimation;

    [[nodiscard]] int findBone(std::string_view boneName) const;
    [[nodiscard]] int findSlot(std::string_view slotName) const;
    [[nodiscard]] const AnimationData* findAnimation(std::string_view animationName) const;
};

struct SkeletonData {
    std::string name;
    double frameRate = 24.0;
    std::vector<ArmatureData> armatures;

    [[nodiscard]] const ArmatureData* findArmature(std::string_view armatureName) const;
};

/// A named region of an atlas bitmap, in whole pixels. The frame fields describe the untrimmed
/// box (frameX/frameY normally ≤ 0); they are used only when frameWidth and frameHeight are positive.
struct AtlasRegionData {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int frameX = 0;
    int frameY = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    bool rotated = false;
};

struct TextureAtlasData {
    std::string name;
    std::string imagePath;
    int width = 0;
    int height = 0;
    std::vector<AtlasRegionData> regions;
};

}  // namespace engine::skeleton
