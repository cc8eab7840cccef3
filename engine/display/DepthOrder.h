#pragma once

#include "engine/display/DisplayObjectContainer.h"

#include <cstddef>
#include <vector>

namespace engine {

/// Keeps a run of a container's children in an order worked out from the children themselves
/// (their positions, say), sorted again each time by insertion from the order found last time:
/// between two sorts most members move little or not at all, so the run is nearly in order and
/// the sort takes about one comparison per member. Members that `before` does not tell apart
/// keep their list order, so the order is the same as a full sort would give.
class DepthOrder {
public:
    /// Sorts `members` (in list order) with `before` (a strict weak order on two objects) and
    /// places them, in that order, at the child indices from `first` on in `container`; each
    /// move leaves the members already placed where they are. `members` must be children of
    /// `container`.
    template <class Before>
    void apply(DisplayObjectContainer& container, std::size_t first, const std::vector<DisplayObject*>& members, Before before) {
        if (_members != members) {
            _members = members;
            _order.clear();
            for (std::size_t i = 0; i < members.size(); ++i) _order.push_back({members[i], i});
        }
        const auto less = [&before](const Member& a, const Member& b) {
            if (before(*a.object, *b.object)) return true;
            return !before(*b.object, *a.object) && a.index < b.index;
        };
        for (std::size_t i = 1; i < _order.size(); ++i) {
            const Member moving = _order[i];
            std::size_t j = i;
            for (; j > 0 && less(moving, _order[j - 1]); --j) _order[j] = _order[j - 1];
            _order[j] = moving;
        }
        for (std::size_t rank = 0; rank < _order.size(); ++rank) {
            DisplayObject* child = _order[rank].object;
            if (container.getChildAt(first + rank) != child) container.setChildIndex(child, first + rank);
        }
    }

private:
    struct Member {
        DisplayObject* object;
        std::size_t index;  // in the members' list
    };
    std::vector<DisplayObject*> _members;
    std::vector<Member> _order;
};

}  // namespace engine
