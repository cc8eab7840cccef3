// Destroying an object from inside one of its own callbacks, for every kind of callback the
// engine makes. Each case runs twice: once through removeFromParent(), once by dropping the
// object its container hands back (destruction on the spot). Run under AddressSanitizer.

#include "engine/anim/Juggler.h"
#include "engine/backend/headless/FakeHttpClient.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/display/Button.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/event/TouchEvent.h"
#include "engine/platform/RepeatingTimer.h"
#include "engine/skeleton/Factory.h"
#include "engine/skeleton/WorldClock.h"
#include "engine/texture/Texture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using headless::HeadlessApp;
using skeleton::Armature;
using skeleton::WorldClock;

enum class Removal { RemoveFromParent, DropReturnedChild };

void destroy(DisplayObject& object, Removal removal) {
    if (removal == Removal::RemoveFromParent) {
        object.removeFromParent();
    } else {
        (void)object.parent()->removeChild(&object);  // the owner lets it go at once
    }
}

/// A screen: a display object owning what advances it, as the game's screens do.
struct Screen : Sprite {
    Juggler juggler;
    WorldClock clock;
};

// A host armature looping "idle" with an inner armature in its "face" slot that plays "blink"
// once per second; eight frames per second.
constexpr const char* kSkeleton = R"({"name": "kit", "frameRate": 8, "armature": [
  {"name": "host", "bone": [{"name": "root"}], "slot": [{"name": "face", "parent": "root"}],
   "skin": [{"slot": [{"name": "face", "display": [{"type": "armature", "name": "inner"}]}]}],
   "animation": [{"name": "idle", "duration": 2, "playTimes": 0}]},
  {"name": "inner", "bone": [{"name": "eye"}], "animation": [{"name": "blink", "duration": 8, "playTimes": 1}]}]})";

const skeleton::Factory& kit() {
    static const skeleton::Factory factory = [] {
        skeleton::Factory f;
        if (!f.parseSkeletonData(kSkeleton)) throw std::runtime_error("kit skeleton refused");
        return f;
    }();
    return factory;
}

std::shared_ptr<Texture> plainTexture(int width, int height) {
    auto page = std::make_shared<TextureSource>(width, height,
                                                std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 255));
    return Texture::fromSource(std::move(page), "plain");
}

struct Case {
    const char* name;
    /// Builds the scene on `app`, runs it, and checks what the survivors saw.
    std::function<void(HeadlessApp& app, Removal removal)> run;
};

const Case kCases[] = {
    {"TouchTargetRemovedThenAncestorAsksForTheTouch",
     [](HeadlessApp& app, Removal removal) {
         auto* popup = app.stage().addChild(std::make_unique<Sprite>());
         auto* close = popup->addChild(std::make_unique<Quad>(100.0f, 100.0f));
         const auto popupLife = popup->lifeWatch();
         close->addEventListener(TouchEvent::TOUCH, [&, close, popup](Event& e) {
             if (static_cast<TouchEvent&>(e).getTouch(close, TouchPhase::ENDED)) destroy(*popup, removal);
         });
         std::vector<bool> stageSawTouch;
         app.stage().addEventListener(TouchEvent::TOUCH, [&](Event& e) {
             stageSawTouch.push_back(static_cast<TouchEvent&>(e).getTouch(&app.stage()) != nullptr);
         });
         app.tap(50.0f, 50.0f);
         EXPECT_TRUE(popupLife.expired());
         // The press was on the stage; the release's target had left it by the time the stage heard it.
         EXPECT_EQ(stageSawTouch, (std::vector<bool>{true, false}));
     }},
    {"ButtonTriggeredClosesItsPopupWhileTheStageListens",
     [](HeadlessApp& app, Removal removal) {
         auto* popup = app.stage().addChild(std::make_unique<Sprite>());
         auto* ok = popup->addChild(std::make_unique<Button>(plainTexture(80, 40)));
         ok->addEventListener(Event::TRIGGERED, [&, popup](Event&) { destroy(*popup, removal); });
         int stageTouches = 0;
         app.stage().addEventListener(TouchEvent::TOUCH, [&](Event& e) {
             const auto& touch = static_cast<TouchEvent&>(e);
             if (touch.getTouch(&app.stage()) != nullptr || touch.interactsWith(&app.stage())) ++stageTouches;
         });
         app.tap(20.0f, 20.0f);
         EXPECT_EQ(app.stage().numChildren(), 0U);
         EXPECT_EQ(stageTouches, 1);  // only the press: the release's target was gone
     }},
    {"EnterFrameListenerRemovesItselfAndALaterSibling",
     [](HeadlessApp& app, Removal removal) {
         auto* first = app.stage().addChild(std::make_unique<Sprite>());
         auto* second = app.stage().addChild(std::make_unique<Sprite>());
         int secondFrames = 0;
         first->addEventListener(Event::ENTER_FRAME, [&, first, second](Event&) {
             destroy(*second, removal);
             destroy(*first, removal);
         });
         second->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++secondFrames; });
         app.step(2);
         EXPECT_EQ(app.stage().numChildren(), 0U);
         EXPECT_EQ(secondFrames, 0);
     }},
    {"ArmatureRemovedByItsLoopCompleteWhileCompleteIsQueued",
     [](HeadlessApp& app, Removal removal) {
         auto* inner = app.stage().addChild(kit().buildArmature("inner"));
         WorldClock clock;
         clock.add(inner);
         app.loop().addAnimatable(&clock);
         std::string heard;
         inner->addEventListener(Armature::LOOP_COMPLETE, [&, inner](Event&) {
             heard += "L";
             destroy(*inner, removal);
         });
         inner->addEventListener(Armature::COMPLETE, [&](Event&) { heard += "C"; });
         inner->animation().play("blink");
         app.step(10);  // the single pass ends at frame 30 of the loop (one second)
         app.step(30);
         EXPECT_EQ(app.stage().numChildren(), 0U);
         EXPECT_EQ(clock.size(), 0U);
         EXPECT_EQ(heard, "L");
     }},
    {"ArmatureCompleteClosesTheScreenOwningItsClock",
     [](HeadlessApp& app, Removal removal) {
         auto* screen = app.stage().addChild(std::make_unique<Screen>());
         app.juggler().add(&screen->clock);
         auto* leaving = screen->addChild(kit().buildArmature("inner"));
         auto* staying = screen->addChild(kit().buildArmature("inner"));
         screen->clock.add(leaving);
         screen->clock.add(staying);
         leaving->animation().play("blink");
         staying->animation().play("blink");
         leaving->addEventListener(Armature::COMPLETE, [&, screen](Event&) { destroy(*screen, removal); });
         app.step(40);
         EXPECT_EQ(app.stage().numChildren(), 0U);
     }},
    {"InnerArmatureEventRemovesItsHost",
     [](HeadlessApp& app, Removal removal) {
         auto* host = app.stage().addChild(kit().buildArmature("host"));
         WorldClock clock;
         clock.add(host);
         app.loop().addAnimatable(&clock);
         host->animation().play("idle");
         Armature* inner = host->getSlot("face")->childArmatureAt(0);
         ASSERT_NE(inner, nullptr);
         inner->addEventListener(Armature::COMPLETE, [&, host](Event&) { destroy(*host, removal); });
         inner->animation().play("blink");
         app.step(40);
         EXPECT_EQ(app.stage().numChildren(), 0U);
     }},
    {"TweenUpdateClosesTheScreenOwningItsJuggler",
     [](HeadlessApp& app, Removal removal) {
         auto* screen = app.stage().addChild(std::make_unique<Screen>());
         app.juggler().add(&screen->juggler);
         auto* picture = screen->addChild(std::make_unique<Quad>(10.0f, 10.0f));
         int completions = 0;
         screen->juggler.tween(picture, FrameLoop::FRAME_TIME, {{"x", 100.0f}},
                               TweenOptions()
                                   .withOnUpdate([&, screen] { destroy(*screen, removal); })
                                   .withOnComplete([&] { ++completions; }));
         screen->juggler.delayedCall([&] { ++completions; }, 0.0);
         app.step(3);
         EXPECT_EQ(app.stage().numChildren(), 0U);
         EXPECT_EQ(completions, 0);
     }},
    {"TweenCompleteRemovesItsTarget",
     [](HeadlessApp& app, Removal removal) {
         auto* picture = app.stage().addChild(std::make_unique<Quad>(10.0f, 10.0f));
         bool done = false;
         app.juggler().tween(picture, 0.1, {{"alpha", 0.0f}}, TweenOptions().withOnComplete([&, picture] {
             destroy(*picture, removal);
             done = true;
         }));
         app.step(5);
         EXPECT_TRUE(done);
         EXPECT_EQ(app.stage().numChildren(), 0U);
     }},
    {"DelayedCallClosesTheScreenOwningItsJuggler",
     [](HeadlessApp& app, Removal removal) {
         auto* screen = app.stage().addChild(std::make_unique<Screen>());
         app.juggler().add(&screen->juggler);
         int later = 0;
         screen->juggler.delayedCall([&, screen] { destroy(*screen, removal); }, 0.1);
         screen->juggler.delayedCall([&] { ++later; }, 0.1);
         app.step(5);
         EXPECT_EQ(app.stage().numChildren(), 0U);
         EXPECT_EQ(later, 0);
         EXPECT_EQ(app.juggler().numObjects(), 0U);
     }},
    {"MovieClipCompleteRemovesTheClip",
     [](HeadlessApp& app, Removal removal) {
         auto* clip = app.stage().addChild(std::make_unique<MovieClip>(
             std::vector<std::shared_ptr<Texture>>{plainTexture(4, 4), plainTexture(4, 4)}, 30.0f));
         app.juggler().add(clip);
         int completes = 0;
         clip->addEventListener(Event::COMPLETE, [&, clip](Event&) {
             ++completes;
             destroy(*clip, removal);
         });
         app.step(5);
         EXPECT_EQ(completes, 1);
         EXPECT_EQ(app.stage().numChildren(), 0U);
     }},
    {"RepeatingTimerTickClosesTheScreenOwningIt",
     [](HeadlessApp& app, Removal removal) {
         struct TimedScreen : Sprite {
             RepeatingTimer timer{0.1};
         };
         auto* screen = app.stage().addChild(std::make_unique<TimedScreen>());
         app.loop().addAnimatable(&screen->timer);
         int ticks = 0;
         screen->timer.onTick([&, screen](int) {
             ++ticks;
             destroy(*screen, removal);
         });
         screen->timer.start();
         app.step(10);
         EXPECT_EQ(ticks, 1);
         EXPECT_EQ(app.stage().numChildren(), 0U);
     }},
    {"HttpAnswerClosesTheScreenThatCancelsItsOtherRequest",
     [](HeadlessApp& app, Removal removal) {
         FakeHttpClient http;
         struct NetScreen : Sprite {
             explicit NetScreen(FakeHttpClient& client) : http(client) {}
             ~NetScreen() override { http.cancel(pendingRequest); }
             FakeHttpClient& http;
             HttpRequestId pendingRequest = 0;
             int answers = 0;
         };
         auto* screen = app.stage().addChild(std::make_unique<NetScreen>(http));
         const HttpRequestId first = http.get("http://127.0.0.1/a", 5.0, [&, screen](const HttpResponse&) {
             ++screen->answers;
             destroy(*screen, removal);
         });
         screen->pendingRequest = http.get("http://127.0.0.1/b", 5.0, [screen](const HttpResponse&) { ++screen->answers; });
         http.respond(first, 200, "one");
         http.respond(screen->pendingRequest, 200, "two");
         http.poll();
         EXPECT_EQ(app.stage().numChildren(), 0U);
         EXPECT_EQ(http.pending(), 0U);
     }},
};

class CallbackLifetime : public testing::TestWithParam<std::tuple<Case, Removal>> {};

TEST_P(CallbackLifetime, ObjectDestroyedInsideItsOwnCallback) {
    const auto& [c, removal] = GetParam();
    HeadlessApp app;
    c.run(app, removal);
    app.step(2);  // the frames after go on as usual
}

INSTANTIATE_TEST_SUITE_P(EveryCallbackKind, CallbackLifetime,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(Removal::RemoveFromParent, Removal::DropReturnedChild)),
                         [](const testing::TestParamInfo<std::tuple<Case, Removal>>& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) == Removal::RemoveFromParent ? "_RemoveFromParent"
                                                                                           : "_DropReturnedChild");
                         });

TEST(DeferredDestruction, AListenerMayUseItsObjectAfterRemoveFromParentUntilItReturns) {
    Sprite root;
    struct Popup : Sprite {
        int closedCount = 0;
    };
    auto* popup = root.addChild(std::make_unique<Popup>());
    const auto life = popup->lifeWatch();
    bool aliveInsideListener = false;
    popup->addEventListener("close", [&, popup](Event&) {
        popup->removeFromParent();
        ++popup->closedCount;  // the popup's own memory, after its removal
        aliveInsideListener = !life.expired() && popup->parent() == nullptr;
    });
    popup->dispatchEventWith("close");
    EXPECT_TRUE(aliveInsideListener);
    EXPECT_TRUE(life.expired());  // gone once the listener returned
    EXPECT_EQ(root.numChildren(), 0U);

    auto* child = root.addChild(std::make_unique<Sprite>());
    child->removeFromParent();  // outside any callback: at once
    EXPECT_EQ(root.numChildren(), 0U);
}

TEST(OwnedCallbacks, CallsTiedToAnOwnerAreDroppedWhenItGoes) {
    Juggler juggler;
    auto owner = std::make_unique<LifeToken>();
    int once = 0;
    int repeated = 0;
    int unowned = 0;
    juggler.delayedCall([&] { ++once; }, 0.5, owner->watch());
    juggler.repeatCall([&] { ++repeated; }, 0.1, 0, owner->watch());
    juggler.delayedCall([&] { ++unowned; }, 0.5);
    for (int i = 0; i < 3; ++i) juggler.advanceTime(0.1);
    EXPECT_EQ(repeated, 3);
    owner.reset();
    for (int i = 0; i < 5; ++i) juggler.advanceTime(0.1);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(unowned, 1);
    EXPECT_EQ(juggler.numObjects(), 0U);  // the endless repeat went with its owner
}

TEST(OwnedCallbacks, WhileAliveSilencesACallbackOfAGoneOwner) {
    FakeHttpClient http;
    auto screen = std::make_unique<Sprite>();
    int answers = 0;
    const HttpRequestId id = http.get("http://127.0.0.1/x", 5.0, whileAlive(screen->lifeWatch(), [&](const HttpResponse&) { ++answers; }));
    http.respond(id, 200, "late");
    screen.reset();
    http.poll();
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(http.pending(), 0U);
}

TEST(OwnedCallbacks, ATweensEndTiedToAGoneOwnerDoesNotRun) {
    Juggler juggler;
    Sprite picture;  // the tweened object outlives the owner of the tween's end
    Sprite other;
    auto owner = std::make_unique<Sprite>();
    const Sprite keeper;
    int ofGone = 0;
    int ofKept = 0;
    juggler.tween(&picture, 0.2, {{"x", 10.0f}}, TweenOptions().withOnComplete(whileAlive(owner->lifeWatch(), [&] { ++ofGone; })));
    juggler.tween(&other, 0.2, {{"x", 10.0f}}, TweenOptions().withOnComplete(whileAlive(keeper.lifeWatch(), [&] { ++ofKept; })));
    juggler.advanceTime(0.1);
    owner.reset();
    juggler.advanceTime(0.2);
    EXPECT_FLOAT_EQ(picture.x(), 10.0f);
    EXPECT_EQ(ofGone, 0);
    EXPECT_EQ(ofKept, 1);
}

TEST(OwnedCallbacks, AScopedListenerRemovesItsRegistrationWhenItGoes) {
    EventDispatcher stage;
    int heard = 0;
    {
        const ScopedListener listening = stage.listen("tick", [&](Event&) { ++heard; });
        EXPECT_TRUE(listening.active());
        stage.dispatchEventWith("tick");
    }
    stage.dispatchEventWith("tick");
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(stage.hasEventListener("tick"));

    ScopedListener moved;
    {
        ScopedListener first = stage.listen("tick", [&](Event&) { ++heard; });
        moved = std::move(first);  // the registration follows the token
    }
    stage.dispatchEventWith("tick");
    EXPECT_EQ(heard, 2);
    moved.reset();
    EXPECT_FALSE(stage.hasEventListener("tick"));

    // Outliving its dispatcher is harmless.
    auto shortLived = std::make_unique<EventDispatcher>();
    ScopedListener orphan = shortLived->listen("tick", [](Event&) {});
    shortLived.reset();
    EXPECT_FALSE(orphan.active());
}

TEST(OwnedCallbacks, ACancelledRequestNeverCallsBackEvenWithItsAnswerQueued) {
    FakeHttpClient http;
    std::vector<std::string> bodies;
    const HttpRequestId kept = http.get("http://127.0.0.1/a", 5.0, [&](const HttpResponse& r) { bodies.push_back(r.body); });
    const HttpRequestId dropped = http.get("http://127.0.0.1/b", 5.0, [&](const HttpResponse& r) { bodies.push_back(r.body); });
    http.respond(kept, 200, "a");
    http.respond(dropped, 200, "b");
    http.cancel(dropped);
    EXPECT_EQ(http.pending(), 1U);
    http.respond(dropped, 200, "again");  // too late: nobody waits for it
    http.poll();
    EXPECT_EQ(bodies, (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace engine
