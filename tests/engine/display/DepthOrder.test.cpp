// A run of children sorted again and again from its last order: always the order a full sort
// with ties in list order gives, and placed at its child indices.
#include "engine/display/DepthOrder.h"
#include "engine/display/DisplayObjectContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace engine {
namespace {

TEST(DepthOrder, EverySortIsTheFullSortWithTiesInListOrder) {
    Sprite container;
    container.addChild(std::make_unique<Sprite>());  // before the run
    std::vector<DisplayObject*> members;
    for (int i = 0; i < 40; ++i) members.push_back(container.addChild(std::make_unique<Sprite>()));
    container.addChild(std::make_unique<Sprite>());  // after the run
    const auto before = [](const DisplayObject& a, const DisplayObject& b) {
        if (a.y() != b.y()) return a.y() < b.y();
        return a.x() > b.x();
    };
    std::mt19937 random(7);
    DepthOrder order;
    for (int round = 0; round < 200; ++round) {
        // A few walk a little, now and then one jumps; many share a point (ties).
        for (DisplayObject* member : members) {
            const auto roll = random() % 10;
            if (round == 0 || roll == 0) {
                member->setPosition(static_cast<float>(random() % 5 * 10), static_cast<float>(random() % 4 * 10));
            } else if (roll < 4) {
                member->setPosition(member->x() + static_cast<float>(static_cast<int>(random() % 3) - 1), member->y());
            }
        }
        order.apply(container, 1, members, before);
        std::vector<std::size_t> expected(members.size());
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](std::size_t a, std::size_t b) { return before(*members[a], *members[b]); });
        for (std::size_t rank = 0; rank < expected.size(); ++rank) {
            ASSERT_EQ(container.getChildAt(1 + rank), members[expected[rank]]) << "round " << round << ", rank " << rank;
        }
    }
    EXPECT_EQ(container.numChildren(), members.size() + 2);
}

TEST(DepthOrder, ANewListOfMembersStartsAfresh) {
    Sprite container;
    auto* a = container.addChild(std::make_unique<Sprite>());
    auto* b = container.addChild(std::make_unique<Sprite>());
    auto* c = container.addChild(std::make_unique<Sprite>());
    const auto byY = [](const DisplayObject& first, const DisplayObject& second) { return first.y() < second.y(); };
    DepthOrder order;
    a->setY(2);
    b->setY(1);
    order.apply(container, 0, {a, b}, byY);
    EXPECT_EQ(container.getChildAt(0), b);
    c->setY(0);
    order.apply(container, 0, {c, a, b}, byY);
    EXPECT_EQ(container.getChildAt(0), c);
    EXPECT_EQ(container.getChildAt(1), b);
    EXPECT_EQ(container.getChildAt(2), a);
}

}  // namespace
}  // namespace engine
