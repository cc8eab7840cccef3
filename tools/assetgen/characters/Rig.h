#pragma once

// The character skeletons as the generator builds them: bones, slots, displays and keyframed
// animations, written as DragonBones 5.5 JSON and posed again for the contact sheets.
#include <cairo.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Canvas.h"

namespace assetgen::characters {

/// A local transform: points, degrees clockwise (y grows downwards), scale factors.
struct Transform {
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

/// One entry of a slot: a picture of the character atlas or a nested armature.
struct Display {
    std::string name;
    bool armature = false;
    Transform transform;
};

struct Bone {
    std::string name;
    std::string parent;  ///< empty for a root bone
    Transform rest;
};

struct Slot {
    std::string name;
    std::string bone;
    std::vector<Display> displays;
};

/// What an animation adds to one bone's rest pose at a keyframe.
struct BoneOffset {
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

/// A whole-character pose: offsets by bone name and shown displays by slot name (-1 hides).
struct Pose {
    std::map<std::string, BoneOffset> bones;
    std::map<std::string, int> displays;
};

/// A keyframe: the pose reached at its start, held or blended over `frames` to the next one.
struct Key {
    int frames = 0;
    Pose pose;
};

struct Animation {
    std::string name;
    /// 0 loops forever; a finite animation holds its last frame.
    int playTimes = 0;
    /// Keyframes in order; the last one's `frames` is 0 and marks the end.
    std::vector<Key> keys;
    /// Blend bone values between keyframes (false: steps, as display changes are).
    bool smooth = true;

    int duration() const;
};

struct Armature {
    std::string name;
    std::vector<Bone> bones;
    std::vector<Slot> slots;  ///< in drawing order
    std::vector<Animation> animations;
    std::string defaultAnimation;

    const Animation* findAnimation(const std::string& animationName) const;
};

/// A picture of the character atlas with the point it hangs from, as fractions of its size.
struct Picture {
    Canvas canvas;
    double pivotX = 0.5, pivotY = 0.5;
};

/// Every armature of the character data plus the pictures its displays name.
struct Skeleton {
    static constexpr int kFrameRate = 24;
    /// Pixels per point of the pictures; poses are in points whatever it is.
    double resolution = 1;
    std::vector<Armature> armatures;
    std::map<std::string, std::unique_ptr<Picture>> pictures;

    const Armature* find(const std::string& armatureName) const;
};

/// DragonBones 5.5 JSON of the whole skeleton ("char").
nlohmann::ordered_json skeletonJson(const Skeleton& skeleton);

/// Picks the animation each nested armature plays, given its bone path from the top ("item1/flower");
/// an empty answer keeps the armature's default animation.
using ChildAnimationChooser = std::function<std::string(const std::string& bonePath)>;

/// Draws `armature` playing `animation` at `frame` on `cr`, whose origin is the armature's origin.
void drawPose(cairo_t* cr, const Skeleton& skeleton, const Armature& armature, const std::string& animation,
              double frame, const ChildAnimationChooser& chooseChild, const std::string& pathPrefix = "");

}  // namespace assetgen::characters
