#include "engine/skeleton/Bone.h"

#include "engine/skeleton/Slot.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace engine::skeleton {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// The skew angles (degrees) of a matrix's axes: x axis direction and y axis direction less 90°.
void axisAngles(const Matrix& m, double& skX, double& skY) {
    skY = std::atan2(m.b, m.a) * kDegreesPerRadian;
    skX = std::atan2(-m.c, m.d) * kDegreesPerRadian;
}

}  // namespace

Matrix matrixOf(const TransformData& t) {
    // Single precision, as the matrix keeps it; unsheared axes (the usual case) turn by one
    // angle, so one sine and cosine serve both.
    const float skY = static_cast<float>(t.skY * kRadiansPerDegree);
    const float cosY = std::cos(skY);
    const float sinY = std::sin(skY);
    const bool sheared = t.skX != t.skY;
    const float skX = static_cast<float>(t.skX * kRadiansPerDegree);
    const float cosX = sheared ? std::cos(skX) : cosY;
    const float sinX = sheared ? std::sin(skX) : sinY;
    const auto scX = static_cast<float>(t.scX);
    const auto scY = static_cast<float>(t.scY);
    return {cosY * scX, sinY * scX, -sinX * scY, cosX * scY, static_cast<float>(t.x), static_cast<float>(t.y)};
}

Bone::Bone(const BoneData& data, Bone* parent) : _data(data), _parent(parent), _local(data.transform) { pose(_local); }

float Bone::globalRotation() const { return std::atan2(_global.b, _global.a); }

Armature* Bone::childArmature() const {
    for (const Slot* slot : _slots) {
        if (Armature* shown = slot->childArmature()) return shown;
    }
    for (const Slot* slot : _slots) {
        if (Armature* any = slot->firstChildArmature()) return any;
    }
    return nullptr;
}

void Bone::setVisible(bool visible) {
    _visible = visible;
    for (Slot* slot : _slots) slot->refreshVisibility();
}

bool Bone::holds(const TransformData& local) const {
    // Most bones hold still from frame to frame: the same pose under the same parent pose
    // gives the same global matrix, without the trigonometry.
    return _posed && local == _local && (_parent != nullptr ? _parent->_poseVersion : 0) == _parentVersionUsed;
}

void Bone::pose(const TransformData& local) {
    if (!holds(local)) take(local, globalFor(local));
}

void Bone::restore(const TransformData& local, const Matrix& global) {
    if (!holds(local)) take(local, global);
}

void Bone::take(const TransformData& local, const Matrix& global) {
    _local = local;
    _parentVersionUsed = _parent != nullptr ? _parent->_poseVersion : 0;
    _posed = true;
    _global = global;
    ++_poseVersion;
}

Matrix Bone::globalFor(const TransformData& local) const {
    if (_parent == nullptr) return matrixOf(local);
    const Matrix& parent = _parent->_global;
    // The parent's angles are needed only when one of its turn and scale passes on without the other.
    const auto parentAngles = [&parent] {
        std::pair<double, double> angles;
        axisAngles(parent, angles.first, angles.second);
        return angles;
    };

    if (_data.inheritScale) {
        TransformData own = local;
        if (!_data.inheritRotation) {
            // Undo the parent's turn so that only its scale and position carry over.
            const double parentSkY = parentAngles().second;
            own.skX -= parentSkY;
            own.skY -= parentSkY;
        }
        return matrixOf(own) * parent;
    }
    // Without the parent's scale: the position goes through the parent's full transform, the
    // angles add up, the scale is the bone's own.
    TransformData own = local;
    const Point origin = parent.transformPoint(static_cast<float>(local.x), static_cast<float>(local.y));
    own.x = origin.x;
    own.y = origin.y;
    if (_data.inheritRotation) {
        const auto [parentSkX, parentSkY] = parentAngles();
        own.skX += parentSkX;
        own.skY += parentSkY;
    }
    return matrixOf(own);
}

}  // namespace engine::skeleton
