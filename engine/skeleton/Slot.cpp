#include "engine/skeleton/Slot.h"

#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"

#include <cmath>

namespace engine::skeleton {

namespace {

// Splits a 2×2 transform into rotation · scale · rotation, so two nested display containers
// (each only rotating and scaling) can carry any skew the bones produce.
struct RotationScaleRotation {
    float outerRotation;
    float scaleX;
    float scaleY;
    float innerRotation;
};

// In single precision, which is what the nodes keep: the double functions cost twice as much
// for digits the floats then drop.
RotationScaleRotation decompose(const Matrix& m) {
    const float e = (m.a + m.d) / 2.0f;
    const float f = (m.a - m.d) / 2.0f;
    const float g = (m.b + m.c) / 2.0f;
    const float h = (m.b - m.c) / 2.0f;
    const float q = length(e, h);
    const float r = length(f, g);
    const float a1 = std::atan2(g, f);
    const float a2 = std::atan2(h, e);
    return {(a2 + a1) / 2.0f, q + r, q - r, (a2 - a1) / 2.0f};
}

}  // namespace

Slot::Slot(Armature& owner, const SlotData& data, Bone& bone, Sprite& node)
    : _node(node), _inner(node.addChild(std::make_unique<Sprite>())), _displayIndex(data.displayIndex), _owner(owner),
      _data(data), _bone(bone) {
    _node.setName(data.name);
}

void Slot::showDisplay(int next) {
    _displayIndex = next;
    _owner.poseUnsettled();
    for (std::size_t i = 0; i < _displays.size(); ++i) {
        if (_displays[i].object != nullptr) _displays[i].object->setVisible(static_cast<int>(i) == _displayIndex);
    }
    refreshVisibility();
}

void Slot::setVisible(bool visible) {
    _visible = visible;
    refreshVisibility();
}

DisplayObject* Slot::display() const { return displayAt(_displayIndex); }

Armature* Slot::childArmature() const { return childArmatureAt(_displayIndex); }

Armature* Slot::firstChildArmature() const {
    for (const Display& display : _displays) {
        if (display.armature != nullptr) return display.armature;
    }
    return nullptr;
}

DisplayObject* Slot::displayAt(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < _displays.size() ? _displays[static_cast<std::size_t>(index)].object : nullptr;
}

Armature* Slot::childArmatureAt(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < _displays.size() ? _displays[static_cast<std::size_t>(index)].armature : nullptr;
}

void Slot::addDisplay(const DisplayData& data, std::unique_ptr<DisplayObject> object, Armature* armature) {
    DisplayObject* raw = object ? _inner->addChild(std::move(object)) : nullptr;
    if (raw != nullptr) raw->setVisible(static_cast<int>(_displays.size()) == _displayIndex);
    _displays.push_back(Display{&data, raw, armature, matrixOf(data.transform)});
    refreshVisibility();
}

void Slot::place() {
    if (!showsDisplay()) return;
    const Display& shown = _displays[static_cast<std::size_t>(_displayIndex)];
    const Matrix world = shown.transform * _bone.globalMatrix();
    const RotationScaleRotation parts = decompose(world);
    write({world.tx, world.ty, parts.outerRotation, parts.scaleX, parts.scaleY, parts.innerRotation, true});
}

void Slot::placeOnce(NodeValues& known) {
    if (needsPlacing()) place();
    if (_isPlaced) known = _placed.values;
}

void Slot::write(const NodeValues& values) {
    setNodes(values);
    // As the nodes hold them (a rotation comes back within a half turn).
    _isPlaced = true;
    _placed = Placement{_displayIndex, _bone.poseVersion(),
                        NodeValues{_node.x(), _node.y(), _node.rotation(), _node.scaleX(), _node.scaleY(), _inner->rotation(), true}};
    _kept = nullptr;
}

void Slot::refreshVisibility() { _node.setVisible(_visible && _bone.visible() && display() != nullptr); }

}  // namespace engine::skeleton
