#include "engine/skeleton/Bone.h"

#include "engine/skeleton/Armature.h"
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

MatrixInputs matrixInputsOf(const TransformData& t) {
    // Single precision, as the matrix keeps it.
    return {static_cast<float>(t.skX * kRadiansPerDegree),
            static_cast<float>(t.skY * kRadiansPerDegree),
            static_cast<float>(t.scX),
            static_cast<float>(t.scY),
            static_cast<float>(t.x),
            static_cast<float>(t.y),
            t.skX != t.skY};
}

Matrix matrixOf(const MatrixInputs& t) {
    // Unsheared axes (the usual case) turn by one angle, so one sine and cosine serve both.
    const float cosY = std::cos(t.skY);
    const float sinY = std::sin(t.skY);
    const float cosX = t.sheared ? std::cos(t.skX) : cosY;
    const float sinX = t.sheared ? std::sin(t.skX) : sinY;
    return {cosY * t.scX, sinY * t.scX, -sinX * t.scY, cosX * t.scY, t.x, t.y};
}

Matrix matrixOf(const TransformData& t) { return matrixOf(matrixInputsOf(t)); }

Bone::Bone(const BoneData& data, Bone* parent, const Armature& owner)
    : _data(data), _parent(parent), _owner(owner), _local(data.transform) {
    pose(_local);
}

void Bone::settled() const { _owner.settleBones(); }

float Bone::globalRotation() const {
    settled();
    return std::atan2(_global.b, _global.a);
}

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

bool Bone::placesAlike(const TransformData& first, const TransformData& second) const {
    if (first == second) return true;
    // With both inherited (or no parent) the global matrix is the parent's times matrixOf(local),
    // which reads the local pose only through its inputs; otherwise the local pose is mixed
    // with the parent's angles at full precision first.
    return (_parent == nullptr || (_data.inheritRotation && _data.inheritScale)) &&
           matrixInputsOf(first) == matrixInputsOf(second);
}

bool Bone::holds(const TransformData& local) const {
    // Most bones hold still from frame to frame: the same pose under the same parent pose
    // gives the same global matrix, without the trigonometry.
    return _posed && local == _local && (_parent != nullptr ? _parent->_poseVersion : 0) == _parentVersionUsed;
}

void Bone::pose(const TransformData& local) {
    if (!holds(local)) take(local, globalFor(local));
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
