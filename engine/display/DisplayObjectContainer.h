#pragma once

#include "engine/display/DisplayObject.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Texture;

/// A display object holding children, drawn in index order (index 0 at the back). The
/// container owns its children. Children may be removed (and destroyed) while events are
/// dispatched or while the container is drawn or updated.
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    /// Adds `child` on top and returns it (null adds nothing and returns null). The container
    /// takes ownership; use `moveChild` to re-parent an object already in a container.
    template <class T>
    T* addChild(std::unique_ptr<T> child) {
        T* raw = child.get();
        addChildAtImpl(std::unique_ptr<DisplayObject>(std::move(child)), _children.size());
        return raw;
    }
    /// Adds `child` at `index` (clamped to 0..numChildren) and returns it.
    template <class T>
    T* addChildAt(std::unique_ptr<T> child, std::size_t index) {
        T* raw = child.get();
        addChildAtImpl(std::unique_ptr<DisplayObject>(std::move(child)), index);
        return raw;
    }
    /// Moves a child of another container (or of this one) to the top of this container.
    void moveChild(DisplayObject* child);

    /// Takes `child` out and hands it back (null when it is not a child, or when a listener of
    /// its removal events took it out or destroyed it first). The same removal asked again from
    /// such a listener takes the child out at once, without sending the events a second time.
    /// Dropping the result destroys the child at once, which the engine's dispatch tolerates;
    /// a callback that goes on using the child should call `removeFromParent` instead.
    std::unique_ptr<DisplayObject> removeChild(DisplayObject* child);
    /// Takes the child at `index` out (null when out of range).
    std::unique_ptr<DisplayObject> removeChildAt(std::size_t index);
    /// Removes and destroys the children from `begin` to `end` (inclusive; −1 = the last);
    /// inside a callback they are destroyed when it returns, as with `removeFromParent`.
    void removeChildren(std::size_t begin = 0, std::ptrdiff_t end = -1);

    [[nodiscard]] std::size_t numChildren() const { return _children.size(); }
    /// The child at `index`, or null when out of range.
    [[nodiscard]] DisplayObject* getChildAt(std::size_t index) const {
        return index < _children.size() ? _children[index].get() : nullptr;
    }
    /// The first child called `name`, or null.
    [[nodiscard]] DisplayObject* getChildByName(std::string_view name) const;
    /// The index of `child`, or −1.
    [[nodiscard]] std::ptrdiff_t getChildIndex(const DisplayObject* child) const;
    /// Moves `child` to `index` (clamped); does nothing for a non-child.
    void setChildIndex(DisplayObject* child, std::size_t index);
    void swapChildren(DisplayObject* first, DisplayObject* second);
    /// True for the container itself and for every descendant.
    [[nodiscard]] bool contains(const DisplayObject* object) const;

    /// Clips the children to a rectangle in this container's space (touches outside it miss).
    void setClipRect(std::optional<Rectangle> clip) { _clipRect = clip; }
    [[nodiscard]] const std::optional<Rectangle>& clipRect() const { return _clipRect; }
    /// Draws the children only where `mask` (placed at this container's (0, 0)) is opaque.
    void setMask(std::shared_ptr<Texture> mask) { _mask = std::move(mask); }
    [[nodiscard]] const std::shared_ptr<Texture>& mask() const { return _mask; }

    [[nodiscard]] Rectangle getBounds(const DisplayObject* targetSpace) const override;
    [[nodiscard]] DisplayObject* hitTest(Point localPoint) override;
    void render(RenderContext& context) override;

    /// Sends `event` to this container and every descendant (no bubbling), depth first.
    /// Objects removed from this tree or destroyed during the broadcast are skipped.
    void broadcastEvent(Event& event);

private:
    void addChildAtImpl(std::unique_ptr<DisplayObject> child, std::size_t index);
    /// REMOVED (bubbling) to `child`, then REMOVED_FROM_STAGE to its subtree when on a stage.
    void sendRemovalEvents(DisplayObject* child);
    void collectListeners(std::string_view type, std::vector<std::pair<DisplayObject*, std::weak_ptr<const void>>>& out);

    std::vector<std::unique_ptr<DisplayObject>> _children;
    std::optional<Rectangle> _clipRect;
    std::shared_ptr<Texture> _mask;
};

/// The plain container.
class Sprite : public DisplayObjectContainer {};

}  // namespace engine
