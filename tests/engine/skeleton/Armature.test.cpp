#include "engine/display/Image.h"
#include "engine/skeleton/Factory.h"
#include "tests/engine/skeleton/SkeletonFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::skeleton::Armature;
using engine::skeleton::Factory;
using skeleton_test::DebugLogCapture;
using testing::HasSubstr;

// 8 frames per second, so one frame is exactly 0.125 s.
constexpr double kFrame = 0.125;

constexpr const char* kToySkeleton = R"({"name": "toy", "frameRate": 8, "armature": [
  {"name": "body",
   "bone": [{"name": "root"}, {"name": "arm", "parent": "root", "transform": {"x": 5}}],
   "slot": [{"name": "hand", "parent": "arm"}, {"name": "face", "parent": "root"}],
   "skin": [{"slot": [{"name": "hand", "display": [{"name": "a"}, {"name": "b"}]},
                      {"name": "face", "display": [{"type": "armature", "name": "mood"}]}]}],
   "animation": [
     {"name": "once", "duration": 10, "playTimes": 2,
      "bone": [{"name": "arm", "translateFrame": [{"duration": 10, "tweenEasing": 0}, {"duration": 0, "x": 10}]}],
      "slot": [{"name": "hand", "displayFrame": [{"duration": 5}, {"duration": 5, "value": 1}, {"duration": 0, "value": -1}]}]},
     {"name": "loop", "duration": 4, "playTimes": 0}]},
  {"name": "mood", "bone": [{"name": "m"}],
   "animation": [{"name": "happy", "duration": 2, "playTimes": 0}, {"name": "sad", "duration": 3}]}]})";

constexpr const char* kToyAtlas = R"({"name": "toy", "SubTexture": [
  {"name": "a", "x": 0, "y": 0, "width": 8, "height": 4}, {"name": "b", "x": 8, "y": 0, "width": 4, "height": 6}]})";

Factory toyFactory() {
    Factory factory;
    if (!factory.parseSkeletonData(kToySkeleton) || !factory.parseTextureAtlasData(kToyAtlas, skeleton_test::blankPage(16, 16))) {
        throw std::runtime_error("toy data refused");
    }
    return factory;
}

struct EventCounts {
    explicit EventCounts(Armature& armature) {
        armature.addEventListener(Armature::LOOP_COMPLETE, [this](engine::Event&) { order += "L"; });
        armature.addEventListener(Armature::COMPLETE, [this](engine::Event&) { order += "C"; });
    }
    std::string order;
};

void advanceFrames(Armature& armature, int frames) {
    for (int i = 0; i < frames; ++i) armature.advanceTime(kFrame);
}

TEST(ArmaturePlayback, PassesAndCompletionFollowThePlayTimes) {
    struct Case {
        const char* animation;
        int playTimes;
        int frames;
        const char* events;  // L = loopComplete, C = complete, in the order sent
        bool completed;
    };
    const Case cases[] = {
        {"once", -1, 30, "LLC", true},  // the data's two passes of 10 frames
        {"once", 1, 10, "LC", true},    // ends exactly on the last frame
        {"once", 1, 9, "", false},
        {"once", 0, 35, "LLL", false},  // 0 loops forever
        {"loop", -1, 18, "LLLL", false},
        {"loop", 3, 18, "LLLC", true},
    };
    const Factory factory = toyFactory();
    for (const auto& c : cases) {
        auto body = factory.buildArmature("body");
        ASSERT_NE(body, nullptr);
        EventCounts events(*body);
        ASSERT_TRUE(body->animation().play(c.animation, c.playTimes));
        advanceFrames(*body, c.frames);
        EXPECT_EQ(events.order, c.events) << c.animation << " x" << c.playTimes << " for " << c.frames;
        EXPECT_EQ(body->animation().isCompleted(), c.completed) << c.animation;
        EXPECT_EQ(body->animation().isPlaying(), !c.completed) << c.animation;
    }
}

TEST(ArmaturePlayback, FiniteRunHoldsItsLastFrame) {
    const Factory factory = toyFactory();
    auto body = factory.buildArmature("body");
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->animation().play("once"));
    // Pass 2, frame 5: x 0 -> 10 over 10 frames gives 5, on the bind x 5.
    advanceFrames(*body, 15);
    EXPECT_NEAR(body->getBone("arm")->local().x, 10.0, 1e-9);
    // After both passes the last keyframe (x 10) holds however long the clock runs.
    advanceFrames(*body, 40);
    EXPECT_NEAR(body->getBone("arm")->local().x, 15.0, 1e-9);
    EXPECT_EQ(body->animation().currentFrame(), 10.0);
    EXPECT_EQ(body->animation().completedPasses(), 2);
}

TEST(ArmaturePlayback, DisplayFramesAreStepsAndANewAnimationRestoresTheRestingDisplay) {
    const Factory factory = toyFactory();
    auto body = factory.buildArmature("body");
    ASSERT_NE(body, nullptr);
    engine::skeleton::Slot* hand = body->getSlot("hand");
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(hand->displayCount(), 2u);
    ASSERT_TRUE(body->animation().play("once", 1));

    struct Step {
        int frames;  // advanced before the check
        int displayIndex;
        const char* picture;  // null: nothing shows
    };
    const Step steps[] = {{2, 0, "a"}, {2, 0, "a"}, {1, 1, "b"}, {4, 1, "b"}, {1, -1, nullptr}, {5, -1, nullptr}};
    int frame = 0;
    for (const auto& step : steps) {
        advanceFrames(*body, step.frames);
        frame += step.frames;
        EXPECT_EQ(hand->displayIndex(), step.displayIndex) << "frame " << frame;
        auto* image = dynamic_cast<engine::Image*>(hand->display());
        if (step.picture == nullptr) {
            EXPECT_EQ(hand->display(), nullptr) << "frame " << frame;
            EXPECT_FALSE(hand->node().visible()) << "frame " << frame;
        } else {
            ASSERT_NE(image, nullptr) << "frame " << frame;
            EXPECT_EQ(image->texture()->name(), step.picture) << "frame " << frame;
            EXPECT_TRUE(image->visible());
            EXPECT_TRUE(hand->node().visible());
        }
    }
    ASSERT_TRUE(body->animation().play("loop"));  // no display timeline: back to the data's index 0
    EXPECT_EQ(hand->displayIndex(), 0);
    body->advanceTime(0.0);
    EXPECT_TRUE(hand->node().visible());
}

TEST(ArmaturePlayback, UnknownAnimationWarnsAndChangesNothing) {
    const Factory factory = toyFactory();
    auto body = factory.buildArmature("body");
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->animation().play("loop"));
    advanceFrames(*body, 1);
    DebugLogCapture log;
    EXPECT_FALSE(body->animation().play("dance"));
    EXPECT_FALSE(body->animation().gotoAndPlay("dance"));
    EXPECT_THAT(log.lines, HasSubstr("'dance'"));
    EXPECT_EQ(body->animation().lastAnimationName(), "loop");
    EXPECT_EQ(body->animation().currentFrame(), 1.0);
    EXPECT_TRUE(body->animation().isPlaying());
}

TEST(ArmaturePlayback, StopFreezesAndPlayResumes) {
    const Factory factory = toyFactory();
    auto body = factory.buildArmature("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->animation().lastAnimationName(), "");  // no default action: nothing runs
    body->animation().play();                               // the first animation is the default
    EXPECT_EQ(body->animation().lastAnimationName(), "once");
    advanceFrames(*body, 3);
    body->animation().stop();
    advanceFrames(*body, 3);
    EXPECT_EQ(body->animation().currentFrame(), 3.0);
    body->animation().play();
    body->advanceTime(-2.0);  // time never runs backwards
    EXPECT_EQ(body->animation().currentFrame(), 3.0);
    advanceFrames(*body, 1);
    EXPECT_EQ(body->animation().currentFrame(), 4.0);
    ASSERT_TRUE(body->animation().gotoAndPlay("once", 8.0, 1));
    advanceFrames(*body, 2);
    EXPECT_TRUE(body->animation().isCompleted());
}

TEST(ArmatureNesting, NestedArmatureAdvancesWithItsParentAndSendsItsOwnEvents) {
    const Factory factory = toyFactory();
    auto body = factory.buildArmature("body");
    ASSERT_NE(body, nullptr);
    Armature* mood = body->getBone("root")->childArmature();
    ASSERT_NE(mood, nullptr);
    EXPECT_EQ(mood->armatureData().name, "mood");
    EXPECT_EQ(body->getSlot("face")->childArmature(), mood);
    EXPECT_EQ(body->getBone("arm")->childArmature(), nullptr);  // its slot shows only images

    EventCounts parentEvents(*body);
    EventCounts childEvents(*mood);
    ASSERT_TRUE(mood->animation().gotoAndPlay("sad"));
    advanceFrames(*body, 3);
    EXPECT_TRUE(mood->animation().isCompleted());
    EXPECT_EQ(childEvents.order, "LC");
    EXPECT_EQ(parentEvents.order, "");
}

TEST(ArmatureBones, HidingABoneHidesItsSlotsUntilShownAgain) {
    const Factory factory = toyFactory();
    auto body = factory.buildArmature("body");
    ASSERT_NE(body, nullptr);
    engine::skeleton::Bone* arm = body->getBone("arm");
    ASSERT_NE(arm, nullptr);
    ASSERT_EQ(arm->slots().size(), 1u);
    arm->setVisible(false);
    EXPECT_FALSE(body->getSlot("hand")->node().visible());
    ASSERT_TRUE(body->animation().play("once"));
    advanceFrames(*body, 6);  // the animation changes the display but not the bone's visibility
    EXPECT_FALSE(body->getSlot("hand")->node().visible());
    arm->setVisible(true);
    EXPECT_TRUE(body->getSlot("hand")->node().visible());
    EXPECT_TRUE(body->getSlot("face")->node().visible());
}

TEST(ArmatureBones, InheritFlagsDecideWhatTheParentPassesOn) {
    // Parent turned 90° and scaled 2: its x axis points down, two points long. The child sits
    // at (10, 0) in the parent's space, i.e. at (0, 20) in the armature's, in every case.
    struct Case {
        const char* flags;
        engine::Matrix axes;  // where the child's x axis (a, b) and y axis (c, d) point
    };
    const Case cases[] = {
        {"", {0.0f, 2.0f, -2.0f, 0.0f}},                                  // turned and scaled
        {R"(, "inheritScale": false)", {0.0f, 1.0f, -1.0f, 0.0f}},        // turned only
        {R"(, "inheritRotation": false)", {2.0f, 0.0f, 0.0f, 2.0f}},      // scaled only
        {R"(, "inheritScale": false, "inheritRotation": false)", {1.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        Factory factory;
        const std::string json = std::string(R"({"armature": [{"name": "a", "bone": [
            {"name": "p", "transform": {"skX": 90, "skY": 90, "scX": 2, "scY": 2}},
            {"name": "c", "parent": "p", "transform": {"x": 10})") + c.flags + "}]}]}";
        ASSERT_TRUE(factory.parseSkeletonData(json, "flags")) << c.flags;
        auto armature = factory.buildArmature("a");
        ASSERT_NE(armature, nullptr);
        const engine::Matrix& global = armature->getBone("c")->globalMatrix();
        EXPECT_NEAR(global.tx, 0.0f, 1e-4f) << c.flags;
        EXPECT_NEAR(global.ty, 20.0f, 1e-4f) << c.flags;
        EXPECT_NEAR(global.a, c.axes.a, 1e-4f) << c.flags;
        EXPECT_NEAR(global.b, c.axes.b, 1e-4f) << c.flags;
        EXPECT_NEAR(global.c, c.axes.c, 1e-4f) << c.flags;
        EXPECT_NEAR(global.d, c.axes.d, 1e-4f) << c.flags;
    }
}

TEST(ArmatureBones, SlotImageFollowsASkewedBoneExactly) {
    // A parent stretched along x with a child turned 45° gives the child a sheared transform,
    // which the slot must carry in full: pivot, then display transform, then the bone's.
    Factory factory;
    ASSERT_TRUE(factory.parseSkeletonData(R"({"armature": [{"name": "a",
        "bone": [{"name": "p", "transform": {"x": 3, "scX": 2, "scY": 0.5}}, {"name": "c", "parent": "p", "transform": {"x": 4, "skX": 45, "skY": 45}}],
        "slot": [{"name": "s", "parent": "c"}],
        "skin": [{"slot": [{"name": "s", "display": [{"name": "a", "transform": {"x": 1, "y": 2, "skX": 30, "skY": 10, "scX": 1.5}}]}]}]}]})"));
    ASSERT_TRUE(factory.parseTextureAtlasData(kToyAtlas, skeleton_test::blankPage(16, 16)));
    auto armature = factory.buildArmature("a");
    ASSERT_NE(armature, nullptr);
    auto* image = dynamic_cast<engine::Image*>(armature->getSlot("s")->display());
    ASSERT_NE(image, nullptr);

    const engine::skeleton::TransformData display{1.0, 2.0, 30.0, 10.0, 1.5, 1.0};
    const engine::Matrix expected = engine::Matrix::translation(-4.0f, -2.0f) * engine::skeleton::matrixOf(display) *
                                    armature->getBone("c")->globalMatrix();
    const engine::Matrix actual = image->transformationMatrixTo(armature.get());
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.c, expected.c, 1e-4f);
    EXPECT_NEAR(actual.d, expected.d, 1e-4f);
    EXPECT_NEAR(actual.tx, expected.tx, 1e-4f);
    EXPECT_NEAR(actual.ty, expected.ty, 1e-4f);
    EXPECT_GT(std::abs(expected.a * expected.c + expected.b * expected.d), 0.1f);  // the axes really are sheared
}

TEST(ArmatureBones, PosesFollowTheParentEveryFrameAndHeldPosesSurviveHandMovedNodes) {
    // Only the parent bone has a timeline; its child and the child's slot must follow it, and
    // come back to rest with an animation that moves nothing.
    Factory factory;
    ASSERT_TRUE(factory.parseSkeletonData(R"({"frameRate": 8, "armature": [{"name": "a",
        "bone": [{"name": "p"}, {"name": "c", "parent": "p", "transform": {"x": 4}}],
        "slot": [{"name": "s", "parent": "c"}],
        "skin": [{"slot": [{"name": "s", "display": [{"name": "a"}]}]}],
        "animation": [
          {"name": "slide", "duration": 4, "bone": [{"name": "p", "translateFrame": [{"duration": 4, "tweenEasing": 0}, {"duration": 0, "x": 8}]}]},
          {"name": "rest", "duration": 2, "playTimes": 0}]}]})"));
    ASSERT_TRUE(factory.parseTextureAtlasData(kToyAtlas, skeleton_test::blankPage(16, 16)));
    auto armature = factory.buildArmature("a");
    ASSERT_NE(armature, nullptr);
    engine::skeleton::Bone* child = armature->getBone("c");
    engine::Sprite& node = armature->getSlot("s")->node();
    ASSERT_TRUE(armature->animation().play("slide"));
    for (int frame = 1; frame <= 6; ++frame) {  // two frames past the end, where the pose holds
        armature->advanceTime(kFrame);
        const float expected = 4.0f + 2.0f * static_cast<float>(std::min(frame, 4));
        EXPECT_FLOAT_EQ(child->globalMatrix().tx, expected) << "frame " << frame;
        EXPECT_FLOAT_EQ(node.x(), expected) << "frame " << frame;
    }
    node.setPosition(100.0f, 50.0f);
    node.setRotation(1.0f);
    armature->advanceTime(kFrame);  // the held pose is put back on the nodes moved by hand
    EXPECT_FLOAT_EQ(node.x(), 12.0f);
    EXPECT_FLOAT_EQ(node.y(), 0.0f);
    EXPECT_FLOAT_EQ(node.rotation(), 0.0f);
    ASSERT_TRUE(armature->animation().play("rest"));
    armature->advanceTime(kFrame);
    EXPECT_FLOAT_EQ(child->globalMatrix().tx, 4.0f);
    EXPECT_FLOAT_EQ(node.x(), 4.0f);
}

TEST(SkeletonFactory, RefusesBadInputAndUnknownNamesWithoutBuildingAnything) {
    Factory factory = toyFactory();
    DebugLogCapture log;
    EXPECT_EQ(factory.buildArmature("nobody"), nullptr);
    EXPECT_THAT(log.lines, HasSubstr("missing armature 'nobody'"));
    EXPECT_EQ(factory.buildArmature("body", "other"), nullptr);
    EXPECT_NE(factory.buildArmature("body", "toy"), nullptr);

    const auto refused = factory.parseSkeletonData("{\"armature\": 7}", "broken");
    EXPECT_FALSE(refused);
    EXPECT_THAT(refused.error, HasSubstr("must be a list"));
    EXPECT_EQ(factory.skeletonData("broken"), nullptr);
    EXPECT_FALSE(factory.parseTextureAtlasData(kToyAtlas, nullptr));
}

TEST(SkeletonFactory, MissingPicturesAndRegionsOutsideThePageLeaveEmptyDisplays) {
    Factory factory;
    ASSERT_TRUE(factory.parseSkeletonData(kToySkeleton));
    DebugLogCapture log;
    // "b" reaches x 12 on an 10-pixel page: skipped.
    ASSERT_TRUE(factory.parseTextureAtlasData(kToyAtlas, skeleton_test::blankPage(10, 10)));
    EXPECT_THAT(log.lines, HasSubstr("'b' reaches outside"));
    EXPECT_NE(factory.getTexture("a"), nullptr);
    EXPECT_EQ(factory.getTexture("b"), nullptr);
    auto body = factory.buildArmature("body");
    ASSERT_NE(body, nullptr);
    EXPECT_THAT(log.lines, HasSubstr("missing texture 'b' in the atlases of armature 'body'"));
    EXPECT_EQ(body->getSlot("hand")->displayAt(1), nullptr);
    body->getSlot("hand")->setDisplayIndex(1);
    EXPECT_FALSE(body->getSlot("hand")->node().visible());
}

TEST(SkeletonFactory, AnArmatureShowingItselfNestsOnlySoDeep) {
    Factory factory;
    ASSERT_TRUE(factory.parseSkeletonData(R"({"armature": [{"name": "self", "bone": [{"name": "b"}], "slot": [{"name": "s", "parent": "b"}],
        "skin": [{"slot": [{"name": "s", "display": [{"type": "armature", "name": "self"}]}]}]}]})"));
    DebugLogCapture log;
    auto armature = factory.buildArmature("self");
    ASSERT_NE(armature, nullptr);
    int depth = 0;
    for (Armature* level = armature.get(); level != nullptr; level = level->getBone("b")->childArmature()) ++depth;
    EXPECT_EQ(depth, 9);  // the armature and eight nested levels
    EXPECT_THAT(log.lines, HasSubstr("cannot nest 'self'"));
    armature->advanceTime(1.0);
}

TEST(SkeletonFactory, OneBuildMakesAtMostTwentyThousandDisplays) {
    std::string displays;
    for (int i = 0; i < 20005; ++i) displays += std::string(i == 0 ? "" : ",") + R"({"name": "a"})";
    Factory factory;
    ASSERT_TRUE(factory.parseSkeletonData(R"({"armature": [{"name": "wide", "bone": [{"name": "b"}], "slot": [{"name": "s", "parent": "b"}],
        "skin": [{"slot": [{"name": "s", "display": [)" + displays + "]}]}]}]}"));
    ASSERT_TRUE(factory.parseTextureAtlasData(kToyAtlas, skeleton_test::blankPage(16, 16)));
    DebugLogCapture log;
    auto armature = factory.buildArmature("wide");
    ASSERT_NE(armature, nullptr);
    const engine::skeleton::Slot& slot = *armature->getSlot("s");
    ASSERT_EQ(slot.displayCount(), 20005u);  // the indices stay in place
    EXPECT_NE(slot.displayAt(19999), nullptr);
    EXPECT_EQ(slot.displayAt(20000), nullptr);
    EXPECT_THAT(log.lines, HasSubstr("too many displays"));
}

}  // namespace
