#include "engine/skeleton/SkeletonParser.h"

#include "tests/engine/skeleton/SkeletonFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::skeleton::DisplayType;
using engine::skeleton::parseSkeletonJson;
using engine::skeleton::parseTextureAtlasJson;
using testing::HasSubstr;

using skeleton_test::DebugLogCapture;

// Lookups turn names away by length and last letter first: names that share both must still
// be told apart by the letters between.
TEST(SkeletonData, FindsNamesThatShareTheirLengthAndLastLetter) {
    engine::skeleton::ArmatureData armature;
    for (const char* name : {"leg1", "arm1", "am1", "", "arm11", "arm2"}) {
        engine::skeleton::BoneData bone;
        bone.name = name;
        armature.bones.push_back(bone);
    }
    const struct {
        const char* name;
        int index;
    } cases[] = {{"leg1", 0}, {"arm1", 1}, {"am1", 2}, {"", 3}, {"arm11", 4}, {"arm2", 5}, {"alm1", -1}, {"rm1", -1}, {"arm", -1}};
    for (const auto& c : cases) EXPECT_EQ(armature.findBone(c.name), c.index) << '"' << c.name << '"';
}

TEST(SkeletonParser, ReadsTheConformanceDragon) {
    const auto parsed = parseSkeletonJson(skeleton_test::readConformanceFile("Dragon_1_ske.json"));
    ASSERT_TRUE(parsed) << parsed.error;
    const auto& data = *parsed.value;
    EXPECT_EQ(data.name, "Dragon_1");
    ASSERT_EQ(data.armatures.size(), 1u);
    const auto& dragon = data.armatures[0];
    EXPECT_EQ(dragon.name, "Dragon");
    EXPECT_EQ(dragon.frameRate, 24.0);
    EXPECT_EQ(dragon.bones.size(), 19u);
    EXPECT_EQ(dragon.slots.size(), 18u);
    EXPECT_EQ(dragon.defaultAnimation, "stand");
    ASSERT_EQ(dragon.animations.size(), 4u);
    EXPECT_EQ(dragon.animations[1].name, "walk");
    EXPECT_EQ(dragon.animations[1].duration, 20.0);
    EXPECT_EQ(dragon.animations[1].playTimes, 0);

    // Every parent precedes its child.
    for (std::size_t i = 0; i < dragon.bones.size(); ++i) EXPECT_LT(dragon.bones[i].parent, static_cast<int>(i));
    const int handL = dragon.findBone("handL");
    ASSERT_GE(handL, 0);
    EXPECT_EQ(dragon.bones[static_cast<std::size_t>(dragon.bones[static_cast<std::size_t>(handL)].parent)].name, "armL");
    EXPECT_DOUBLE_EQ(dragon.bones[static_cast<std::size_t>(handL)].transform.x, 66.6309);

    // The head slot shows "parts/head" placed in its bone's space, pivot in the middle by default.
    const int head = dragon.findSlot("head");
    ASSERT_GE(head, 0);
    const auto& displays = dragon.slotDisplays[static_cast<std::size_t>(head)];
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_EQ(displays[0].type, DisplayType::Image);
    EXPECT_EQ(displays[0].path, "parts/head");
    EXPECT_DOUBLE_EQ(displays[0].transform.x, 122.95);
    EXPECT_DOUBLE_EQ(displays[0].transform.skY, 80.45);
    EXPECT_EQ(displays[0].pivotX, 0.5);
    EXPECT_EQ(displays[0].pivotY, 0.5);
}

TEST(SkeletonParser, ReadsNestedArmaturesFrameEventsAndDisplayActions) {
    const auto parsed = parseSkeletonJson(skeleton_test::readConformanceFile("progress_bar_ske.json"));
    ASSERT_TRUE(parsed) << parsed.error;
    const auto* bar = parsed.value->findArmature("progress_bar");
    ASSERT_NE(bar, nullptr);
    const auto& loadingDisplays = bar->slotDisplays[static_cast<std::size_t>(bar->findSlot("loading"))];
    ASSERT_EQ(loadingDisplays.size(), 1u);
    EXPECT_EQ(loadingDisplays[0].type, DisplayType::Armature);
    EXPECT_EQ(loadingDisplays[0].path, "loading");
    EXPECT_FALSE(bar->bones[static_cast<std::size_t>(bar->findBone("bar"))].inheritScale);

    const auto* idle = bar->findAnimation("idle");
    ASSERT_NE(idle, nullptr);
    ASSERT_EQ(idle->events.size(), 3u);
    EXPECT_EQ(idle->events[0].start, 0.0);
    EXPECT_EQ(idle->events[0].names, std::vector<std::string>{"startEvent"});
    EXPECT_EQ(idle->events[1].start, 50.0);
    EXPECT_EQ(idle->events[2].start, 100.0);
    EXPECT_EQ(idle->events[2].names, std::vector<std::string>{"completeEvent"});

    ASSERT_EQ(idle->slots.size(), 1u);  // the colour timeline is not read; the display timeline is
    const auto& display = idle->slots[0].display;
    ASSERT_EQ(display.size(), 2u);
    EXPECT_EQ(display[0].childAnimation, "idle");
    EXPECT_EQ(display[1].start, 100.0);
    EXPECT_EQ(display[1].childAnimation, "hide");

    const auto* loading = parsed.value->findArmature("loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->findAnimation("hide")->duration, 0.0);
}

TEST(SkeletonParser, OrdersBonesParentsFirstAndPicksTheDefaultSkin) {
    const auto parsed = parseSkeletonJson(R"({"frameRate": 30, "armature": [{"name": "a",
        "bone": [{"name": "hand", "parent": "arm"}, {"name": "arm", "parent": "root"}, {"name": "root"}],
        "slot": [{"name": "s", "parent": "hand", "displayIndex": -4}],
        "skin": [{"name": "other", "slot": [{"name": "s", "display": [{"name": "x"}]}]},
                 {"name": "default", "slot": [{"name": "s", "display": [
                     {"name": "img", "path": "atlas/img", "pivot": {"x": 0, "y": 1}}, {"type": "mesh", "name": "m"}]},
                     {"name": "nothing", "display": [{"name": "y"}]}]}],
        "animation": [{"name": "spin", "bone": [{"name": "arm", "rotateFrame": [
            {"duration": 2, "tweenEasing": 0, "rotate": 170}, {"duration": 2, "tweenEasing": 0, "rotate": -170},
            {"duration": 2, "tweenEasing": 0, "rotate": 10}, {"duration": 0, "rotate": 200}]}]}]}]})");
    ASSERT_TRUE(parsed) << parsed.error;
    const auto& a = parsed.value->armatures[0];
    EXPECT_EQ(a.frameRate, 30.0);  // the armature takes the top-level rate
    ASSERT_EQ(a.bones.size(), 3u);
    EXPECT_EQ(a.bones[0].name, "root");
    EXPECT_EQ(a.bones[1].name, "arm");
    EXPECT_EQ(a.bones[1].parent, 0);
    EXPECT_EQ(a.bones[2].name, "hand");
    EXPECT_EQ(a.bones[2].parent, 1);
    EXPECT_EQ(a.slots[0].bone, 2);
    EXPECT_EQ(a.slots[0].displayIndex, -1);

    const auto& displays = a.slotDisplays[0];
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[0].path, "atlas/img");
    EXPECT_EQ(displays[0].pivotX, 0.0);
    EXPECT_EQ(displays[0].pivotY, 1.0);
    EXPECT_EQ(displays[1].type, DisplayType::Empty);  // keeps the index of what follows

    // 170 -> -170 is a 20 degree turn the short way round, so -170 reads as 190; from 190 to 10 both
    // ways are half a turn and the value stays 10; 10 -> 200 is shorter backwards, to -160.
    const auto& rotate = a.animations[0].bones[0].rotate;
    ASSERT_EQ(rotate.size(), 4u);
    EXPECT_DOUBLE_EQ(rotate[1].a, 190.0);
    EXPECT_DOUBLE_EQ(rotate[2].a, 10.0);
    EXPECT_DOUBLE_EQ(rotate[3].a, -160.0);
}

TEST(SkeletonParser, SkipsTimelinesOfUnknownBonesAndSlotsWithADebugLine) {
    DebugLogCapture log;
    const auto parsed = parseSkeletonJson(R"({"armature": [{"name": "a", "bone": [{"name": "b"}],
        "animation": [{"name": "x", "bone": [{"name": "ghost", "translateFrame": [{"x": 1}]}, {"name": "b", "translateFrame": [{"x": 2}]}],
                       "slot": [{"name": "nobody", "displayFrame": [{"value": 1}]}]}]}]})");
    ASSERT_TRUE(parsed) << parsed.error;
    const auto& animation = parsed.value->armatures[0].animations[0];
    ASSERT_EQ(animation.bones.size(), 1u);
    EXPECT_EQ(animation.bones[0].translate[0].a, 2.0);
    EXPECT_TRUE(animation.slots.empty());
    EXPECT_THAT(log.lines, HasSubstr("ghost"));
    EXPECT_THAT(log.lines, HasSubstr("nobody"));
}

TEST(SkeletonParser, RefusesMalformedData) {
    struct Case {
        const char* what;
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"not JSON", "{\"armature\": [", "not valid JSON"},
        {"empty text", "", "not valid JSON"},
        {"top level is a list", "[]", "must be an object"},
        {"no armature", R"({"name": "x"})", "no armature"},
        {"armature list empty", R"({"armature": []})", "no armature"},
        {"armature is an object", R"({"armature": {}})", "must be a list"},
        {"armature without a name", R"({"armature": [{"bone": []}]})", "'name' is missing"},
        {"bone name is a number", R"({"armature": [{"name": "a", "bone": [{"name": 5}]}]})", "'name' must be a text"},
        {"transform is a number", R"({"armature": [{"name": "a", "bone": [{"name": "b", "transform": 3}]}]})", "must be an object"},
        {"x is a text", R"({"armature": [{"name": "a", "bone": [{"name": "b", "transform": {"x": "1"}}]}]})", "'x' must be a number"},
        {"flag is a number", R"({"armature": [{"name": "a", "bone": [{"name": "b", "inheritScale": 0}]}]})", "true or false"},
        {"unknown parent bone", R"({"armature": [{"name": "a", "bone": [{"name": "b", "parent": "zz"}]}]})", "unknown parent 'zz'"},
        {"bones in a loop", R"({"armature": [{"name": "a", "bone": [{"name": "b", "parent": "c"}, {"name": "c", "parent": "b"}]}]})", "own ancestor"},
        {"bone twice", R"({"armature": [{"name": "a", "bone": [{"name": "b"}, {"name": "b"}]}]})", "appears twice"},
        {"slot on an unknown bone", R"({"armature": [{"name": "a", "bone": [{"name": "b"}], "slot": [{"name": "s", "parent": "q"}]}]})", "unknown bone 'q'"},
        {"slot without a bone", R"({"armature": [{"name": "a", "slot": [{"name": "s"}]}]})", "'parent' is missing"},
        {"unknown nested armature", R"({"armature": [{"name": "a", "bone": [{"name": "b"}], "slot": [{"name": "s", "parent": "b"}],
            "skin": [{"slot": [{"name": "s", "display": [{"type": "armature", "name": "missing"}]}]}]}]})", "unknown armature 'missing'"},
        {"negative duration", R"({"armature": [{"name": "a", "animation": [{"name": "x", "duration": -1}]}]})", "'duration' is out of range"},
        {"keyframe list is an object", R"({"armature": [{"name": "a", "bone": [{"name": "b"}], "animation": [{"name": "x", "bone": [{"name": "b", "translateFrame": {}}]}]}]})", "must be a list"},
        {"easing is a text", R"({"armature": [{"name": "a", "bone": [{"name": "b"}], "animation": [{"name": "x", "bone": [{"name": "b", "translateFrame": [{"tweenEasing": "in"}]}]}]}]})", "'tweenEasing' must be a number"},
        {"zero frame rate", R"({"frameRate": 0, "armature": [{"name": "a"}]})", "must be positive"},
        {"huge number", R"({"armature": [{"name": "a", "bone": [{"name": "b", "transform": {"y": 1e300}}]}]})", "out of range"},
        {"armature twice", R"({"armature": [{"name": "a"}, {"name": "a"}]})", "appears twice"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseSkeletonJson(c.json);
        EXPECT_FALSE(parsed) << c.what;
        EXPECT_THAT(parsed.error, HasSubstr(c.error)) << c.what;
    }
}

TEST(TextureAtlasParser, ReadsRegionsWithTheirUntrimmedFrames) {
    const auto parsed = parseTextureAtlasJson(skeleton_test::readConformanceFile("Dragon_1_tex.json"));
    ASSERT_TRUE(parsed) << parsed.error;
    const auto& atlas = *parsed.value;
    EXPECT_EQ(atlas.name, "Dragon_1");
    EXPECT_EQ(atlas.imagePath, "Dragon_1_tex.png");
    EXPECT_EQ(atlas.width, 1024);
    ASSERT_EQ(atlas.regions.size(), 18u);
    const auto& tailTip = atlas.regions[0];
    EXPECT_EQ(tailTip.name, "parts/tailTip");
    EXPECT_EQ(tailTip.x, 456);
    EXPECT_EQ(tailTip.y, 234);
    EXPECT_EQ(tailTip.width, 111);
    EXPECT_EQ(tailTip.height, 209);
    EXPECT_EQ(tailTip.frameWidth, 112);
    EXPECT_EQ(tailTip.frameHeight, 210);
    EXPECT_EQ(atlas.regions[1].frameWidth, 0);  // untrimmed
}

TEST(TextureAtlasParser, RefusesMalformedAtlases) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"SubTexture", "not valid JSON"},
        {R"({"name": "x"})", "'SubTexture' is missing"},
        {R"({"SubTexture": [{"x": 1}]})", "'name' is missing"},
        {R"({"SubTexture": [{"name": "a", "width": -3}]})", "'width' is out of range"},
        {R"({"SubTexture": [{"name": "a", "y": "7"}]})", "'y' must be a number"},
        {R"({"SubTexture": [3]})", "must be an object"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseTextureAtlasJson(c.json);
        EXPECT_FALSE(parsed) << c.json;
        EXPECT_THAT(parsed.error, HasSubstr(c.error)) << c.json;
    }
}

}  // namespace
