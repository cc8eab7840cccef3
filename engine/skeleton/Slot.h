#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::skeleton {

class Armature;
class Bone;

/// One slot of a built armature: a place in the drawing order, attached to a bone, showing
/// one of its displays (an image or a nested armature) or nothing. Owned by its `Armature`.
class Slot {
public:
    /// `node` is the slot's container inside the armature (owned by the armature).
    Slot(const SlotData& data, Bone& bone, Sprite& node);
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    [[nodiscard]] const std::string& name() const { return _data.name; }
    [[nodiscard]] Bone& bone() const { return _bone; }

    /// Which display shows; negative or past the last display shows nothing. An animation
    /// with a display timeline for this slot sets it on every advance; starting an animation
    /// returns it to the data's value.
    [[nodiscard]] int displayIndex() const { return _displayIndex; }
    void setDisplayIndex(int index) {
        if ((index < 0 ? -1 : index) != _displayIndex) showDisplay(index < 0 ? -1 : index);
    }
    [[nodiscard]] std::size_t displayCount() const { return _displays.size(); }

    /// Hides or shows the slot regardless of its display index.
    void setVisible(bool visible);
    [[nodiscard]] bool visible() const { return _visible; }

    /// The display object on show, or null. Owned by the armature.
    [[nodiscard]] DisplayObject* display() const;
    /// The nested armature on show, or null.
    [[nodiscard]] Armature* childArmature() const;
    /// The first nested armature among the slot's displays, shown or not, or null.
    [[nodiscard]] Armature* firstChildArmature() const;
    /// The display object at `index` (null for an empty display or out of range).
    [[nodiscard]] DisplayObject* displayAt(int index) const;
    [[nodiscard]] Armature* childArmatureAt(int index) const;

    /// The slot's container: positioned at the bone (and display) transform.
    [[nodiscard]] Sprite& node() const { return _node; }

private:
    friend class Armature;
    friend class Bone;
    friend class Factory;

    struct Display {
        const DisplayData* data = nullptr;
        DisplayObject* object = nullptr;  ///< owned by the slot's inner container; null draws nothing
        Armature* armature = nullptr;     ///< the same object when it is a nested armature
        Matrix transform;                 ///< of data->transform, worked out once
    };

    /// What `updateTransform` last wrote, and from what.
    struct Placement {
        int displayIndex = -1;
        std::uint32_t boneVersion = 0;
        float x = 0.0f;
        float y = 0.0f;
        float rotation = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float innerRotation = 0.0f;
    };
    [[nodiscard]] bool nodesHold(const Placement& placement) const {
        return _node.x() == placement.x && _node.y() == placement.y && _node.rotation() == placement.rotation &&
               _node.scaleX() == placement.scaleX && _node.scaleY() == placement.scaleY &&
               _inner->rotation() == placement.innerRotation;
    }

    /// Adds the next display; `object` may be null for a display that draws nothing.
    void addDisplay(const DisplayData& data, std::unique_ptr<DisplayObject> object, Armature* armature);
    void resetDisplayIndex() { setDisplayIndex(_data.displayIndex); }
    /// Places the shown display at its bone's current global transform. The placement follows
    /// from the display shown and the bone's pose alone: when neither changed and nobody moved
    /// the nodes since, they already hold it.
    void updateTransform() {
        if (!_placed || _placed->displayIndex != _displayIndex || _placed->boneVersion != _bone.poseVersion() ||
            !nodesHold(*_placed)) {
            place();
        }
    }
    void place();
    void showDisplay(int index);
    void refreshVisibility();

    const SlotData& _data;
    Bone& _bone;
    Sprite& _node;
    Sprite* _inner;
    std::vector<Display> _displays;
    int _displayIndex;
    bool _visible = true;
    std::optional<Placement> _placed;
};

}  // namespace engine::skeleton
