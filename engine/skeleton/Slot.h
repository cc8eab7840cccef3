#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::skeleton {

class Armature;
class Bone;

/// One slot of a built armature: a place in the drawing order, attached to a bone, showing
/// one of its displays (an image or a nested armature) or nothing. Owned by its `Armature`.
// Aligned to a cache line, with what every advance reads and writes first: an armature's
// advance goes through all its slots, and a slot spread over two lines costs two misses.
class alignas(64) Slot {
public:
    /// `node` is the slot's container inside `owner` (owned by the armature).
    Slot(Armature& owner, const SlotData& data, Bone& bone, Sprite& node);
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

    using NodeValues = BakedPose::Placement;
    /// What the slot last worked out and wrote to its nodes, and from what.
    struct Placement {
        int displayIndex = -1;
        std::uint32_t boneVersion = 0;
        NodeValues values;
    };
    [[nodiscard]] bool nodesHold(const NodeValues& values) const {
        return _node.x() == values.x && _node.y() == values.y && _node.rotation() == values.rotation &&
               _node.scaleX() == values.scaleX && _node.scaleY() == values.scaleY &&
               _inner->rotation() == values.innerRotation;
    }

    /// Adds the next display; `object` may be null for a display that draws nothing.
    void addDisplay(const DisplayData& data, std::unique_ptr<DisplayObject> object, Armature* armature);
    void resetDisplayIndex() { setDisplayIndex(_data.displayIndex); }
    /// Whether a display shows (one past the last shows nothing).
    [[nodiscard]] bool showsDisplay() const {
        return _displayIndex >= 0 && static_cast<std::size_t>(_displayIndex) < _displays.size();
    }
    /// Whether the nodes must be placed anew: the placement follows from the display shown and
    /// the bone's pose alone, so when neither changed and nobody moved the nodes since, they
    /// already hold it.
    [[nodiscard]] bool needsPlacing() const {
        return !_isPlaced || _placed.displayIndex != _displayIndex || _placed.boneVersion != _bone.poseVersion() ||
               !nodesHold(_placed.values);
    }
    /// Places the shown display at its bone's current global transform.
    void updateTransform() {
        if (needsPlacing()) place();
    }
    /// The same for a slot that shows a display; `known`, the values of the same display under
    /// the same bone pose, is copied instead of worked out, or filled in when still unknown.
    void updateTransform(NodeValues& known) {
        if (!known.known) {
            placeOnce(known);
            return;
        }
        // Kept as the nodes held them, so they hold them again without reading them back.
        setNodes(known);
        // It says nothing of the bone's pose version (a replayed pose leaves the bones alone
        // until they are asked), so the next placement worked out here starts afresh.
        _kept = &known;
        _isPlaced = false;
    }
    void placeOnce(NodeValues& known);
    /// Puts the last placement back on nodes moved since (the display and the bone unchanged).
    void keepPlacement() {
        const NodeValues* last = _kept != nullptr ? _kept : _isPlaced ? &_placed.values : nullptr;
        if (showsDisplay() && last != nullptr && !nodesHold(*last)) setNodes(*last);
    }
    void place();
    void write(const NodeValues& values);
    void setNodes(const NodeValues& values) {
        _node.setPosition(values.x, values.y);
        _node.setRotation(values.rotation);
        _node.setScaleX(values.scaleX);
        _node.setScaleY(values.scaleY);
        _inner->setRotation(values.innerRotation);
    }
    void showDisplay(int index);
    void refreshVisibility();

    Sprite& _node;
    Sprite* _inner;
    const NodeValues* _kept = nullptr;  // the kept placement written last (owned by the animation data), if it was
    std::vector<Display> _displays;
    int _displayIndex;
    bool _visible = true;
    bool _isPlaced = false;  // _placed holds what was last worked out
    Placement _placed;
    Armature& _owner;
    const SlotData& _data;
    Bone& _bone;
};

}  // namespace engine::skeleton
