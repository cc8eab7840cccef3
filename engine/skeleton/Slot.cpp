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

RotationScaleRotation decompose(const Matrix& m) {
    const double e = (m.a + m.d) / 2.0;
    const double f = (m.a - m.d) / 2.0;
    const double g = (m.b + m.c) / 2.0;
    const double h = (m.b - m.c) / 2.0;
    const double q = std::hypot(e, h);
    const double r = std::hypot(f, g);
    const double a1 = std::atan2(g, f);
    const double a2 = std::atan2(h, e);
    return {static_cast<float>((a2 + a1) / 2.0), static_cast<float>(q + r), static_cast<float>(q - r),
            static_cast<float>((a2 - a1) / 2.0)};
}

}  // namespace

Slot::Slot(const SlotData& data, Bone& bone, Sprite& node)
    : _data(data), _bone(bone), _node(node), _inner(node.addChild(std::make_unique<Sprite>())),
      _displayIndex(data.displayIndex) {
    _node.setName(data.name);
}

void Slot::setDisplayIndex(int index) {
    const int next = index < 0 ? -1 : index;
    if (next == _displayIndex) return;
    _displayIndex = next;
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

void Slot::updateTransform() {
    if (_displayIndex < 0 || static_cast<std::size_t>(_displayIndex) >= _displays.size()) return;
    // The placement follows from the display shown and the bone's matrix alone: when neither
    // changed and nobody moved the nodes since, they already hold it.
    const Matrix& boneGlobal = _bone.globalMatrix();
    if (_placed && _placed->displayIndex == _displayIndex && _placed->boneGlobal == boneGlobal && nodesHold(*_placed)) {
        return;
    }
    const Display& shown = _displays[static_cast<std::size_t>(_displayIndex)];
    const Matrix world = shown.transform * boneGlobal;
    const RotationScaleRotation parts = decompose(world);
    _node.setPosition(world.tx, world.ty);
    _node.setRotation(parts.outerRotation);
    _node.setScaleX(parts.scaleX);
    _node.setScaleY(parts.scaleY);
    _inner->setRotation(parts.innerRotation);
    _placed = Placement{_displayIndex, boneGlobal, _node.x(), _node.y(), _node.rotation(), _node.scaleX(), _node.scaleY(),
                        _inner->rotation()};
}

bool Slot::nodesHold(const Placement& placement) const {
    return _node.x() == placement.x && _node.y() == placement.y && _node.rotation() == placement.rotation &&
           _node.scaleX() == placement.scaleX && _node.scaleY() == placement.scaleY &&
           _inner->rotation() == placement.innerRotation;
}

void Slot::refreshVisibility() { _node.setVisible(_visible && _bone.visible() && display() != nullptr); }

}  // namespace engine::skeleton
