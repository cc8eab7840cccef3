#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::vector<std::string> childNames(const DisplayObjectContainer& c) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < c.numChildren(); ++i) names.push_back(c.getChildAt(i)->name());
    return names;
}

std::unique_ptr<Quad> named(const char* name) {
    auto q = std::make_unique<Quad>(1.0f, 1.0f);
    q->setName(name);
    return q;
}

TEST(Container, ChildOrderIndexAndRemoval) {
    Sprite box;
    Quad* a = box.addChild(named("a"));
    Quad* b = box.addChild(named("b"));
    box.addChildAt(named("c"), 0);
    box.addChildAt(named("d"), 99);  // clamped to the top
    EXPECT_EQ(childNames(box), (std::vector<std::string>{"c", "a", "b", "d"}));
    EXPECT_EQ(a->parent(), &box);
    EXPECT_EQ(box.getChildByName("b"), b);
    EXPECT_EQ(box.getChildByName("zz"), nullptr);
    EXPECT_EQ(box.getChildIndex(b), 2);

    box.setChildIndex(b, 0);
    EXPECT_EQ(childNames(box), (std::vector<std::string>{"b", "c", "a", "d"}));
    box.setChildIndex(b, 2);  // forward: those between move back a place
    EXPECT_EQ(childNames(box), (std::vector<std::string>{"c", "a", "b", "d"}));
    box.setChildIndex(box.getChildByName("c"), 99);  // clamped to the top
    EXPECT_EQ(childNames(box), (std::vector<std::string>{"a", "b", "d", "c"}));
    box.setChildIndex(b, 1);  // where it is already
    box.setChildIndex(box.getChildByName("c"), 0);
    EXPECT_EQ(childNames(box), (std::vector<std::string>{"c", "a", "b", "d"}));
    box.setChildIndex(b, 0);
    EXPECT_EQ(childNames(box), (std::vector<std::string>{"b", "c", "a", "d"}));

    std::unique_ptr<DisplayObject> taken = box.removeChild(a);
    ASSERT_EQ(taken.get(), a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(box.removeChild(a), nullptr);  // no longer a child
    EXPECT_EQ(box.removeChildAt(7), nullptr);

    box.removeChildren(0, 0);
    EXPECT_EQ(childNames(box), (std::vector<std::string>{"c", "d"}));
    box.removeChildren();
    EXPECT_EQ(box.numChildren(), 0u);
    EXPECT_EQ(box.addChild(std::unique_ptr<Quad>()), nullptr);
}

TEST(Container, ContainsAndMoveBetweenParents) {
    Sprite root;
    auto* left = root.addChild(std::make_unique<Sprite>());
    auto* right = root.addChild(std::make_unique<Sprite>());
    Quad* q = left->addChild(named("q"));
    EXPECT_TRUE(root.contains(q));
    EXPECT_TRUE(root.contains(&root));
    EXPECT_FALSE(right->contains(q));

    right->moveChild(q);
    EXPECT_EQ(q->parent(), right);
    EXPECT_EQ(left->numChildren(), 0u);
    left->moveChild(&root);  // the root has no parent: nothing happens
    right->moveChild(right);
    EXPECT_EQ(root.numChildren(), 2u);
}

TEST(Container, StageEventsReachTheWholeSubtree) {
    Stage stage;
    auto subtree = std::make_unique<Sprite>();
    Quad* leaf = subtree->addChild(named("leaf"));
    std::vector<std::string> seen;
    leaf->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { seen.push_back("leaf added"); });
    leaf->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { seen.push_back("leaf removed"); });

    Sprite offStage;
    offStage.addChild(std::make_unique<Sprite>());  // no stage: no event
    Sprite* onStage = stage.addChild(std::move(subtree));
    EXPECT_EQ(leaf->stage(), &stage);
    std::unique_ptr<DisplayObject> back = stage.removeChild(onStage);
    EXPECT_EQ(leaf->stage(), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf added", "leaf removed"}));
}

TEST(Container, BroadcastsReachListenersInTreeOrderWhereverTheyJoinedOrMoved) {
    // Broadcasts skip branches without listeners of the type, so the tree must keep track of
    // listeners added deep inside, brought in with a subtree, moved away, or removed.
    Sprite root;
    std::string seen;
    const auto tag = [&seen](const char* name) { return [&seen, name](Event&) { seen += name; }; };
    auto* left = root.addChild(std::make_unique<Sprite>());
    auto* right = root.addChild(std::make_unique<Sprite>());
    Quad* deep = left->addChild(std::make_unique<Sprite>())->addChild(named("deep"));
    deep->addEventListener(Event::ENTER_FRAME, tag("d"));
    auto branch = std::make_unique<Sprite>();
    branch->addChild(named("leaf"))->addEventListener(Event::ENTER_FRAME, tag("l"));
    branch->addEventListener(Event::CHANGE, tag("x"));  // another type: never sent here
    Sprite* joined = right->addChild(std::move(branch));
    root.addEventListener(Event::ENTER_FRAME, tag("r"));
    const auto broadcast = [&] {
        seen.clear();
        EnterFrameEvent tick(0.0);
        root.broadcastEvent(tick);
        return seen;
    };
    EXPECT_EQ(broadcast(), "rdl");

    left->moveChild(joined);  // now after the branch holding "deep"
    EXPECT_EQ(broadcast(), "rdl");
    root.setChildIndex(right, 0);
    left->setChildIndex(joined, 0);
    EXPECT_EQ(broadcast(), "rld");

    std::unique_ptr<DisplayObject> away = left->removeChild(joined);
    EXPECT_EQ(broadcast(), "rd");
    const EventDispatcher::ListenerId id = deep->addEventListener(Event::ENTER_FRAME, tag("e"));
    EXPECT_EQ(broadcast(), "rde");
    EXPECT_TRUE(deep->removeEventListener(id));
    deep->removeEventListeners(Event::ENTER_FRAME);
    EXPECT_EQ(broadcast(), "r");
    EXPECT_FALSE(left->hasListenerInSubtree(Event::ENTER_FRAME));
    right->addChild(std::move(away));
    EXPECT_EQ(broadcast(), "rl");
}

TEST(Container, ListenerOfRemovalMayDestroyTheChildFirst) {
    Sprite root;
    Quad* q = root.addChild(named("q"));
    bool once = false;
    q->addEventListener(Event::REMOVED, [&root, &once, q](Event&) {
        if (!std::exchange(once, true)) root.removeChild(q);  // destroys q inside the outer removal
    });
    EXPECT_EQ(root.removeChild(q), nullptr);  // the listener's removal won; the object is gone
    EXPECT_EQ(root.numChildren(), 0u);
}

TEST(Container, ListenerThatRemovesTheSameChildEveryTimeEndsAfterOneRoundOfEvents) {
    // Each listener removes the child again whenever it hears of the removal.
    for (const std::string_view type : {Event::REMOVED, Event::REMOVED_FROM_STAGE}) {
        Stage stage;
        Quad* q = stage.addChild(named("q"));
        int heard = 0;
        q->addEventListener(type, [&stage, &heard, q](Event&) {
            ++heard;
            stage.removeChild(q);
        });
        EXPECT_EQ(stage.removeChild(q), nullptr) << type;  // the listener's removal dropped it
        EXPECT_EQ(stage.numChildren(), 0u) << type;
        EXPECT_EQ(heard, 1) << type;
    }
}

TEST(Container, ListenerOfRemovalMayMoveTheChildElsewhere) {
    Sprite root;
    auto* from = root.addChild(std::make_unique<Sprite>());
    auto* to = root.addChild(std::make_unique<Sprite>());
    Quad* q = from->addChild(named("q"));
    int removals = 0;
    q->addEventListener(Event::REMOVED, [&, q](Event&) {
        if (++removals == 1) to->moveChild(q);
    });
    EXPECT_EQ(from->removeChild(q), nullptr);
    EXPECT_EQ(q->parent(), to);
    // Once moved, it is an ordinary child again: its next removal sends the events.
    EXPECT_EQ(to->removeChild(q).get(), q);
    EXPECT_EQ(removals, 2);
}

TEST(Container, ClipLimitsHitsAndBounds) {
    Sprite root;
    auto* clipped = root.addChild(std::make_unique<Sprite>());
    clipped->addChild(std::make_unique<Quad>(100.0f, 100.0f));
    clipped->setClipRect(Rectangle{0, 0, 50, 50});
    EXPECT_NE(root.hitTest({25, 25}), nullptr);
    EXPECT_EQ(root.hitTest({75, 75}), nullptr);
    EXPECT_EQ(clipped->getBounds(&root), (Rectangle{0, 0, 50, 50}));
}

}  // namespace
}  // namespace engine
