#pragma once

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::skeleton {

class Armature;
class Slot;

/// One bone of a built armature. Owned by its `Armature` and valid as long as it is.
class Bone {
public:
    /// `owner` is the armature the bone belongs to.
    Bone(const BoneData& data, Bone* parent, const Armature& owner);
    Bone(const Bone&) = delete;
    Bone& operator=(const Bone&) = delete;

    [[nodiscard]] const std::string& name() const { return _data.name; }
    [[nodiscard]] Bone* parent() const { return _parent; }
    [[nodiscard]] const BoneData& data() const { return _data; }

    /// The current transform relative to the parent bone: the bind pose with the animation
    /// applied (points, degrees, scale factors), as of the armature's last advance.
    [[nodiscard]] const TransformData& local() const {
        settled();
        return _local;
    }
    /// From this bone's space to the armature's space, as of the armature's last advance.
    [[nodiscard]] const Matrix& globalMatrix() const {
        settled();
        return _global;
    }
    /// Changes whenever the global transform is worked out anew.
    [[nodiscard]] std::uint32_t poseVersion() const {
        settled();
        return _poseVersion;
    }
    /// The bone's origin in the armature's space.
    [[nodiscard]] Point globalPosition() const {
        settled();
        return {_global.tx, _global.ty};
    }
    /// The direction of the bone's x axis in the armature's space, in radians.
    [[nodiscard]] float globalRotation() const;

    /// The nested armature shown by this bone's slots: the one on show, else the first one
    /// any of its slots can show; null when there is none. Owned by the armature.
    [[nodiscard]] Armature* childArmature() const;
    /// The slots attached to this bone, in drawing order.
    [[nodiscard]] const std::vector<Slot*>& slots() const { return _slots; }

    /// Hides or shows what this bone's slots draw (the animation does not change it).
    void setVisible(bool visible);
    [[nodiscard]] bool visible() const { return _visible; }

private:
    friend class Armature;
    /// The armature may replay a kept pose without handing it to its bones until they are asked.
    void settled() const;
    void attach(Slot& slot) { _slots.push_back(&slot); }
    /// Sets the local pose and recomputes the global transform; the parent must be up to date.
    void pose(const TransformData& local);
    [[nodiscard]] bool holds(const TransformData& local) const;
    /// Whether the two local poses give this bone the same global transform under one parent pose.
    [[nodiscard]] bool placesAlike(const TransformData& first, const TransformData& second) const;
    /// Forgets the pose, so that the next `pose` works it out whatever it is.
    void forget() { _posed = false; }
    /// Takes a local pose with its global transform already worked out (under the parent's current pose).
    void take(const TransformData& local, const Matrix& global) {
        _local = local;
        _parentVersionUsed = _parent != nullptr ? _parent->_poseVersion : 0;
        _posed = true;
        _global = global;
        ++_poseVersion;
    }
    [[nodiscard]] Matrix globalFor(const TransformData& local) const;

    const BoneData& _data;
    Bone* _parent;
    const Armature& _owner;
    TransformData _local;
    Matrix _global;
    std::uint32_t _parentVersionUsed = 0;  // the parent's pose version that _global was computed under
    std::uint32_t _poseVersion = 0;
    bool _posed = false;
    bool _visible = true;
    std::vector<Slot*> _slots;
};

/// What `matrixOf` reads of a transform, in the precision it works in: transforms with equal
/// inputs have equal matrices.
struct MatrixInputs {
    float skX;  ///< radians
    float skY;
    float scX;
    float scY;
    float x;
    float y;
    bool sheared;  ///< skX differs from skY

    friend bool operator==(const MatrixInputs&, const MatrixInputs&) = default;
};
[[nodiscard]] MatrixInputs matrixInputsOf(const TransformData& transform);
[[nodiscard]] Matrix matrixOf(const MatrixInputs& inputs);
/// The matrix of a data transform: scale, then the skew angles (degrees), then the offset.
[[nodiscard]] Matrix matrixOf(const TransformData& transform);

}  // namespace engine::skeleton
