#include "engine/display/DisplayObjectContainer.h"

#include "engine/display/Stage.h"
#include "engine/event/DeferredDestruction.h"
#include "engine/render/RenderContext.h"
#include "engine/texture/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children go first, while their parent is still a whole container.
    for (auto& child : _children) {
        child->setParent(nullptr);
    }
    _children.clear();
}

void DisplayObjectContainer::addChildAtImpl(std::unique_ptr<DisplayObject> child, std::size_t index) {
    if (!child) {
        return;
    }
    DisplayObject* raw = child.get();
    index = std::min(index, _children.size());
    raw->setParent(this);
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    addSubtreeListeners(*raw, 1);

    const auto life = raw->lifeWatch();
    raw->dispatchEventWith(Event::ADDED, true);
    if (!life.expired() && raw->stage() != nullptr) {
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(raw)) {
            Event event(Event::ADDED_TO_STAGE);
            container->broadcastEvent(event);
        } else {
            raw->dispatchEventWith(Event::ADDED_TO_STAGE);
        }
    }
}

void DisplayObjectContainer::moveChild(DisplayObject* child) {
    if (child == nullptr || child == this || child->parent() == nullptr) {
        return;
    }
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child); asContainer && asContainer->contains(this)) {
        return;  // would make a cycle
    }
    std::unique_ptr<DisplayObject> owned = child->parent()->removeChild(child);
    if (owned) {
        addChildAtImpl(std::move(owned), _children.size());
    }
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    if (getChildIndex(child) < 0) {
        return nullptr;
    }
    const auto life = child->lifeWatch();
    // A listener of the removal events that removes the same child again gets it at once,
    // without a second round of events (which would recurse without end).
    if (!child->_beingRemoved) {
        child->_beingRemoved = true;
        sendRemovalEvents(child);
        if (life.expired()) {
            return nullptr;
        }
        child->_beingRemoved = false;
    }
    // A listener may have removed or moved it already; look it up again.
    const std::ptrdiff_t index = getChildIndex(child);
    if (index < 0) {
        return nullptr;
    }
    std::unique_ptr<DisplayObject> owned = std::move(_children[static_cast<std::size_t>(index)]);
    _children.erase(_children.begin() + index);
    owned->setParent(nullptr);
    addSubtreeListeners(*owned, -1);
    return owned;
}

void DisplayObjectContainer::sendRemovalEvents(DisplayObject* child) {
    const auto life = child->lifeWatch();
    child->dispatchEventWith(Event::REMOVED, true);
    if (!life.expired() && stage() != nullptr) {
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(child)) {
            Event event(Event::REMOVED_FROM_STAGE);
            container->broadcastEvent(event);
        } else {
            child->dispatchEventWith(Event::REMOVED_FROM_STAGE);
        }
    }
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(std::size_t index) {
    return removeChild(getChildAt(index));
}

void DisplayObjectContainer::removeChildren(std::size_t begin, std::ptrdiff_t end) {
    if (_children.empty()) {
        return;
    }
    std::size_t last = end < 0 ? _children.size() - 1 : static_cast<std::size_t>(end);
    last = std::min(last, _children.size() - 1);
    if (begin > last) {
        return;
    }
    // Collect first: listeners of the removal events may reorder the list.
    std::vector<DisplayObject*> doomed;
    for (std::size_t i = begin; i <= last; ++i) {
        doomed.push_back(_children[i].get());
    }
    std::vector<std::weak_ptr<const void>> lives;
    for (DisplayObject* d : doomed) {
        lives.push_back(d->lifeWatch());
    }
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        if (!lives[i].expired()) {
            destroyLater(removeChild(doomed[i]));
        }
    }
}

DisplayObject* DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->name() == name) {
            return child.get();
        }
    }
    return nullptr;
}

std::ptrdiff_t DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    if (child == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        if (_children[i].get() == child) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, std::size_t index) {
    const std::ptrdiff_t current = getChildIndex(child);
    if (current < 0) {
        return;
    }
    // Only the children between the two places move (depth sorting moves a child a place or two).
    const auto from = _children.begin() + current;
    const auto to = _children.begin() + static_cast<std::ptrdiff_t>(std::min(index, _children.size() - 1));
    if (from < to) {
        std::rotate(from, from + 1, to + 1);
    } else {
        std::rotate(to, from, from + 1);
    }
}

void DisplayObjectContainer::swapChildren(DisplayObject* first, DisplayObject* second) {
    const std::ptrdiff_t i = getChildIndex(first);
    const std::ptrdiff_t j = getChildIndex(second);
    if (i >= 0 && j >= 0) {
        std::swap(_children[static_cast<std::size_t>(i)], _children[static_cast<std::size_t>(j)]);
    }
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* node = object; node != nullptr; node = node->parent()) {
        if (node == this) {
            return true;
        }
    }
    return false;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    const Matrix toTarget = transformationMatrixTo(targetSpace);
    Rectangle bounds;
    bool any = false;
    for (const auto& child : _children) {
        const Rectangle childBounds = child->getBounds(targetSpace);
        if (!any) {
            bounds = childBounds;
            any = true;
        } else {
            const float l = std::min(bounds.left(), childBounds.left());
            const float t = std::min(bounds.top(), childBounds.top());
            bounds = {l, t, std::max(bounds.right(), childBounds.right()) - l,
                      std::max(bounds.bottom(), childBounds.bottom()) - t};
        }
    }
    if (!any) {
        const Point origin = toTarget.transformPoint(Point{});
        return {origin.x, origin.y, 0.0f, 0.0f};
    }
    if (_clipRect) {
        bounds = bounds.intersection(toTarget.transformRect(*_clipRect));
    }
    return bounds;
}

DisplayObject* DisplayObjectContainer::hitTest(Point localPoint) {
    if (!visible() || !touchable()) {
        return nullptr;
    }
    if (_clipRect && !_clipRect->contains(localPoint)) {
        return nullptr;
    }
    if (_mask) {
        const Rectangle maskBox = _mask->drawRect();
        if (!maskBox.contains(localPoint)) {
            return nullptr;
        }
    }
    for (std::size_t i = _children.size(); i-- > 0;) {
        DisplayObject* child = _children[i].get();
        if (!child->visible() || !child->touchable()) {
            continue;
        }
        const std::optional<Matrix> toChild = child->transformationMatrix().inverted();
        if (!toChild) {
            continue;
        }
        if (DisplayObject* hit = child->hitTest(toChild->transformPoint(localPoint))) {
            return hit;
        }
    }
    return nullptr;
}

void DisplayObjectContainer::render(RenderContext& context) {
    const bool clips = _clipRect.has_value();
    if (clips) {
        context.pushClip(*_clipRect);
    }
    if (_mask) {
        context.pushMask(*_mask);
    }
    const RenderContext::State saved = context.state();
    for (std::size_t i = 0; i < _children.size(); ++i) {
        DisplayObject* child = _children[i].get();
        if (!child->visible() || child->alpha() <= 0.0f || child->scaleX() == 0.0f || child->scaleY() == 0.0f) {
            continue;
        }
        context.setState({child->transformationMatrix() * saved.matrix, saved.alpha * child->alpha(),
                          saved.colorTransform.concat(child->colorTransform())});
        child->render(context);
    }
    context.setState(saved);
    if (_mask) {
        context.popMask();
    }
    if (clips) {
        context.popClip();
    }
}

void DisplayObjectContainer::collectListeners(std::string_view type,
                                              std::vector<std::pair<DisplayObject*, std::weak_ptr<const void>>>& out) {
    // Listeners are few and most branches hold none: the walk goes only where the counts say
    // there are some, and stops once it has found them all.
    int remaining = subtreeListenerCount(type);
    if (remaining > 0 && hasEventListener(type)) {
        out.emplace_back(this, lifeWatch());
        remaining -= listenerCount(type);
    }
    for (std::size_t i = 0; i < _children.size() && remaining > 0; ++i) {
        DisplayObject* child = _children[i].get();
        const int inChild = child->subtreeListenerCount(type);
        if (inChild == 0) {
            continue;
        }
        remaining -= inChild;
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(child)) {
            container->collectListeners(type, out);
        } else {
            out.emplace_back(child, child->lifeWatch());
        }
    }
}

void DisplayObjectContainer::broadcastEvent(Event& event) {
    std::vector<std::pair<DisplayObject*, std::weak_ptr<const void>>> listeners;
    collectListeners(event.type(), listeners);
    for (auto& [object, life] : listeners) {
        // Destroyed ones are skipped, and so are those a listener took out of this tree.
        if (!life.expired() && contains(object)) {
            object->dispatchEvent(event);
        }
    }
}

}  // namespace engine
