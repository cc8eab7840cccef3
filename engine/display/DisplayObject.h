#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/event/EventDispatcher.h"

#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DisplayObjectContainer;
class RenderContext;
class Stage;

/// A node of the display list. Coordinates are in points of the parent's space; the object's
/// own transform is: move by −pivot, scale, rotate (radians, clockwise on screen), move to
/// (x, y). Owned by its parent container (or by whoever holds it before it is added).
class DisplayObject : public EventDispatcher {
public:
    DisplayObject() = default;
    ~DisplayObject() override;

    [[nodiscard]] float x() const { return _x; }
    [[nodiscard]] float y() const { return _y; }
    void setX(float x) { _x = x; }
    void setY(float y) { _y = y; }
    void setPosition(float x, float y) { _x = x; _y = y; }
    [[nodiscard]] float pivotX() const { return _pivotX; }
    [[nodiscard]] float pivotY() const { return _pivotY; }
    void setPivotX(float v) { _pivotX = v; }
    void setPivotY(float v) { _pivotY = v; }
    void setPivot(float px, float py) { _pivotX = px; _pivotY = py; }
    /// Puts the pivot at the centre of the object's own bounds.
    void alignPivotToCenter();
    [[nodiscard]] float scaleX() const { return _scaleX; }
    [[nodiscard]] float scaleY() const { return _scaleY; }
    void setScaleX(float v) { _scaleX = v; }
    void setScaleY(float v) { _scaleY = v; }
    void setScale(float v) { _scaleX = v; _scaleY = v; }
    /// Rotation in radians, normalised to −π..π.
    [[nodiscard]] float rotation() const { return _rotation; }
    void setRotation(float radians) {
        // Most setters pass angles already in range (NaN is not, and is refused below).
        if (radians >= -kPi && radians <= kPi) {
            _rotation = radians;
        } else {
            setRotationOutOfRange(radians);
        }
    }
    /// Opacity 0..1 (clamped), multiplied down the tree.
    [[nodiscard]] float alpha() const { return _alpha; }
    void setAlpha(float alpha);
    [[nodiscard]] bool visible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }
    /// Whether the object (and its children) can be the target of touches.
    [[nodiscard]] bool touchable() const { return _touchable; }
    void setTouchable(bool touchable) { _touchable = touchable; }
    [[nodiscard]] const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    /// A colour transform for this object and its children (used by the tint tween).
    [[nodiscard]] const ColorTransform& colorTransform() const { return _colorTransform; }
    void setColorTransform(const ColorTransform& ct) { _colorTransform = ct; }

    /// Width and height of the bounds in the parent's space; setting scales to fit.
    [[nodiscard]] float width() const;
    [[nodiscard]] float height() const;
    void setWidth(float width);
    void setHeight(float height);

    /// The container holding this object, or null.
    [[nodiscard]] DisplayObjectContainer* parent() const { return _parent; }
    /// The topmost ancestor (this object when it has no parent).
    [[nodiscard]] DisplayObject* root();
    /// The stage this object is on, or null.
    [[nodiscard]] Stage* stage();
    /// Removes this object from its parent (sending the removal events) and destroys it: at
    /// once outside callbacks, else when the outermost running callback returns, so a listener
    /// may remove its own object and go on using it until it returns (see `CallbackScope`).
    /// Does nothing for an object without a parent.
    void removeFromParent();

    /// The transform from this object's space to its parent's.
    [[nodiscard]] Matrix transformationMatrix() const;
    /// The transform from this object's space to `targetSpace` (null: the root's space).
    [[nodiscard]] Matrix transformationMatrixTo(const DisplayObject* targetSpace) const;
    /// The bounds of this object in `targetSpace` (null: the root's space).
    [[nodiscard]] virtual Rectangle getBounds(const DisplayObject* targetSpace) const = 0;
    /// The topmost visible, touchable object at `localPoint` (this object's space), or null.
    [[nodiscard]] virtual DisplayObject* hitTest(Point localPoint);
    /// From this object's space to the root's space (stage points on the stage) and back.
    [[nodiscard]] Point localToGlobal(Point local) const;
    [[nodiscard]] Point globalToLocal(Point global) const;

    /// Draws the object; the context holds the transform to device pixels for this object
    /// (already including its own transform), its final alpha and colour transform.
    virtual void render(RenderContext& context) = 0;

    /// Reads or writes a tweenable property by name ("x", "y", "scaleX", "scaleY", "scale",
    /// "rotation", "alpha", "pivotX", "pivotY", "width", "height"); subclasses add theirs.
    /// Unknown names answer nullopt / false.
    [[nodiscard]] virtual std::optional<float> property(std::string_view name) const;
    virtual bool setProperty(std::string_view name, float value);

    /// The stage owning this root, if this object is the root of a stage's tree.
    [[nodiscard]] virtual Stage* ownStage() { return nullptr; }

    /// Whether this object or one of its descendants has a listener of `type` (broadcasts
    /// pass by the branches that have none).
    [[nodiscard]] bool hasListenerInSubtree(std::string_view type) const { return subtreeListenerCount(type) > 0; }
    /// How many listeners of `type` this object and its descendants have.
    [[nodiscard]] int subtreeListenerCount(std::string_view type) const;

protected:
    [[nodiscard]] EventDispatcher* bubbleParent() const override;
    void listenersChanged(std::string_view type, int delta) override;

private:
    friend class DisplayObjectContainer;
    static constexpr float kPi = std::numbers::pi_v<float>;
    void setRotationOutOfRange(float radians);
    void setParent(DisplayObjectContainer* parent) { _parent = parent; }
    /// Adds the listener counts of a subtree joining (+1) or leaving (−1) to this object and its ancestors.
    void addSubtreeListeners(const DisplayObject& subtree, int sign);
    void countSubtreeListeners(std::string_view type, int delta);

    struct ListenerCount {
        std::string type;
        int count;
    };

    float _x = 0.0f;
    float _y = 0.0f;
    float _pivotX = 0.0f;
    float _pivotY = 0.0f;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    float _alpha = 1.0f;
    bool _visible = true;
    bool _touchable = true;
    bool _beingRemoved = false;  // its container is sending the removal events
    std::string _name;
    ColorTransform _colorTransform;
    DisplayObjectContainer* _parent = nullptr;
    std::vector<ListenerCount> _subtreeListeners;  // listeners of this object and its descendants, by type
};

}  // namespace engine
