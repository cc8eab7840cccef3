/*
 * Pins down the order in which listeners run and what they may do while an event is on its way.
 * Events start at a dispatcher and, when they bubble, climb from a display object through its
 * parents. Listeners leave marks in local vectors and counters, and the tests compare those marks
 * with the expected sequence. Two of the tests change the listener lists or the display tree from
 * inside a handler, which the dispatcher has to survive.
 */
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"
#include "engine/event/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(EventDispatcher, BubblesUpTheParentsWithTargetAndCurrentTarget) {
    Sprite root;
    auto* middle = root.addChild(std::make_unique<Sprite>());
    auto* leaf = middle->addChild(std::make_unique<Quad>(1.0f, 1.0f));
    std::vector<std::string> visits;
    // Makes a listener that logs its owner's name, with "(target)" added where the event started.
    // It keeps only the pointer who, so pass string literals, and visits has to outlive the
    // objects that hold the listener.
    const auto record = [&visits](const char* who) {
        return [&visits, who](Event& e) {
            visits.push_back(std::string(who) + (e.target() == e.currentTarget() ? "(target)" : ""));
        };
    };
    leaf->addEventListener("poke", record("leaf"));
    middle->addEventListener("poke", record("middle"));
    root.addEventListener("poke", record("root"));

    leaf->dispatchEventWith("poke", true);
    EXPECT_EQ(visits, (std::vector<std::string>{"leaf(target)", "middle", "root"}));

    visits.clear();
    leaf->dispatchEventWith("poke", false);
    EXPECT_EQ(visits, (std::vector<std::string>{"leaf(target)"}));

    visits.clear();
    // Stopping acts between objects: the event does not climb on to root, whose listener therefore
    // leaves no mark.
    middle->addEventListener("poke", [](Event& e) { e.stopPropagation(); });
    leaf->dispatchEventWith("poke", true);
    EXPECT_EQ(visits, (std::vector<std::string>{"leaf(target)", "middle"}));  // middle's other listener still ran
}

TEST(EventDispatcher, ListenersMayRemoveThemselvesOrOthersMidEvent) {
    EventDispatcher dispatcher;
    std::vector<int> calls;
    // The ids are declared ahead and captured by reference, because a listener's id is known only
    // once addEventListener has returned, after the lambda was made.
    EventDispatcher::ListenerId self = 0;
    EventDispatcher::ListenerId third = 0;
    self = dispatcher.addEventListener("go", [&](Event&) {
        calls.push_back(1);
        dispatcher.removeEventListener(self);
        dispatcher.removeEventListener(third);  // has not run yet: skipped this time
    });
    dispatcher.addEventListener("go", [&](Event&) { calls.push_back(2); });
    third = dispatcher.addEventListener("go", [&](Event&) { calls.push_back(3); });
    dispatcher.addEventListener("go", [&](Event&) {
        calls.push_back(4);
        dispatcher.addEventListener("go", [&](Event&) { calls.push_back(5); });  // not in this dispatch
    });

    dispatcher.dispatchEventWith("go");
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 4}));
    calls.clear();
    // Listeners 1 and 3 are gone and the 5 added last time now runs. Listener 4 adds a second 5
    // during this round, which again has to wait, so 5 appears once.
    dispatcher.dispatchEventWith("go");
    EXPECT_EQ(calls, (std::vector<int>{2, 4, 5}));

    EXPECT_TRUE(dispatcher.hasEventListener("go"));
    dispatcher.removeEventListeners("go");
    EXPECT_FALSE(dispatcher.hasEventListener("go"));
    // An id that belongs to no listener is reported with false and is not an error.
    EXPECT_FALSE(dispatcher.removeEventListener(123456));
}

TEST(EventDispatcher, HandlerMayDestroyAChildOfTheBubblingChain) {
    Sprite root;
    auto* parent = root.addChild(std::make_unique<Sprite>());
    auto* child = parent->addChild(std::make_unique<Quad>(1.0f, 1.0f));
    int childRuns = 0;
    int rootRuns = 0;
    child->addEventListener("tap", [&](Event&) {
        // Count first: after the removal both parent and child are dangling, and nothing may be
        // reached through them.
        ++childRuns;
        root.removeChild(parent);  // destroys parent and child while the child's listeners run
    });
    child->addEventListener("tap", [&](Event&) { ++childRuns; });
    root.addEventListener("tap", [&](Event&) { ++rootRuns; });

    child->dispatchEventWith("tap", true);
    EXPECT_EQ(childRuns, 1);  // the destroyed child's second listener is skipped
    EXPECT_EQ(rootRuns, 1);   // the surviving root still hears the bubble
    EXPECT_EQ(root.numChildren(), 0u);
}

// The sender owns the event and passes it by reference, so a flag set by a listener can still be
// read after dispatchEvent returns. That is how a sender learns whether to go on with its default
// action.
TEST(EventDispatcher, PreventDefaultIsSeenByTheSender) {
    EventDispatcher dispatcher;
    dispatcher.addEventListener("back", [](Event& e) { e.preventDefault(); });
    Event event("back");
    dispatcher.dispatchEvent(event);
    EXPECT_TRUE(event.isDefaultPrevented());
}

}  // namespace
}  // namespace engine
