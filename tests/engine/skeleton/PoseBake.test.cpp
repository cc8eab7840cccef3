// Poses kept per clock step and played again, and parts that are posed once: what the nodes show
// must be exactly what working the pose out afresh shows.
#include "engine/skeleton/Factory.h"
#include "tests/engine/skeleton/SkeletonFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::skeleton::Armature;
using engine::skeleton::Factory;

constexpr double kClockStep = 1.0 / Armature::BAKE_STEPS_PER_SECOND;

// Every bone's local and global transform and every slot's node values, in order.
std::vector<float> poseOf(const Armature& armature) {
    std::vector<float> values;
    for (const auto& bone : armature.bones()) {
        const auto& local = bone->local();
        const auto& global = bone->globalMatrix();
        for (const double v : {local.x, local.y, local.skX, local.skY, local.scX, local.scY}) values.push_back(static_cast<float>(v));
        values.insert(values.end(), {global.a, global.b, global.c, global.d, global.tx, global.ty});
    }
    for (const auto& slot : armature.slots()) {
        const engine::Sprite& node = slot->node();
        const auto* inner = dynamic_cast<const engine::DisplayObjectContainer&>(node).getChildAt(0);
        values.insert(values.end(), {node.x(), node.y(), node.rotation(), node.scaleX(), node.scaleY(), inner->rotation(),
                                     node.visible() ? 1.0f : 0.0f, static_cast<float>(slot->displayIndex())});
    }
    return values;
}

std::vector<engine::skeleton::TransformData> localsOf(const Armature& armature) {
    std::vector<engine::skeleton::TransformData> locals;
    for (const auto& bone : armature.bones()) locals.push_back(bone->local());
    return locals;
}

// An armature of data that has kept nothing yet, posed at `frame` of `animation`.
std::unique_ptr<Armature> freshArmature(const std::string& animation, double frame) {
    static const Factory fresh = skeleton_test::conformanceFactory("Dragon_1", 1024, 1024);
    auto dragon = fresh.buildArmature("Dragon");
    fresh.skeletonData("Dragon_1")->findArmature("Dragon")->findAnimation(animation)->bakedSteps.clear();
    dragon->animation().gotoAndPlay(animation, frame);
    dragon->advanceTime(0.0);
    return dragon;
}

std::vector<float> freshPose(const std::string& animation, double frame) { return poseOf(*freshArmature(animation, frame)); }

std::size_t keptPoses(const Factory& factory, const std::string& animation) {
    std::size_t kept = 0;
    for (const auto& step : factory.skeletonData("Dragon_1")->findArmature("Dragon")->findAnimation(animation)->bakedSteps) {
        kept += step.poses.size();
    }
    return kept;
}

TEST(PoseBake, ReplayedStepsMatchAFreshPoseExactly) {
    // Clock advances of one and of three steps, as a screen advancing its clock every third
    // frame and on a style change gives them, through two changes of animation and many passes.
    const Factory factory = skeleton_test::conformanceFactory("Dragon_1", 1024, 1024);
    struct Leg {
        const char* animation;
        double seconds;
        int advances;
    };
    const Leg legs[] = {{"walk", 3 * kClockStep, 30}, {"stand", kClockStep, 80}, {"walk", 3 * kClockStep, 30}, {"walk", kClockStep, 60}};
    int compared = 0;
    for (int round = 0; round < 2; ++round) {  // the second armature replays what the first kept
        auto dragon = factory.buildArmature("Dragon");
        ASSERT_NE(dragon, nullptr);
        for (const Leg& leg : legs) {
            ASSERT_TRUE(dragon->animation().play(leg.animation));
            for (int i = 0; i < leg.advances; ++i) {
                dragon->advanceTime(leg.seconds);
                if (i % 7 != 0 && round == 0) continue;  // every advance of the replaying round, a sample of the first
                ASSERT_EQ(poseOf(*dragon), freshPose(leg.animation, dragon->animation().currentFrame()))
                    << "round " << round << ", " << leg.animation << " after " << i + 1 << " advances";
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 200);
    // The walk lasts 25 steps, so its poses were played again and again from a few kept ones.
    EXPECT_GT(keptPoses(factory, "walk"), 10u);
    EXPECT_LT(keptPoses(factory, "walk"), 4 * 25u);
}

TEST(PoseBake, PlayheadsAHairApartShareAKeptPoseYetKeepTheirOwnBonePoses) {
    // A tenth of a second added up three ways: after a few passes the playheads on one step
    // part in their last bits. Each must show exactly what a fresh pose at it shows.
    const Factory factory = skeleton_test::conformanceFactory("Dragon_1", 1024, 1024);
    const double tenths[] = {0.1, 3 * kClockStep, kClockStep + 2 * kClockStep};
    for (const double tenth : tenths) {
        auto dragon = factory.buildArmature("Dragon");
        ASSERT_TRUE(dragon->animation().play("walk", 0));
        for (int i = 0; i < 120; ++i) {
            dragon->advanceTime(tenth);
            const auto fresh = freshArmature("walk", dragon->animation().currentFrame());
            ASSERT_EQ(poseOf(*dragon), poseOf(*fresh)) << tenth << " after " << i + 1;
            ASSERT_EQ(localsOf(*dragon), localsOf(*fresh)) << tenth << " after " << i + 1;
        }
    }
    std::size_t playheads = 0;
    std::size_t poses = 0;
    for (const auto& step : factory.skeletonData("Dragon_1")->findArmature("Dragon")->findAnimation("walk")->bakedSteps) {
        playheads += step.playheads.size();
        poses += step.poses.size();
    }
    EXPECT_GT(playheads, poses);  // some playheads were a hair apart and shared a pose
}

// A part whose animation moves nothing ("part": one display key, no bones, no events), held
// by "holder" (on a "shelf"), and one that moves a bone under a slot of two pictures with no display timeline ("mover").
constexpr const char* kStillPart = R"({"frameRate": 24, "armature": [
  {"name": "shelf", "bone": [{"name": "g"}], "slot": [{"name": "h", "parent": "g"}],
   "skin": [{"slot": [{"name": "h", "display": [{"type": "armature", "name": "holder"}]}]}]},
  {"name": "holder", "bone": [{"name": "h"}], "slot": [{"name": "p", "parent": "h"}],
   "skin": [{"slot": [{"name": "p", "display": [{"type": "armature", "name": "part"}]}]}]},
  {"name": "mover", "bone": [{"name": "b"}], "slot": [{"name": "s", "parent": "b"}],
   "skin": [{"slot": [{"name": "s", "display": [{"name": "a"}, {"name": "b", "transform": {"x": 2, "skY": 30}}]}]}],
   "animation": [{"name": "sway", "duration": 8, "playTimes": 0,
     "bone": [{"name": "b", "translateFrame": [{"duration": 8, "tweenEasing": 0}, {"duration": 0, "x": 16}],
                            "rotateFrame": [{"duration": 8, "tweenEasing": 0.5}, {"duration": 0, "rotate": 90}]}]}]},
  {"name": "part", "bone": [{"name": "b", "transform": {"x": 3}}], "slot": [{"name": "s", "parent": "b"}],
   "skin": [{"slot": [{"name": "s", "display": [{"name": "a"}, {"name": "b", "transform": {"x": 2}}]}]}],
   "animation": [{"name": "hold", "duration": 5, "playTimes": 0, "slot": [{"name": "s", "displayFrame": [{"duration": 5, "value": 1}]}]},
                 {"name": "twice", "duration": 4, "playTimes": 2},
                 {"name": "blink", "duration": 7, "playTimes": 0, "slot": [{"name": "s", "displayFrame": [
                   {"duration": 3, "value": 0}, {"duration": 1, "value": 1}, {"duration": 3, "value": 0}]}]}]}]})";
constexpr const char* kStillAtlas = R"({"SubTexture": [{"name": "a", "x": 0, "y": 0, "width": 4, "height": 4},
  {"name": "b", "x": 4, "y": 0, "width": 4, "height": 4}]})";

Factory partFactory() {
    Factory factory;
    if (!factory.parseSkeletonData(kStillPart) || !factory.parseTextureAtlasData(kStillAtlas, skeleton_test::blankPage(8, 4))) {
        throw std::runtime_error("part data refused");
    }
    return factory;
}

TEST(PoseBake, APictureChosenByHandIsPlacedOnAReplayedStep) {
    // The slot keeps the picture chosen from outside: a replayed step must place that picture
    // where the bone now is, whether the step kept a placement for it or not.
    const Factory factory = partFactory();
    auto first = factory.buildArmature("mover");
    ASSERT_TRUE(first->animation().play("sway"));
    for (int i = 0; i < 30; ++i) first->advanceTime(kClockStep);  // keeps every step of the picture "a"
    const Factory fresh = partFactory();
    auto second = factory.buildArmature("mover");
    auto reference = fresh.buildArmature("mover");
    ASSERT_TRUE(second->animation().play("sway"));
    ASSERT_TRUE(reference->animation().play("sway"));
    for (int i = 0; i < 30; ++i) {
        if (i == 4 || i == 11 || i == 17) {
            const int other = 1 - second->getSlot("s")->displayIndex();
            second->getSlot("s")->setDisplayIndex(other);
            reference->getSlot("s")->setDisplayIndex(other);
        }
        second->advanceTime(kClockStep);
        reference->advanceTime(kClockStep);
        ASSERT_EQ(poseOf(*second), poseOf(*reference)) << "advance " << i + 1;
    }
    EXPECT_NE(poseOf(*second), poseOf(*first));  // it really shows the other picture
}

TEST(PoseBake, APoseThatOnlyPicksPicturesHoldsUntilTheNextDisplayKeyOrAPictureChosenByHand) {
    const Factory factory = partFactory();
    const Factory fresh = partFactory();
    auto part = factory.buildArmature("part");
    ASSERT_TRUE(part->animation().play("blink"));
    int shownSecond = 0;
    for (int i = 0; i < 40; ++i) {
        if (i % 9 == 4) part->getSlot("s")->setDisplayIndex(1 - part->getSlot("s")->displayIndex());
        part->advanceTime(kClockStep);
        auto reference = fresh.buildArmature("part");
        ASSERT_TRUE(reference->animation().gotoAndPlay("blink", part->animation().currentFrame()));
        reference->advanceTime(0.0);
        ASSERT_EQ(poseOf(*part), poseOf(*reference)) << "advance " << i + 1;
        shownSecond += part->getSlot("s")->displayIndex();
    }
    EXPECT_GT(shownSecond, 3);  // the blinks were shown
}

TEST(PoseBake, APartThatMovesNothingKeepsItsPlayheadAndItsPassesWithoutBeingPosed) {
    const Factory factory = partFactory();
    // The heard one takes every pass one by one, as any animation with listeners does.
    auto quiet = factory.buildArmature("part");
    auto heard = factory.buildArmature("part");
    int heardPasses = 0;
    heard->addEventListener(Armature::LOOP_COMPLETE, [&](engine::Event&) { ++heardPasses; });
    for (const char* name : {"hold", "twice"}) {
        ASSERT_TRUE(quiet->animation().play(name));
        ASSERT_TRUE(heard->animation().play(name));
        for (const double seconds : {0.1, 0.1, 0.05, 0.0, 0.1}) {
            quiet->advanceTime(seconds);
            heard->advanceTime(seconds);
            EXPECT_NEAR(quiet->animation().currentFrame(), heard->animation().currentFrame(), 1e-9) << name;
            EXPECT_EQ(quiet->animation().completedPasses(), heard->animation().completedPasses()) << name;
            EXPECT_EQ(quiet->animation().isCompleted(), heard->animation().isCompleted()) << name;
        }
    }
    EXPECT_TRUE(quiet->animation().isCompleted());  // two passes of 4 frames within 0.35 s
    EXPECT_GT(heardPasses, 2);

    // A picture chosen by hand on a settled part is placed all the same, and the display key
    // of an animation takes its picture back.
    engine::skeleton::Slot& slot = *quiet->getSlot("s");
    ASSERT_TRUE(quiet->animation().play("twice", 0));
    quiet->advanceTime(0.1);
    EXPECT_FLOAT_EQ(slot.node().x(), 3.0f);
    slot.setDisplayIndex(1);
    quiet->advanceTime(0.1);
    EXPECT_FLOAT_EQ(slot.node().x(), 5.0f);
    EXPECT_EQ(slot.display(), slot.displayAt(1));
    ASSERT_TRUE(quiet->animation().play("hold"));
    quiet->advanceTime(0.1);
    slot.setDisplayIndex(0);
    quiet->advanceTime(0.1);
    EXPECT_EQ(slot.displayIndex(), 1);
    EXPECT_FLOAT_EQ(slot.node().x(), 5.0f);
}

TEST(PoseBake, ANestedPartLeftOutOfItsHostsAdvancesOwesTheirTime) {
    const Factory factory = partFactory();
    auto holder = factory.buildArmature("holder");
    auto alone = factory.buildArmature("part");
    ASSERT_NE(holder, nullptr);
    Armature* part = holder->getSlot("p")->childArmature();
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(part->animation().play("twice", 0));
    ASSERT_TRUE(alone->animation().play("twice", 0));
    const auto advanceBoth = [&](double seconds) {
        holder->advanceTime(seconds);
        alone->advanceTime(seconds);
    };
    for (int i = 0; i < 7; ++i) advanceBoth(0.1);  // settled after the first: left out since
    EXPECT_NEAR(part->animation().currentFrame(), alone->animation().currentFrame(), 1e-9);
    EXPECT_EQ(part->animation().completedPasses(), alone->animation().completedPasses());
    EXPECT_EQ(part->animation().completedPasses(), 4);  // 0.7 s of 4-frame passes at 24 a second

    // Heard from now on: the owed time is paid first, then every pass is told.
    advanceBoth(0.1);
    const int passesBefore = alone->animation().completedPasses();
    int passes = 0;
    part->addEventListener(Armature::LOOP_COMPLETE, [&](engine::Event&) { ++passes; });
    for (int i = 0; i < 5; ++i) advanceBoth(0.1);
    EXPECT_EQ(part->animation().completedPasses(), alone->animation().completedPasses());
    EXPECT_EQ(passes, alone->animation().completedPasses() - passesBefore);
    EXPECT_GT(passes, 1);
}

TEST(PoseBake, ASleepingNestedPartWakesForAPictureChosenByHandAndForANewAnimation) {
    // Its host passes it by once it is found settled: whatever unsettles it must bring it back.
    const Factory factory = partFactory();
    auto holder = factory.buildArmature("holder");
    auto alone = factory.buildArmature("part");
    Armature* part = holder->getSlot("p")->childArmature();
    ASSERT_NE(part, nullptr);
    const auto advanceBoth = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            holder->advanceTime(kClockStep);
            alone->advanceTime(kClockStep);
        }
    };
    ASSERT_TRUE(part->animation().play("hold"));
    ASSERT_TRUE(alone->animation().play("hold"));
    advanceBoth(4);
    for (Armature* armature : {part, alone.get()}) armature->getSlot("s")->setDisplayIndex(0);
    advanceBoth(1);  // the display key takes its picture back
    EXPECT_EQ(part->getSlot("s")->displayIndex(), 1);
    EXPECT_EQ(poseOf(*part), poseOf(*alone));

    ASSERT_TRUE(part->animation().play("blink"));
    ASSERT_TRUE(alone->animation().play("blink"));
    int blinks = 0;
    for (int i = 0; i < 40; ++i) {  // over four blinks of a frame each, 0.8 frames a step
        advanceBoth(1);
        ASSERT_EQ(poseOf(*part), poseOf(*alone)) << "advance " << i + 1;
        blinks += part->getSlot("s")->displayIndex();
    }
    EXPECT_GE(blinks, 4);
}

TEST(PoseBake, AHostWhosePartsAllSleepSleepsTooYetOwesThemTheirTimeAndWakesWithThem) {
    // The holder moves nothing and its one part sleeps: the shelf passes the holder by, and the
    // part still takes every second of the shelf's advances, and comes back when played.
    const Factory factory = partFactory();
    auto shelf = factory.buildArmature("shelf");
    auto alone = factory.buildArmature("part");
    ASSERT_NE(shelf, nullptr);
    Armature* holder = shelf->getSlot("h")->childArmature();
    ASSERT_NE(holder, nullptr);
    Armature* part = holder->getSlot("p")->childArmature();
    ASSERT_NE(part, nullptr);
    const auto advanceBoth = [&](double seconds) {
        shelf->advanceTime(seconds);
        alone->advanceTime(seconds);
    };
    ASSERT_TRUE(part->animation().play("hold"));
    ASSERT_TRUE(alone->animation().play("hold"));
    for (int i = 0; i < 7; ++i) advanceBoth(0.1);
    EXPECT_NEAR(part->animation().currentFrame(), alone->animation().currentFrame(), 1e-9);
    EXPECT_EQ(part->animation().completedPasses(), 3);  // 0.7 s of 5-frame passes at 24 a second
    EXPECT_EQ(part->animation().completedPasses(), alone->animation().completedPasses());

    ASSERT_TRUE(part->animation().play("blink"));
    ASSERT_TRUE(alone->animation().play("blink"));
    int blinks = 0;
    for (int i = 0; i < 40; ++i) {
        advanceBoth(kClockStep);
        ASSERT_EQ(poseOf(*part), poseOf(*alone)) << "advance " << i + 1;
        blinks += part->getSlot("s")->displayIndex();
    }
    EXPECT_GE(blinks, 4);
}

}  // namespace
