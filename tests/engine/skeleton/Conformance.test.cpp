// Armatures written by another tool, built and played through; bone poses checked against
// values worked out by hand from the JSON.
#include "engine/display/Image.h"
#include "engine/skeleton/Factory.h"
#include "tests/engine/skeleton/SkeletonFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using engine::skeleton::Armature;
using engine::skeleton::Bone;

constexpr double kFrame = 1.0 / 24.0;  // both samples run at 24 frames per second

Bone& boneOf(const Armature& armature, std::string_view name) {
    Bone* bone = armature.getBone(name);
    if (bone == nullptr) throw std::runtime_error("no bone " + std::string(name));
    return *bone;
}

double degrees(float radians) { return radians * 180.0 / std::numbers::pi; }

struct EventLog {
    explicit EventLog(Armature& armature) {
        for (const auto type : {Armature::COMPLETE, Armature::LOOP_COMPLETE, Armature::FRAME_EVENT}) {
            armature.addEventListener(type, [this](engine::Event& event) {
                entries.push_back(event.type() + ":" + std::any_cast<std::string>(event.data()));
            });
        }
    }
    std::vector<std::string> entries;
};

TEST(SkeletonConformance, EveryArmatureOfBothSamplesBuildsAndPlaysEveryAnimationThrough) {
    struct Sample {
        const char* name;
        int pageWidth;
        int pageHeight;
    };
    for (const Sample sample : {Sample{"Dragon_1", 1024, 1024}, Sample{"progress_bar", 1024, 64}}) {
        const auto factory = skeleton_test::conformanceFactory(sample.name, sample.pageWidth, sample.pageHeight);
        const auto* data = factory.skeletonData(sample.name);
        ASSERT_NE(data, nullptr) << sample.name;
        for (const auto& armatureData : data->armatures) {
            auto armature = factory.buildArmature(armatureData.name);
            ASSERT_NE(armature, nullptr) << armatureData.name;
            EXPECT_EQ(armature->bones().size(), armatureData.bones.size());
            ASSERT_EQ(armature->slots().size(), armatureData.slots.size());
            for (const auto& slot : armature->slots()) {
                EXPECT_NE(slot->display(), nullptr) << armatureData.name << " slot " << slot->name() << " has nothing to show";
            }
            EventLog log(*armature);
            for (const auto& animation : armatureData.animations) {
                ASSERT_TRUE(armature->animation().play(animation.name, 1)) << animation.name;
                log.entries.clear();
                const int frames = static_cast<int>(animation.duration) + 1;
                for (int i = 0; i < frames; ++i) armature->advanceTime(kFrame);
                EXPECT_TRUE(armature->animation().isCompleted()) << armatureData.name << " " << animation.name;
                EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "complete:" + animation.name), 1)
                    << armatureData.name << " " << animation.name;
            }
        }
    }
}

TEST(SkeletonConformance, DragonPosesMatchTheKeyframes) {
    const auto factory = skeleton_test::conformanceFactory("Dragon_1", 1024, 1024);
    auto dragon = factory.buildArmature("Dragon");
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->animation().lastAnimationName(), "stand");  // its default action
    EXPECT_TRUE(dragon->animation().isPlaying());

    // Frame 4 of 'stand': tail translate keyframes at 0 (x 0) and 8 (x -4), linear -> -2;
    // rotate at 0 (0) and 8 (4.95) -> 2.475. Bind pose x -117.1092, skY 79.7425.
    for (int i = 0; i < 4; ++i) dragon->advanceTime(kFrame);
    const Bone& tail = boneOf(*dragon, "tail");
    EXPECT_NEAR(tail.local().x, -119.1092, 1e-4);
    EXPECT_NEAR(tail.local().y, 70.127, 1e-4);
    EXPECT_NEAR(tail.local().skY, 82.2175, 1e-4);

    // Frame 5 of 'walk': body translate at 0 (y -4) and 10 (y -2) -> y -3 on top of the bind
    // (26.0941, 50.5419); the root bone is the identity, so that is also its global position.
    ASSERT_TRUE(dragon->animation().play("walk"));
    for (int i = 0; i < 5; ++i) dragon->advanceTime(kFrame);
    const Bone& body = boneOf(*dragon, "body");
    EXPECT_NEAR(body.globalPosition().x, 26.0941, 1e-3);
    EXPECT_NEAR(body.globalPosition().y, 47.5419, 1e-3);
    EXPECT_NEAR(degrees(body.globalRotation()), -94.9653, 1e-3);

    // legR at frame 5: translate (-6, -14) -> (-3.9, -2) gives (-4.95, -8), so local
    // (-95.6182 - 4.95, 46.9 - 8) = (-100.5682, 38.9); rotate -30 -> 30 gives 0, skY -156.0107.
    // Global: body position + R(-94.9653°)·(-100.5682, 38.9) with cos = -0.0865524, sin = -0.9962473:
    //   x = 26.0941 + (-0.0865524·-100.5682 - -0.9962473·38.9) = 73.5525
    //   y = 47.5419 + (-0.9962473·-100.5682 + -0.0865524·38.9) = 144.3658
    // rotation -94.9653 - 156.0107 = -250.976°, i.e. 109.024°.
    const Bone& legR = boneOf(*dragon, "legR");
    EXPECT_NEAR(legR.local().x, -100.5682, 1e-4);
    EXPECT_NEAR(legR.local().y, 38.9, 1e-4);
    EXPECT_NEAR(legR.local().skY, -156.0107, 1e-4);
    EXPECT_NEAR(legR.globalPosition().x, 73.5525, 2e-3);
    EXPECT_NEAR(legR.globalPosition().y, 144.3658, 2e-3);
    EXPECT_NEAR(degrees(legR.globalRotation()), 109.024, 1e-3);

    // 'walk' loops over 20 frames: 20 more frames come back to frame 5 with one pass reported.
    EventLog log(*dragon);
    for (int i = 0; i < 20; ++i) dragon->advanceTime(kFrame);
    EXPECT_EQ(log.entries, std::vector<std::string>{"loopComplete:walk"});
    EXPECT_NEAR(legR.local().x, -100.5682, 1e-3);

    // 'jump' keyframes without tweenEasing are steps: body y stays 50.5419 - 66 throughout.
    ASSERT_TRUE(dragon->animation().play("jump"));
    for (int i = 0; i < 4; ++i) {
        dragon->advanceTime(kFrame);
        EXPECT_NEAR(body.local().y, -15.4581, 1e-4) << "frame " << i + 1;
    }
}

TEST(SkeletonConformance, ProgressBarScalesTweensFiresFrameEventsAndDrivesItsNestedArmature) {
    const auto factory = skeleton_test::conformanceFactory("progress_bar", 1024, 64);
    auto bar = factory.buildArmature("progress_bar");
    ASSERT_NE(bar, nullptr);
    EventLog log(*bar);
    Armature* loading = boneOf(*bar, "loading").childArmature();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->armatureData().name, "loading");
    EXPECT_EQ(loading->animation().lastAnimationName(), "idle");

    // Frame 2.5 (five half frames): thrmb scale keyframes at 0 (0.5) and 5 (absent values, 1),
    // linear -> 0.75; the bar's x scale goes 0.01 -> 1 over 100 frames -> 0.01 + 0.99·2.5/100.
    for (int i = 0; i < 5; ++i) bar->advanceTime(kFrame / 2.0);
    EXPECT_NEAR(boneOf(*bar, "thrmb").local().scX, 0.75, 1e-6);
    EXPECT_NEAR(boneOf(*bar, "thrmb").local().scY, 0.75, 1e-6);
    EXPECT_NEAR(boneOf(*bar, "bar").local().scX, 0.01 + 0.99 * 2.5 / 100.0, 1e-6);
    // Loading bone "6" at its frame 2.5: translate (-4, -2) -> (0, 0) gives (-2, -1), bind (-19, -11).
    EXPECT_NEAR(boneOf(*loading, "6").local().x, -21.0, 1e-6);
    EXPECT_NEAR(boneOf(*loading, "6").local().y, -12.0, 1e-6);

    // Frame 50: thrmb x keyframes at 5 (-565) and 95 (-30) -> -565 + 535·45/90 = -297.5, bind 300.
    for (int i = 0; i < 95; ++i) bar->advanceTime(kFrame / 2.0);
    EXPECT_NEAR(boneOf(*bar, "thrmb").local().x, 2.5, 1e-4);
    bar->advanceTime(kFrame);  // past the middle event's frame
    EXPECT_EQ(log.entries, (std::vector<std::string>{"frameEvent:startEvent", "frameEvent:middleEvent"}));

    // Past the end (100 frames, playTimes 1): the last keyframe holds (thrmb x 0 + 300, scale
    // 0.5; bar scale back to 1), the last event fires, then one pass and the completion.
    for (int i = 0; i < 59; ++i) bar->advanceTime(kFrame);
    EXPECT_TRUE(bar->animation().isCompleted());
    EXPECT_FALSE(bar->animation().isPlaying());
    EXPECT_NEAR(boneOf(*bar, "thrmb").local().x, 300.0, 1e-6);
    EXPECT_NEAR(boneOf(*bar, "thrmb").local().scX, 0.5, 1e-6);
    EXPECT_NEAR(boneOf(*bar, "bar").local().scX, 1.0, 1e-6);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"frameEvent:startEvent", "frameEvent:middleEvent", "frameEvent:completeEvent",
                                                     "loopComplete:idle", "complete:idle"}));
    // The loading slot's display keyframe at frame 100 told the nested armature to play "hide":
    // bone "1" goes to its bind (0, -22) plus (0, 22).
    EXPECT_EQ(loading->animation().lastAnimationName(), "hide");
    EXPECT_NEAR(boneOf(*loading, "1").local().y, 0.0, 1e-6);
}

TEST(SkeletonConformance, NestedArmatureIsPlayedByNameThroughItsBone) {
    const auto factory = skeleton_test::conformanceFactory("progress_bar", 1024, 64);
    auto bar = factory.buildArmature("progress_bar");
    ASSERT_NE(bar, nullptr);
    Armature* loading = bar->getBone("loading")->childArmature();
    ASSERT_NE(loading, nullptr);
    // The bar's display keyframe at frame 0 starts "idle" on the nested armature; once past it,
    // the game's choice stands.
    bar->advanceTime(kFrame);
    ASSERT_TRUE(loading->animation().gotoAndPlay("hide"));
    bar->advanceTime(kFrame);  // the parent's advance moves the nested armature
    // 'hide' puts bone "3" at its bind (19, 11) plus (-19, -11).
    EXPECT_NEAR(loading->getBone("3")->local().x, 0.0, 1e-6);
    EXPECT_NEAR(loading->getBone("3")->local().y, 0.0, 1e-6);

    // The nested armature sits where its bone and display place it: bone "loading" at (0, -50)
    // turned 0.8115°, the display turned back by 0.81°, so it is turned 0.0015°.
    const engine::Matrix placed = loading->transformationMatrixTo(bar.get());
    EXPECT_NEAR(placed.tx, 0.0, 1e-4);
    EXPECT_NEAR(placed.ty, -50.0, 1e-4);
    EXPECT_NEAR(degrees(std::atan2(placed.b, placed.a)), 0.0015, 1e-4);
}

TEST(SkeletonConformance, SlotImagesShowTheirAtlasPictureAroundTheMiddle) {
    const auto factory = skeleton_test::conformanceFactory("progress_bar", 1024, 64);
    auto bar = factory.buildArmature("progress_bar");
    ASSERT_NE(bar, nullptr);
    auto* track = dynamic_cast<engine::Image*>(bar->getSlot("track")->display());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->texture()->name(), "_texture/track");
    // The 600 × 4 picture has its pivot at its middle; bone "track" sits at the origin.
    EXPECT_FLOAT_EQ(track->pivotX(), 300.0f);
    EXPECT_FLOAT_EQ(track->pivotY(), 2.0f);
    const engine::Point topLeft = track->localToGlobal({0.0f, 0.0f});
    EXPECT_NEAR(topLeft.x, -300.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, -2.0f, 1e-3f);
}

}  // namespace
